/*
 * Exercises the layer through which C++ calls Java classes by name, with the Java side written in
 * C++ as well. A test registers a JavaClassImpl, reaches it through JavaClass or JavaObject
 * handles, and passes arguments as Value, which remembers the Java type. With interop on, the
 * registered handler runs and its answer is converted to the type the caller asked for; with
 * interop off, calls are recorded and answer with defaults. JavaProxy covers the way back, from
 * the Java side into C++. Registry, record and switch belong to the process, so the fixture resets
 * them before and after its tests.
 */
#include "platform/java/interop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <thread>

#include "platform/engine/application.h"
#include "platform/engine/log.h"

using namespace platform::java;

namespace {

// Each test starts with an empty registry and record, interop switched on.
class InteropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::engine::Log::SetStderr(false);
    JavaRegistry::Clear();
    Interop::ClearRecordedCalls();
    Interop::SetEnabled(true);
  }
  void TearDown() override {
    // Handlers registered by a test often capture its locals by reference. Dropping them here
    // keeps a later test from finding a class whose captures are gone.
    JavaRegistry::Clear();
    Interop::ClearRecordedCalls();
    Interop::FollowPlatform();
  }
};

// Registers a small class under the given name. The registry keeps it, so callers may ignore the
// returned pointer.
std::shared_ptr<JavaClassImpl> RegisterEcho(const std::string& name) {
  auto cls = std::make_shared<JavaClassImpl>();
  // Answers with its arguments, so a test sees the Java types that arrived.
  cls->Static("echo", [](const Args& a) { return a.empty() ? Value() : a[0]; })
      .Static("count", [](const Args& a) { return int32_t(a.size()); })
      .Field("VERSION", [] { return Value("1.0"); });
  JavaRegistry::Register(name, cls);
  return cls;
}

}  // namespace

// The kind follows from the C++ type of the argument, not from its size: 7 becomes an int and
// int64_t{7} a long. The various C++ forms of "nothing", such as a null char pointer, an empty
// optional or a null proxy pointer, end up as the one kind None.
TEST(Value, ArgumentsKeepTheirJavaType) {
  struct Case {
    Value v;
    Value::Kind kind;
  } cases[] = {
      {Value(), Value::Kind::None},
      {Value(nullptr), Value::Kind::None},
      {Value(static_cast<const char*>(nullptr)), Value::Kind::None},
      {Value(JavaObject()), Value::Kind::None},
      {Value(std::shared_ptr<JavaProxy>()), Value::Kind::None},
      {Value(std::optional<std::string>()), Value::Kind::None},
      {Value(true), Value::Kind::Bool},
      {Value(7), Value::Kind::Int},
      {Value(int64_t{7}), Value::Kind::Long},
      {Value(1.5f), Value::Kind::Float},
      {Value(1.5), Value::Kind::Double},
      {Value("text"), Value::Kind::String},
      {Value(std::string("text")), Value::Kind::String},
      {Value(std::vector<int64_t>{1, 2}), Value::Kind::LongArray},
      {Value(std::make_shared<JavaProxy>("a.B")), Value::Kind::Proxy},
  };
  for (auto& c : cases) EXPECT_EQ(c.v.kind(), c.kind) << c.v.ToString();
}

// Readers accept a wider numeric type than the stored one and refuse a narrower one. Null reads as
// zero, false or the empty string; AsOptString is the reader that still tells null from an empty
// string.
TEST(Value, ReadersWidenAndRefuseMismatches) {
  EXPECT_EQ(Value(7).AsLong(), 7);
  EXPECT_EQ(Value(7).AsDouble(), 7.0);
  EXPECT_EQ(Value(1.5f).AsDouble(), 1.5);
  EXPECT_EQ(Value().AsInt(), 0);
  EXPECT_FALSE(Value().AsBool());
  EXPECT_EQ(Value().AsString(), "");
  EXPECT_EQ(Value().AsOptString(), std::nullopt);
  EXPECT_EQ(Value("").AsOptString(), std::optional<std::string>(""));
  EXPECT_TRUE(Value().AsObject().IsNull());
  // The number 1 would fit in an int, yet the read is refused: the stored type decides, as with a
  // Java cast of a boxed Long.
  try {
    Value(int64_t{1}).AsInt();
    FAIL();
  } catch (const JavaException& e) {
    EXPECT_STREQ(e.what(), "java.lang.ClassCastException: long cannot be cast to int");
  }
  EXPECT_THROW(Value("1").AsInt(), JavaException);
  EXPECT_THROW(Value(1).AsString(), JavaException);
  EXPECT_THROW(Value(1.0).AsFloat(), JavaException);
}

TEST_F(InteropTest, OffEveryCallAnswersWithDefaultsAndIsRecorded) {
  // Has to come before the handle is made, because with interop on an unregistered name throws in
  // the constructor.
  Interop::SetEnabled(false);
  JavaClass cls("com.x.Missing");  // not registered: fine while off
  cls.CallStatic("run", "a", 1);
  EXPECT_FALSE(cls.CallStatic<bool>("flag"));
  EXPECT_EQ(cls.CallStatic<int32_t>("i"), 0);
  EXPECT_EQ(cls.CallStatic<int64_t>("l"), 0);
  EXPECT_EQ(cls.CallStatic<double>("d"), 0.0);
  EXPECT_EQ(cls.CallStatic<std::string>("s"), "");
  EXPECT_EQ(cls.CallStatic<std::optional<std::string>>("s"), std::nullopt);
  EXPECT_TRUE(cls.CallStatic<JavaObject>("o").IsNull());
  EXPECT_TRUE(cls.GetStatic<JavaObject>("currentActivity").IsNull());
  JavaObject obj("org.json.JSONObject");
  // An object made while interop is off is inert but not a null reference, so code that checks
  // IsNull takes its normal path.
  EXPECT_FALSE(obj.IsNull());
  obj.Call("put", "k", int64_t{5});
  EXPECT_EQ(obj.Call<std::string>("toString"), "");
  // Released by hand so that both releases are in the record before it is read, object first and
  // class second.
  obj.Release();
  cls.Release();

  auto calls = Interop::RecordedCalls();
  std::vector<std::string> seen;
  // Looking up a class, making an object and releasing have no member name, which leaves the
  // trailing space in those entries.
  for (auto& c : calls) seen.push_back(c.kind + " " + c.className + " " + c.member);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "class com.x.Missing ", "static com.x.Missing run", "static com.x.Missing flag",
                      "static com.x.Missing i", "static com.x.Missing l", "static com.x.Missing d",
                      "static com.x.Missing s", "static com.x.Missing s", "static com.x.Missing o",
                      "field com.x.Missing currentActivity", "new org.json.JSONObject ",
                      "call org.json.JSONObject put", "call org.json.JSONObject toString",
                      "release org.json.JSONObject ", "release com.x.Missing "}));
  // Index 0 is the class lookup, so the first call, "run", sits at 1. Index 11 is the "put" that
  // follows "new" at 10.
  EXPECT_EQ(calls[1].args, (Args{Value("a"), Value(1)}));
  EXPECT_EQ(calls[11].args, (Args{Value("k"), Value(int64_t{5})}));
}

// The switch is consulted before the registry's handler: the counter stays at 0 and the caller
// gets the default, although a working implementation is registered.
TEST_F(InteropTest, OffEvenRegisteredClassesAreNotCalled) {
  std::atomic<int> hits{0};
  auto cls = std::make_shared<JavaClassImpl>();
  cls->Static("hit", [&](const Args&) { return int32_t(++hits); });
  JavaRegistry::Register("com.x.Hit", cls);
  Interop::SetEnabled(false);
  EXPECT_EQ(JavaClass("com.x.Hit").CallStatic<int32_t>("hit"), 0);
  EXPECT_EQ(hits, 0);
}

TEST_F(InteropTest, RecordKeepsTheLatestCalls) {
  Interop::SetEnabled(false);
  JavaClass cls("com.x.Y");
  // Together with the lookup this makes kMaxRecorded + 11 records, 11 more than fit. What survives
  // runs from argument 10 to argument kMaxRecorded + 9.
  for (size_t i = 0; i < Interop::kMaxRecorded + 10; ++i) cls.CallStatic("n", int64_t(i));
  auto calls = Interop::RecordedCalls();
  ASSERT_EQ(calls.size(), Interop::kMaxRecorded);
  EXPECT_EQ(calls.front().args[0], Value(int64_t{10}));  // the lookup and calls 0..9 dropped
  EXPECT_EQ(calls.back().args[0], Value(int64_t(Interop::kMaxRecorded + 9)));
}

TEST_F(InteropTest, OnAMissingClassFailsAsInJava) {
  try {
    JavaClass cls("com.x.Y");
    FAIL();
  } catch (const JavaException& e) {
    EXPECT_STREQ(e.what(), "java.lang.ClassNotFoundException: com.x.Y");
  }
  try {
    JavaObject obj("com.x.Z");
    FAIL();
  } catch (const JavaException& e) {
    EXPECT_STREQ(e.what(), "java.lang.ClassNotFoundException: com.x.Z");
  }
  // A constructor that throws must not leave a handle counted as open.
  EXPECT_EQ(JavaRegistry::OpenHandles("com.x.Y"), 0);
  // Recording belongs to the switched-off state; with interop on, even a failed lookup adds
  // nothing.
  EXPECT_TRUE(Interop::RecordedCalls().empty());
}

TEST_F(InteropTest, StaticCallsPassJavaTypesAndConvertResults) {
  RegisterEcho("com.x.Echo");
  JavaClass cls("com.x.Echo");
  // Asking for Value skips the conversion of the result, so the kind seen here is the one the Java
  // side received.
  EXPECT_EQ(cls.CallStatic<Value>("echo", 3).kind(), Value::Kind::Int);
  EXPECT_EQ(cls.CallStatic<Value>("echo", int64_t{3}).kind(), Value::Kind::Long);
  EXPECT_EQ(cls.CallStatic<Value>("echo", 3.0).kind(), Value::Kind::Double);
  EXPECT_EQ(cls.CallStatic<std::string>("echo", "hi"), "hi");
  EXPECT_TRUE(cls.CallStatic<bool>("echo", true));
  EXPECT_EQ(cls.CallStatic<int64_t>("echo", 3), 3);  // int widens to long
  EXPECT_EQ(cls.CallStatic<std::optional<std::string>>("echo", nullptr), std::nullopt);
  EXPECT_EQ(cls.CallStatic<int32_t>("count", 1, "2", 3.0, false), 4);
  EXPECT_EQ(cls.GetStatic<std::string>("VERSION"), "1.0");
  cls.CallStatic("echo");  // void: result dropped

  // The method itself succeeds here. It is turning its String answer into an int that fails.
  EXPECT_THROW(cls.CallStatic<int32_t>("echo", "text"), JavaException);
  try {
    cls.CallStatic("nope", 1);
    FAIL();
  } catch (const JavaException& e) {
    // rfind with position 0 can match only at the start, so this checks the prefix. The wording
    // after it stays free, apart from the class and method name checked next.
    EXPECT_EQ(std::string(e.what()).rfind("java.lang.NoSuchMethodError: ", 0), 0u) << e.what();
    EXPECT_NE(std::string(e.what()).find("com.x.Echo.nope"), std::string::npos) << e.what();
  }
  EXPECT_THROW(cls.GetStatic<int32_t>("NOPE"), JavaException);
}

TEST_F(InteropTest, CppErrorsOfTheJavaSideArriveAsJavaExceptions) {
  auto cls = std::make_shared<JavaClassImpl>();
  // The return type is spelled out because a body that only throws would be deduced as void, which
  // does not fit a handler.
  cls->Static("boom", [](const Args&) -> Value { throw std::runtime_error("bad state"); });
  JavaRegistry::Register("com.x.Boom", cls);
  try {
    JavaClass("com.x.Boom").CallStatic("boom");
    FAIL();
  } catch (const JavaException& e) {
    EXPECT_STREQ(e.what(), "java.lang.RuntimeException: bad state");
  }
}

TEST_F(InteropTest, ReleaseEndsTheHandleForEveryCopy) {
  RegisterEcho("com.x.Echo");
  {
    JavaClass a("com.x.Echo");
    // A copy shares the handle of its source, while a second lookup opens another. Three variables
    // therefore count as 2 open handles.
    JavaClass b = a;
    JavaClass c("com.x.Echo");
    EXPECT_EQ(JavaRegistry::OpenHandles("com.x.Echo"), 2);
    // Ends the handle for a as well, since both share it. The one behind c stays open, so the
    // count goes from 2 to 1.
    b.Release();
    EXPECT_TRUE(a.released());
    EXPECT_THROW(a.CallStatic("echo"), JavaException);
    EXPECT_EQ(JavaRegistry::OpenHandles("com.x.Echo"), 1);
    a.Release();  // idempotent
    EXPECT_EQ(JavaRegistry::OpenHandles("com.x.Echo"), 1);
  }
  // The last copy going away releases too.
  EXPECT_EQ(JavaRegistry::OpenHandles("com.x.Echo"), 0);

  Interop::SetEnabled(false);
  JavaClass off("com.x.Echo");
  // Handles are counted with interop off too, so a forgotten Release shows up on platforms without
  // Java.
  EXPECT_EQ(JavaRegistry::OpenHandles("com.x.Echo"), 1);
  off.Release();
  EXPECT_EQ(JavaRegistry::OpenHandles("com.x.Echo"), 0);
  // A released handle throws even while interop is off; the default answers are for live handles.
  EXPECT_THROW(off.CallStatic("echo"), JavaException);
}

TEST_F(InteropTest, LiveCountsFollowEveryHandleTheJavaSideKeepsAndEveryProxy) {
  using Live = JavaRegistry::LiveCounts;
  ASSERT_EQ(JavaRegistry::Live(), Live{});
  // The Java side keeps what it is handed, as a library keeps a listener.
  auto cls = std::make_shared<JavaClassImpl>();
  auto kept = std::make_shared<Args>();
  // Captures the shared pointer by value, so the list lives as long as the handler, and the test
  // can empty it from outside.
  cls->Static("keep", [kept](const Args& a) {
        kept->insert(kept->end(), a.begin(), a.end());
        return Value();
      })
      .Constructor([] { return std::make_shared<JavaInstance>("com.x.Thing"); });
  JavaRegistry::Register("com.x.Keeper", cls);
  {
    JavaClass keeper("com.x.Keeper");
    JavaObject thing("com.x.Keeper");
    auto proxy = std::make_shared<JavaProxy>("com.x.Listener");
    EXPECT_EQ(JavaRegistry::Live(), (Live{1, 1, 1}));
    keeper.CallStatic("keep", thing, proxy);
    // Ends the caller's handle. The Value stored in the list still refers to the object, so the
    // object count stays at 1.
    thing.Release();
    thing.Release();  // counted once
    EXPECT_EQ(JavaRegistry::Live(), (Live{1, 1, 1}));  // the Java side's own reference
  }
  // The class handle went with the scope. The object and the proxy are now held by the kept
  // arguments alone, so clearing those brings both counts to 0.
  EXPECT_EQ(JavaRegistry::Live(), (Live{0, 1, 1}));
  kept->clear();
  EXPECT_EQ(JavaRegistry::Live(), Live{});

  // Inert handles reach nothing.
  Interop::SetEnabled(false);
  JavaObject inert("com.x.Keeper");
  EXPECT_EQ(JavaRegistry::Live().objectReferences, 0);
}

TEST_F(InteropTest, ObjectsAreMadeByNameAndCalled) {
  auto cls = std::make_shared<JavaClassImpl>();
  // Runs for every object made. The sum lives behind a shared pointer captured by "add", so it
  // outlives this function and is separate for each object.
  cls->Constructor([] {
    auto o = std::make_shared<JavaInstance>("com.x.Counter");
    auto n = std::make_shared<int>(0);
    o->Method("add", [n](const Args& a) { return int32_t(*n += a.at(0).AsInt()); });
    return o;
  });
  JavaRegistry::Register("com.x.Counter", cls);
  JavaObject obj("com.x.Counter");
  EXPECT_EQ(obj.className(), "com.x.Counter");
  EXPECT_EQ(obj.Call<int32_t>("add", 2), 2);
  // 5 is 2 + 3: the state stays with the object between calls.
  EXPECT_EQ(obj.Call<int32_t>("add", 3), 5);
  EXPECT_THROW(obj.Call("sub", 1), JavaException);
  obj.Release();
  EXPECT_THROW(obj.Call<int32_t>("add", 1), JavaException);
  EXPECT_THROW(JavaObject().Call("add", 1), JavaException);  // null reference

  auto noCtor = std::make_shared<JavaClassImpl>();
  // The name is found this time, but a class without a constructor cannot be instantiated.
  JavaRegistry::Register("com.x.NoCtor", noCtor);
  EXPECT_THROW(JavaObject("com.x.NoCtor"), JavaException);
}

TEST_F(InteropTest, JavaSideKeepsObjectsTheCallerReleases) {
  // The Java side stores what it was given; the caller releases its handle
  // right after the call, as the ad bridge does with its JSON objects.
  JavaObject kept;
  auto cls = std::make_shared<JavaClassImpl>();
  cls->Static("keep", [&](const Args& a) {
    // The stored object must not depend on the caller's handle, because the caller releases that
    // one as soon as the call returns.
    kept = a.at(0).AsObject();
    return Value();
  });
  cls->Static("give", [&](const Args&) { return Value(kept); });
  JavaRegistry::Register("com.x.Keeper", cls);
  auto ctor = std::make_shared<JavaClassImpl>();
  ctor->Constructor([] {
    auto o = std::make_shared<JavaInstance>("com.x.Thing");
    o->Method("name", [](const Args&) { return Value("thing"); });
    return o;
  });
  JavaRegistry::Register("com.x.Thing", ctor);

  JavaClass keeper("com.x.Keeper");
  JavaObject mine("com.x.Thing");
  keeper.CallStatic("keep", mine);
  mine.Release();
  EXPECT_THROW(keeper.CallStatic("keep", mine), JavaException);  // released handle refused
  EXPECT_EQ(kept.Call<std::string>("name"), "thing");
  JavaObject back = keeper.CallStatic<JavaObject>("give");
  EXPECT_TRUE(back == kept);  // the same Java object, on a handle of its own
  // Ends just the handle that came with the answer; the one in kept goes on working.
  back.Release();
  EXPECT_EQ(kept.Call<std::string>("name"), "thing");
}

TEST_F(InteropTest, ProxiesAnswerOnTheCallersThread) {
  auto proxy = std::make_shared<JavaProxy>("com.x.Lib$Listener");
  // Carries the id of the thread the handler ran on back to the test, which blocks on it below.
  std::promise<std::thread::id> ran;
  proxy->On("onDone", [&](const Args& a) {
    EXPECT_EQ(a.at(0).AsString(), "ok");
    ran.set_value(std::this_thread::get_id());
    return Value();
  });
  // A library that answers later on a thread of its own.
  std::thread libThread;
  auto cls = std::make_shared<JavaClassImpl>();
  cls->Static("start", [&](const Args& a) {
    auto listener = a.at(0).AsProxy();
    EXPECT_EQ(listener->javaInterface(), "com.x.Lib$Listener");
    // The listener is captured by value: the thread may run after this handler has returned, and
    // needs its own share of the proxy.
    libThread = std::thread([listener] { listener->Invoke("onDone", {Value("ok")}); });
    return Value();
  });
  JavaRegistry::Register("com.x.Lib", cls);
  JavaClass("com.x.Lib").CallStatic("start", proxy);
  auto id = ran.get_future().get();
  // Read before the join, because a joined std::thread reports an empty id.
  std::thread::id libId = libThread.get_id();
  // The join must come before the end of the test: destroying a joinable std::thread terminates
  // the process.
  libThread.join();
  EXPECT_EQ(id, libId);
  EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(InteropTest, ProxyFailuresReachTheJavaSideAsJavaExceptions) {
  // Overrides OnInvoke instead of adding handlers with On. Names it does not know go on to the
  // base class, which raises NoSuchMethodError with the interface and method name.
  struct Listener : JavaProxy {
    Listener() : JavaProxy("com.x.L") {}
    Value OnInvoke(const std::string& m, const Args& a) override {
      if (m == "onSuccess") return Value("answered");
      if (m == "onError") throw std::runtime_error("handler failed");
      return JavaProxy::OnInvoke(m, a);
    }
  };
  auto p = std::make_shared<Listener>();
  EXPECT_EQ(p->Invoke("onSuccess", {}).AsString(), "answered");
  try {
    // The C++ exception arrives as a java.lang.RuntimeException with its text kept, the same
    // translation that static calls get.
    p->Invoke("onError", {Value("c"), Value("m")});
    FAIL();
  } catch (const JavaException& e) {
    EXPECT_STREQ(e.what(), "java.lang.RuntimeException: handler failed");
  }
  try {
    p->Invoke("onOther", {});
    FAIL();
  } catch (const JavaException& e) {
    EXPECT_NE(std::string(e.what()).find("java.lang.NoSuchMethodError: no proxy method com.x.L.onOther"),
              std::string::npos)
        << e.what();
  }
}

TEST_F(InteropTest, NoLockIsHeldWhileTheJavaSideRuns) {
  // The implementation calls back into the interop from inside a call, and
  // another thread uses the same handle while the first call is still
  // running; both would deadlock if a lock were held.
  std::promise<void> otherDone;
  auto cls = std::make_shared<JavaClassImpl>();
  // Starts as a null handle because the class it will refer to is not registered yet. The handlers
  // see the later assignment through their reference capture.
  JavaClass shared;
  cls->Static("inner", [](const Args&) { return Value(1); });
  cls->Static("outer", [&](const Args&) {
    // Registering from inside a running call would block if the registry were locked during the
    // call.
    JavaRegistry::Register("com.x.Late", std::make_shared<JavaClassImpl>());
    int32_t inner = JavaClass("com.x.Re").CallStatic<int32_t>("inner");
    std::thread([&] {
      // Uses and then releases the very handle whose "outer" call is still waiting. That call must
      // nevertheless finish and return its answer.
      shared.CallStatic("inner");
      shared.Release();
      otherDone.set_value();
    }).detach();
    // Holds the outer call open until the other thread is done. If a lock were held, the test
    // would hang here instead of reporting a failure.
    otherDone.get_future().wait();
    return Value(inner + 1);
  });
  JavaRegistry::Register("com.x.Re", cls);
  shared = JavaClass("com.x.Re");
  EXPECT_EQ(shared.CallStatic<int32_t>("outer"), 2);
  EXPECT_TRUE(shared.released());
  EXPECT_NE(JavaRegistry::Find("com.x.Late"), nullptr);
}

TEST_F(InteropTest, AReplacedHandlerIsReleasedOutsideItsOwnersLock) {
  // What a replaced handler holds may reach the same class, object or proxy
  // as it goes; under the owner's lock that would deadlock.
  struct OnRelease {
    explicit OnRelease(std::function<void()> f) : f(std::move(f)) {}
    ~OnRelease() { f(); }
    std::function<void()> f;
  };
  auto cls = std::make_shared<JavaClassImpl>();
  auto obj = std::make_shared<JavaInstance>("com.x.Obj");
  auto proxy = std::make_shared<JavaProxy>("com.x.Listener");
  int released = 0;
  auto holder = [&](std::function<void()> touch) {
    // make_shared builds the object in place, so no temporary is destroyed and the function runs
    // exactly once. touch is copied in, since it is needed long after holder has returned.
    return std::make_shared<OnRelease>([&released, touch] {
      touch();
      ++released;
    });
  };
  auto noop = [](const Args&) { return Value(); };
  auto none = [] { return Value(); };
  auto make = [] { return std::shared_ptr<JavaInstance>(); };
  {
    // h ends with the block, leaving the handler's capture as the sole owner. Replacing the
    // handler after the block then destroys it, and its destructor calls back into the same class.
    auto h = holder([&] { cls->Static("other", noop); });
    cls->Static("m", [h](const Args&) { return Value(); });
  }
  cls->Static("m", noop);
  {
    auto h = holder([&] { cls->Field("other", none); });
    cls->Field("F", [h] { return Value(); });
  }
  cls->Field("F", none);
  {
    // Here the callback sets the very slot being replaced, so the constructor is assigned again
    // while the old one is going away.
    auto h = holder([&] { cls->Constructor(make); });
    cls->Constructor([h] { return std::shared_ptr<JavaInstance>(); });
  }
  cls->Constructor(make);
  {
    auto h = holder([&] { obj->Method("other", noop); });
    obj->Method("m", [h](const Args&) { return Value(); });
  }
  obj->Method("m", noop);
  {
    auto h = holder([&] { proxy->On("other", noop); });
    proxy->On("m", [h](const Args&) { return Value(); });
  }
  proxy->On("m", noop);
  // One for each kind of handler: static method, static field, constructor, object method and
  // proxy method.
  EXPECT_EQ(released, 5);
}

TEST_F(InteropTest, FollowsTheApplicationsPlatform) {
  using platform::engine::AppSettings;
  using platform::engine::Application;
  using platform::engine::RuntimePlatform;
  // Undoes the explicit switch from SetUp, which would otherwise hide the platform's choice.
  Interop::FollowPlatform();
  AppSettings s;
  s.platform = RuntimePlatform::Android;
  Application::Configure(s);
  EXPECT_TRUE(Interop::Enabled());
  // The throw shows that the registry is really consulted: nothing is registered, and an inert
  // handle would have been made without complaint.
  EXPECT_THROW(JavaClass("com.x.Y"), JavaException);
  for (auto p : {RuntimePlatform::IPhonePlayer, RuntimePlatform::LinuxPlayer, RuntimePlatform::WindowsEditor}) {
    s.platform = p;
    // The interop setting follows a new configuration at once, without another FollowPlatform
    // call.
    Application::Configure(s);
    EXPECT_FALSE(Interop::Enabled());
    EXPECT_NO_THROW(JavaClass("com.x.Y").CallStatic("m"));
  }
  // The explicit switch wins over the platform.
  Interop::SetEnabled(true);
  EXPECT_TRUE(Interop::Enabled());
  // Application settings are shared by the process and TearDown does not reset them, so the
  // defaults are put back here.
  Application::Configure(AppSettings{});
}
