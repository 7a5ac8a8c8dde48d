/*
 * Binds small C++ types to Lua and checks the result from script: construction, member access,
 * conversions, overload choice, errors, callbacks, events and casts between bases. The usual path
 * is to declare types on a Registry, install it into an Env, run Lua text, then compare a value
 * read back through a global or the message of a raised error. The fixture installs one common set
 * of declarations per test, while tests that need other types or control over lifetimes build
 * their own registry and environment. Some bound types hold static state that outlives an
 * environment and has to be reset between tests.
 */
#include "platform/lua/registry.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/object.h"
#include "platform/lua/delegate.h"
#include "tests/platform_lua/lua_test_util.h"

namespace {

using namespace platform;
using namespace platform::lua;
using lua::testing::ErrorOf;
using lua::testing::Eval;

// A plain system object.
struct Counter {
  int value = 0;
  float scale = 1;
  // Being const, this is bound read-only: assigning it from Lua raises an error naming
  // 'App.Counter.id'.
  const int id = 7;
  Counter() = default;
  explicit Counter(int v) : value(v) {}
  Counter(int v, float s) : value(v), scale(s) {}
  int Add(int n) { return value += n; }
  int Get() const { return value; }
  // Returns a reference to one process-wide slot, so SetInstance can replace the object and
  // TearDown can release it.
  static std::shared_ptr<Counter>& Current() {
    static std::shared_ptr<Counter> c;
    return c;
  }
  static std::shared_ptr<Counter> Instance() { return Current(); }
  static void SetInstance(std::shared_ptr<Counter> c) { Current() = std::move(c); }
  // Bound with `field` like the instance members, but reached through the class table as
  // App.Counter.limit.
  static inline int limit = 3;
};

// Engine objects with a hierarchy.
struct Widget : engine::Object {
  using Object::Object;
  int hits = 0;
  // Virtual, so the one binding declared on Widget answers "fancy" when the object is a
  // FancyWidget.
  virtual std::string Kind() const { return "widget"; }
  void Hit() { ++hits; }
};
struct FancyWidget : Widget {
  using Widget::Widget;
  std::string Kind() const override { return "fancy"; }
  std::string Sparkle() const { return "*" + name() + "*"; }
};
// Bound nowhere: pushed as its nearest bound base.
struct SecretWidget : FancyWidget {
  using FancyWidget::FancyWidget;
};

struct Emitter {
  Event<int> onValue;
  // Shared by the whole process and reached through a function, not a member pointer. Handlers
  // added by one test would still be attached in the next if they were not cleared.
  static Event<>& changed() {
    static Event<> e;
    return e;
  }
  void Fire(int v) { onValue.Invoke(v); }
};

// The jump to 5 makes the value of Auto differ from its position, so a binding that numbered the
// names in order would be noticed.
enum class Mode { Off = 0, On = 1, Auto = 5 };
// Classes that only carry static members.
struct StaticsX {};
struct StaticsBoom {};
struct StaticsStore {};

// Owns a widget handed over from Lua under its base type. Returning it later shows whether the
// derived class and the Lua identity survive the trip through C++.
std::shared_ptr<Widget> g_kept;

// Builds the declarations and leaves the installing to the caller. A property given a getter
// alone, such as Doubled, is read-only; Instance has a setter as well and can be assigned.
Registry MakeRegistry() {
  Registry r;
  r.cls<Counter>("App.Counter")
      .ctor<>()
      .ctor<int>()
      .ctor<int, float>()
      .method("Add", &Counter::Add)
      .method("Get", &Counter::Get)
      .prop("Instance", &Counter::Instance, &Counter::SetInstance)
      .prop("Doubled", [](const Counter& c) { return c.value * 2; })
      .field("value", &Counter::value)
      .field("scale", &Counter::scale)
      .field("id", &Counter::id)
      .field("limit", &Counter::limit)
      .staticMethod("Sum", [](const std::vector<int>& v) {
        int s = 0;
        for (int x : v) s += x;
        return s;
      });
  // Destroying a widget marks it while shared pointers keep its memory. allowDestroyed follows
  // IsNull and lets that method run on a marked widget; Hit and hits lack it and raise. Secret
  // returns a Widget pointer to an object whose real class is not bound, so the class shown to Lua
  // has to come from the object's dynamic type.
  r.cls<Widget>("App.Widget")
      .constructor([](std::string name) { return engine::MakeObject<Widget>(std::move(name)); })
      .method("Hit", &Widget::Hit)
      .method("Kind", &Widget::Kind)
      .prop("name", [](const Widget& w) { return w.name(); })
      .prop("hits", [](const Widget& w) { return w.hits; })
      .method("IsNull", [](const std::shared_ptr<Widget>& w) { return engine::IsNull(w); })
      .allowDestroyed()
      .staticMethod("Keep", [](std::shared_ptr<Widget> w) { g_kept = std::move(w); })
      .staticMethod("Kept", [] { return g_kept; })
      .staticMethod("HitsOf", [](const Widget& w) { return w.hits; })
      .staticMethod("Destroy", [](const std::shared_ptr<Widget>& w) { w->MarkDestroyed(); })
      .staticMethod("Secret", [] { return std::static_pointer_cast<Widget>(engine::MakeObject<SecretWidget>("s")); });
  // Naming the base gives this class Widget's members, so Hit, Kind and hits are not declared
  // again.
  r.cls<FancyWidget>("App.FancyWidget")
      .base<Widget>()
      .constructor([](std::string name) { return engine::MakeObject<FancyWidget>(std::move(name)); })
      .method("Sparkle", &FancyWidget::Sparkle);
  r.cls<Emitter>("App.Emitter")
      .ctor<>()
      .event("onValue", &Emitter::onValue)
      .event("changed", &Emitter::changed)
      .method("Fire", &Emitter::Fire)
      .staticMethod("RaiseChanged", [] { Emitter::changed().Invoke(); });
  r.enumeration<Mode>("App.Mode").value("Off", Mode::Off).value("On", Mode::On).value("Auto", Mode::Auto);
  // Using the same type and name again reopens the existing declaration and adds to it. A
  // different type under this name, or this type under another name, would be a collision.
  r.cls<Counter>("App.Counter").staticMethod("ModeName", [](Mode m) {
    return m == Mode::Auto ? std::string("auto") : std::string("other");
  });
  return r;
}

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    // The registry is a temporary that is gone after this statement, so the bindings in the
    // environment must work without it.
    MakeRegistry().Install(env);
  }
  void TearDown() override {
    // These three slots are process-wide and would carry objects or Lua handlers into the next
    // test. TearDown runs before the fixture's members are destroyed, so the handlers are released
    // while their environment still exists.
    Counter::Current().reset();
    g_kept.reset();
    Emitter::changed().Clear();
  }
  Env env;
};

TEST_F(RegistryTest, ConstructorsPropertiesFieldsAndStatics) {
  EXPECT_EQ(Eval<int>(env, "App.Counter():Get()"), 0);
  EXPECT_EQ(Eval<int>(env, "App.Counter(5):Add(2)"), 7);
  EXPECT_EQ(Eval<double>(env, "App.Counter(1, 2.5).scale"), 2.5);
  env.DoString("c = App.Counter(4); c.value = 10; App.Counter.Instance = c");
  // The 10 was written through Lua before the assignment, so seeing it here shows that the
  // property took the object itself.
  EXPECT_EQ(Counter::Current()->value, 10);
  EXPECT_EQ(Eval<int>(env, "App.Counter.Instance.Doubled"), 20);
  EXPECT_TRUE(Eval<bool>(env, "App.Counter.Instance == c"));
  // The == above could be satisfied by comparing the C++ objects; rawequal requires the very same
  // userdata to come back.
  EXPECT_TRUE(Eval<bool>(env, "rawequal(App.Counter.Instance, c)"));
  EXPECT_EQ(Eval<int>(env, "App.Counter.limit"), 3);
  env.DoString("App.Counter.limit = 9");
  EXPECT_EQ(Counter::limit, 9);
  // TearDown does not restore this static, so the test puts back the 3 that other tests would
  // expect.
  Counter::limit = 3;
  // Instance methods are also reachable through the class table.
  EXPECT_EQ(Eval<int>(env, "App.Counter.Get(c)"), 10);
  EXPECT_EQ(Eval<int>(env, "App.Counter.Sum({1, 2, 3})"), 6);
  EXPECT_EQ(Eval<int>(env, "App.Counter.Sum({})"), 0);
  EXPECT_EQ(Eval<int>(env, "App.Mode.Auto"), 5);
  EXPECT_EQ(Eval<std::string>(env, "App.Counter.ModeName(App.Mode.Auto)"), "auto");
  EXPECT_TRUE(Eval<bool>(env, "App.Counter.Instance ~= App.Counter(1)"));
  // An unknown member reads as nil; scripts may add fields to class tables.
  EXPECT_TRUE(Eval<bool>(env, "c.nothing == nil"));
  env.DoString("App.Counter.extra = 1");
  EXPECT_EQ(Eval<int>(env, "App.Counter.extra"), 1);
}

TEST(RegistryValues, ContainersOptionalsAndFunctionsBothWays) {
  // Has no members; it gives the registry a type under which the free functions can be declared.
  struct Values {};
  Env env;
  Registry r;
  r.cls<Values>("V")
      .staticMethod("Opt", [](std::optional<int> v) { return v ? *v : -1; })
      .staticMethod("MaybeName", [](bool some) { return some ? std::optional<std::string>("n") : std::nullopt; })
      .staticMethod("Split", [](const std::string& s) {
        std::vector<std::string> out;
        for (char c : s) out.emplace_back(1, c);
        return out;
      })
      .staticMethod("Counts", [](const std::vector<std::string>& words) {
        std::map<std::string, int> m;
        for (auto& w : words) ++m[w];
        return m;
      })
      .staticMethod("Bytes", [](const std::vector<uint8_t>& b) { return std::vector<uint8_t>(b.rbegin(), b.rend()); })
      .staticMethod("Adder", [](int k) { return std::function<int(int)>([k](int x) { return x + k; }); });
  r.Install(env);
  // A missing argument and an explicit nil both arrive as an empty optional, which the lambda
  // turns into -1.
  EXPECT_EQ(Eval<int>(env, "V.Opt()"), -1);
  EXPECT_EQ(Eval<int>(env, "V.Opt(nil)"), -1);
  EXPECT_EQ(Eval<int>(env, "V.Opt(4)"), 4);
  EXPECT_TRUE(Eval<bool>(env, "V.MaybeName(false) == nil and V.MaybeName(true) == 'n'"));
  EXPECT_EQ(Eval<std::string>(env, "table.concat(V.Split('abc'), ',')"), "a,b,c");
  EXPECT_TRUE(Eval<bool>(env, "(function() local c = V.Counts({'x', 'y', 'x'}) return c.x == 2 and c.y == 1 end)()"));
  // A byte vector comes back as a Lua string, with the NUL kept. Reversing 'a\0b' gives 'b\0a',
  // compared with its length of 3.
  EXPECT_EQ(Eval<std::string>(env, "V.Bytes('a\\0b')"), std::string("b\0a", 3));
  // A table of integers is accepted for bytes as well: 104 and 105 are 'h' and 'i', reversed to
  // "ih".
  EXPECT_EQ(Eval<std::string>(env, "V.Bytes({104, 105})"), "ih");
  // 300 is above 255, the largest value of a uint8_t. The element number counts from 1, as Lua
  // does.
  EXPECT_EQ(ErrorOf(env, "V.Bytes({104, 300})"), "test:1: bad argument #1 to 'V.Bytes' (element 2: integer out of range)");
  // The returned std::function becomes a callable Lua value that still holds its captured 10, so
  // 10 + 5 gives 15.
  EXPECT_EQ(Eval<int>(env, "V.Adder(10)(5)"), 15);
}

// Every conversion that walks a table keeps the Lua stack flat, so tables far
// larger than the stack's reserve convert in both directions.
TEST(RegistryValues, LargeTablesConvertWithoutGrowingTheStack) {
  struct Big {};
  Env env;
  Registry r;
  r.cls<Big>("Big")
      .staticMethod("Bytes", [](const std::vector<uint8_t>& b) { return b.size(); })
      .staticMethod("Ints", [](const std::vector<int>& v) { return v.size(); })
      .staticMethod("Floats", [](const std::vector<double>& v) { return v.size(); })
      .staticMethod("Flags", [](const std::vector<bool>& v) { return v.size(); })
      .staticMethod("Texts", [](const std::vector<std::string>& v) { return v.size(); })
      .staticMethod("Nested", [](const std::vector<std::vector<int>>& v) { return v.size(); })
      .staticMethod("Map", [](const std::map<std::string, int>& m) { return m.size(); })
      .staticMethod("HashMap", [](const std::unordered_map<std::string, std::string>& m) { return m.size(); })
      .staticMethod("MakeList", [](int n) { return std::vector<int>(static_cast<size_t>(n), 1); })
      .staticMethod("MakeMap", [](int n) {
        std::map<std::string, int> m;
        for (int i = 0; i < n; ++i) m.emplace(std::to_string(i), i);
        return m;
      });
  r.Install(env);
  // The tables are globals so that the chunks evaluated later can reach them. `ints` is filled
  // with 65, which fits a uint8_t, so one table serves both Big.Bytes and Big.Ints.
  env.DoString(R"(
    N = 100000
    local function fill(f) local t = {} for i = 1, N do t[i] = f(i) end return t end
    ints = fill(function() return 65 end)
    floats = fill(function(i) return i + 0.5 end)
    flags = fill(function(i) return i % 2 == 0 end)
    texts = fill(function(i) return tostring(i) end)
    nested = fill(function() return {1, 2} end)
    map, smap = {}, {}
    for i = 1, N do map["k" .. i] = i; smap["k" .. i] = "v" end
  )");
  lua_State* L = env.L();
  // Taken before the conversions and compared at the end, so a slot left behind by any of the
  // calls shows up.
  int top = lua_gettop(L);
  const char* calls[] = {"Big.Bytes(ints)",  "Big.Ints(ints)",     "Big.Floats(floats)", "Big.Flags(flags)",
                         "Big.Texts(texts)", "Big.Nested(nested)", "Big.Map(map)",       "Big.HashMap(smap)",
                         "#Big.MakeList(N)"};
  for (const char* c : calls) EXPECT_EQ(Eval<int>(env, c), 100000) << c;
  // The keys of this map are strings, which the # operator does not count, so the entries are
  // counted with pairs.
  EXPECT_EQ(Eval<int>(env, "(function() local n = 0 for _ in pairs(Big.MakeMap(N)) do n = n + 1 end return n end)()"),
            100000);
  EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(RegistryTest, WrongUseGivesErrorsNamingMemberAndArgument) {
  struct Case {
    const char* code;
    const char* fragment;
  };
  // Fragments are compared because a script position comes before the message. 2^40 is a float
  // with an integral value: it passes the check that 1.5 fails, and is then too large for a 32-bit
  // int. Surplus arguments are refused, whereas a plain Lua function would drop them. The
  // enumeration is an ordinary table, so calling it gives Lua's own error.
  const Case cases[] = {
      {"App.Counter(1):Add('x')", "bad argument #1 to 'App.Counter.Add' (integer expected, got string)"},
      {"App.Counter(1):Add(1.5)", "bad argument #1 to 'App.Counter.Add' (number has no integer representation)"},
      {"App.Counter(1):Add(2^40)", "bad argument #1 to 'App.Counter.Add' (integer out of range)"},
      {"App.Counter(1):Add()", "bad argument #1 to 'App.Counter.Add' (integer expected, got nil)"},
      {"App.Counter(1):Add(1, 2)", "bad argument #2 to 'App.Counter.Add' (no more than 1 argument expected)"},
      {"App.Counter.Add(5, 1)", "bad self for 'App.Counter.Add' (App.Counter expected, got number)"},
      {"App.Counter.Add(App.Widget('w'), 1)", "bad self for 'App.Counter.Add' (App.Counter expected, got App.Widget)"},
      {"App.Counter(1).id = 3", "'App.Counter.id' is read-only"},
      {"App.Counter(1).Doubled = 3", "'App.Counter.Doubled' is read-only"},
      {"App.Counter(1).value = 'x'", "bad value for 'App.Counter.value' (integer expected, got string)"},
      {"App.Counter(1).nothing = 3", "'App.Counter' has no writable member 'nothing'"},
      {"App.Counter('x')", "no overload of 'App.Counter' takes (string); candidates: (), (integer), (integer, number)"},
      {"App.Counter.Sum({1, 'a'})", "bad argument #1 to 'App.Counter.Sum' (element 2: integer expected, got string)"},
      {"App.Mode()", "attempt to call a table value"},
      {"App.Emitter().onValue = nil", "'App.Emitter.onValue' is an event; use Add and Remove"},
  };
  for (const auto& c : cases) {
    std::string err = ErrorOf(env, c.code);
    EXPECT_NE(err.find(c.fragment), std::string::npos) << c.code << " -> " << err;
  }
}

// Overloads are ranked by how well the arguments fit; ties go to the first.
TEST(RegistryOverloads, ChoiceByArgumentTypes) {
  engine::Log::SetStderr(false);
  Env env;
  Registry r;
  r.cls<Counter>("App.Counter").ctor<>();
  r.cls<Widget>("App.Widget").constructor([](std::string n) { return engine::MakeObject<Widget>(n); });
  r.cls<FancyWidget>("App.FancyWidget").base<Widget>().constructor([](std::string n) {
    return engine::MakeObject<FancyWidget>(n);
  });
  // Passing the lambdas in one call makes them a single overload set, and their order matters
  // because it settles ties. Each returns a label for its own signature, so the result tells which
  // one ran.
  r.cls<StaticsX>("X").staticMethod(
      "F", [](int) { return std::string("int"); }, [](double) { return std::string("number"); },
      [](const std::string&) { return std::string("text"); },
      [](const std::vector<uint8_t>&) { return std::string("bytes"); }, [](bool) { return std::string("bool"); },
      [](const std::vector<std::string>&) { return std::string("list"); },
      [](const std::map<std::string, int>&) { return std::string("map"); },
      [](const Widget&) { return std::string("widget"); },
      [](const std::shared_ptr<FancyWidget>&) { return std::string("fancy"); },
      [](const Counter&) { return std::string("counter"); },
      [](int, const std::string&) { return std::string("int,text"); },
      [](const std::string&, const std::vector<uint8_t>&) { return std::string("text,bytes"); },
      [](const std::vector<uint8_t>&, const std::string&) { return std::string("bytes,text"); },
      [](Function) { return std::string("function"); }, [] { return std::string("none"); });
  // A text-only member still takes a Lua string.
  r.cls<StaticsX>("X").staticMethod("Text", [](const std::string& s) { return s + "!"; });
  r.Install(env);
  struct Case {
    const char* args;
    const char* chosen;
  };
  // A Lua string fits a byte vector better than a std::string, so 'a' picks "bytes" although the
  // text overload is declared earlier. With two strings, each mixed overload has one better and
  // one weaker fit, so the tie goes to the first, "text,bytes". 2.0 is a Lua float and goes to the
  // double overload despite its integral value. A FancyWidget matches its own class exactly, which
  // beats the Widget base.
  const Case cases[] = {
      {"1", "int"},
      {"1.5", "number"},
      {"2.0", "number"},
      {"'a'", "bytes"},
      {"true", "bool"},
      {"{'a', 'b'}", "list"},
      {"{a = 1}", "map"},
      {"App.Widget('w')", "widget"},
      {"App.FancyWidget('f')", "fancy"},
      {"App.Counter()", "counter"},
      {"1, 'a'", "int,text"},
      {"'a', 'b'", "text,bytes"},
      {"function() end", "function"},
      {"", "none"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Eval<std::string>(env, std::string("X.F(") + c.args + ")"), c.chosen) << c.args;
  EXPECT_EQ(Eval<std::string>(env, "X.Text('a')"), "a!");
  // No overload takes more than two arguments, so three cannot match. The message lists the
  // candidates in the order they were declared.
  std::string err = ErrorOf(env, "X.F(1, 2, 3)");
  EXPECT_NE(err.find("no overload of 'X.F' takes (number, number, number); candidates: (integer), (number)"),
            std::string::npos)
      << err;
}

TEST_F(RegistryTest, DerivedClassesAndIdentity) {
  env.DoString(R"(
    f = App.FancyWidget('star')
    f:Hit()
    App.Widget.Keep(f)
  )");
  // The derived table and object see the base's members.
  EXPECT_EQ(Eval<int>(env, "f.hits"), 1);
  // HitsOf is a static member declared on Widget; it is found through the derived class table, and
  // the derived object is accepted for a Widget parameter.
  EXPECT_EQ(Eval<int>(env, "App.FancyWidget.HitsOf(f)"), 1);
  EXPECT_EQ(Eval<std::string>(env, "f:Sparkle()"), "*star*");
  EXPECT_EQ(Eval<std::string>(env, "f:Kind()"), "fancy");
  // A base handle comes back as the same userdata of the derived class.
  EXPECT_TRUE(Eval<bool>(env, "rawequal(App.Widget.Kept(), f)"));
  EXPECT_EQ(Eval<std::string>(env, "App.Widget.Kept():Sparkle()"), "*star*");
  // The hit was made from Lua and is read here through the pointer C++ kept, so both sides hold
  // one object. A failed dynamic cast would give null.
  EXPECT_EQ(std::dynamic_pointer_cast<FancyWidget>(g_kept)->hits, 1);
  // An object of an unbound subclass shows as its nearest bound class.
  EXPECT_EQ(Eval<std::string>(env, "App.Widget.Secret():Sparkle()"), "*s*");
  EXPECT_EQ(Eval<std::string>(env, "tostring(f)"), "star (App.FancyWidget)");
  // A base object does not pass where the derived class is expected.
  std::string err = ErrorOf(env, "App.FancyWidget.Sparkle(App.Widget('w'))");
  EXPECT_NE(err.find("bad self for 'App.FancyWidget.Sparkle' (App.FancyWidget expected, got App.Widget)"),
            std::string::npos)
      << err;
}

TEST_F(RegistryTest, DestroyedEngineObjectRefusesMembers) {
  // Destroy marks the object; the Lua variable still refers to it afterwards, which is the state
  // the checks below need.
  env.DoString("w = App.Widget('gone'); App.Widget.Destroy(w)");
  std::string err = ErrorOf(env, "w:Hit()");
  EXPECT_NE(err.find("'App.Widget.Hit': the object of type App.Widget has been destroyed"), std::string::npos)
      << err;
  // Reading a property is refused in the same way as calling a method.
  EXPECT_NE(ErrorOf(env, "local n = w.hits").find("has been destroyed"), std::string::npos);
  // IsNull is allowed on destroyed objects; the object stays valid memory.
  EXPECT_TRUE(Eval<bool>(env, "w:IsNull()"));
  EXPECT_FALSE(Eval<bool>(env, "App.Widget('live'):IsNull()"));
  // tostring still answers for a destroyed object, with "null" in place of the name and class.
  EXPECT_EQ(Eval<std::string>(env, "tostring(w)"), "null");
  // Passing it as an argument is not refused: the callee decides.
  EXPECT_EQ(Eval<int>(env, "App.Widget.HitsOf(w)"), 0);
}

// Instance methods of one typed overload raise from their own trampoline:
// the same messages, position first, and the object stays usable.
TEST_F(RegistryTest, CppErrorsOfTypedMethodsBecomeLuaErrors) {
  struct Thrower {
    int Std(int n) {
      if (n > 0) throw std::runtime_error("too many: " + std::to_string(n));
      return n;
    }
    // An int has no what() to take a message from, so the Lua error carries a fixed text instead.
    int Other(int) { throw 42; }
  };
  Registry r;
  r.cls<Thrower>("Boom.Thrower").ctor<>().method("Std", &Thrower::Std).method("Other", &Thrower::Other);
  Env e2;
  r.Install(e2);
  e2.DoString("t = Boom.Thrower()");
  EXPECT_EQ(ErrorOf(e2, "\nt:Std(3)"), "test:2: too many: 3");
  EXPECT_EQ(ErrorOf(e2, "t:Other(1)"), "test:1: unknown C++ exception");
  EXPECT_EQ(ErrorOf(e2, "t:Std('x')"), "test:1: bad argument #1 to 'Boom.Thrower.Std' (integer expected, got string)");
  // -4 takes the path that does not throw, on the same object that has just raised three errors.
  EXPECT_EQ(Eval<int>(e2, "t:Std(-4)"), -4);
}

TEST_F(RegistryTest, CppErrorsBecomeLuaErrorsWithTheirMessage) {
  Registry r;
  r.cls<StaticsBoom>("Boom")
      .staticMethod("Std", []() -> int { throw std::runtime_error("md5() fail, error: bad"); })
      .staticMethod("Other", [] { throw 42; })
      .staticMethod("Call", [](const std::function<int(int)>& f) { return f(2) + 1; });
  Env e2;
  r.Install(e2);
  e2.DoString("ok, msg = pcall(Boom.Std)");
  EXPECT_FALSE(Eval<bool>(e2, "ok"));
  EXPECT_EQ(Eval<std::string>(e2, "msg"), "md5() fail, error: bad");
  EXPECT_EQ(Eval<std::string>(e2, "select(2, pcall(Boom.Other))"), "unknown C++ exception");
  // Position of the calling script line is prefixed like Lua's own errors.
  std::string err = ErrorOf(e2, "\nBoom.Std()");
  EXPECT_EQ(err, "test:2: md5() fail, error: bad");
  // A Lua error in a callback that C++ invoked passes back through C++.
  err = ErrorOf(e2, "Boom.Call(function(x) error('inner ' .. x) end)");
  // The callback is given 2 by C++, so "inner 2" shows both that the argument arrived and that the
  // script's own message survived.
  EXPECT_NE(err.find("inner 2"), std::string::npos) << err;
  // The callback gets 2 and returns 20, and the C++ side adds 1, which makes 21.
  EXPECT_EQ(Eval<int>(e2, "Boom.Call(function(x) return x * 10 end)"), 21);
}

TEST(RegistryCallbacks, ScriptErrorCarriesMessageAndTraceback) {
  Env env;
  // The "@" tells Lua that the chunk name is a file name, so messages show it as "cb". The error
  // call stands on the second line, hence "cb:2" below.
  env.DoString("function fail(x)\n  error('bad ' .. x)\nend\nfunction twice(x) return x * 2 end", "@cb");
  lua_getglobal(env.L(), "fail");
  // The Function has to stay callable once its stack slot is popped on the next line.
  Function fail = Function::FromStack(env.L(), -1);
  lua_pop(env.L(), 1);
  try {
    fail.Call(5);
    FAIL() << "no error";
  } catch (const ScriptError& e) {
    // what() holds the message alone; the traceback is kept apart in stack_trace().
    EXPECT_STREQ(e.what(), "cb:2: bad 5");
    EXPECT_NE(e.stack_trace().find("stack traceback:"), std::string::npos);
    EXPECT_NE(e.stack_trace().find("cb:2"), std::string::npos);
  }
  lua_getglobal(env.L(), "twice");
  Function twice = Function::FromStack(env.L(), -1);
  lua_pop(env.L(), 1);
  EXPECT_EQ(twice.Call<int>(21), 42);
  EXPECT_THROW(twice.Call<std::string>(1), ScriptError);  // a number is no string
  // The failed call and the failed result conversion must also clean up, or their leftovers would
  // still be on the stack here.
  EXPECT_EQ(lua_gettop(env.L()), 0);
}

TEST(RegistryCallbacks, CallsOffTheMainThreadAreRefused) {
  // Marks this thread as the main one before the worker tries its call; the refusal depends on
  // telling the two apart.
  engine::MainThread::Set();
  Env env;
  env.DoString("ran = false function f() ran = true end");
  lua_getglobal(env.L(), "f");
  Function f = Function::FromStack(env.L(), -1);
  lua_pop(env.L(), 1);
  std::string error;
  // The exception is caught inside the thread, because one that leaves a thread function ends the
  // process. Joining at once makes `error` readable below without a lock.
  std::thread([&] {
    try {
      f();
    } catch (const ScriptError& e) {
      error = e.what();
    }
  }).join();
  EXPECT_EQ(error, "a Lua function cannot be called off the main thread");
  // The flag is still false, so the call was refused before any Lua code ran.
  EXPECT_FALSE(Eval<bool>(env, "ran"));
  // The refusal leaves the Function usable: the same object runs normally on the main thread.
  f();
  EXPECT_TRUE(Eval<bool>(env, "ran"));
}

TEST(RegistryCallbacks, CallsAfterDisposeAreLoggedAndIgnored) {
  engine::Log::SetStderr(false);
  // Declared outside the block so that both callbacks outlive the environment their Lua functions
  // belong to.
  std::function<int(int)> kept;
  Delegate<void()> delegate;
  {
    Env env;
    Registry r;
    r.cls<StaticsStore>("Store")
        .staticMethod("Keep", [&](std::function<int(int)> f) { kept = std::move(f); })
        .staticMethod("KeepD", [&](Delegate<void()> d) { delegate = std::move(d); });
    r.Install(env);
    env.DoString("Store.Keep(function(x) return x + 1 end); Store.KeepD(function() end)");
    EXPECT_EQ(kept(1), 2);
    // Disposing closes the Lua state while the Env object still exists, which tests this stage
    // apart from the object's own destruction at the end of the block.
    env.Dispose();
    EXPECT_TRUE(env.IsDisposed());
    EXPECT_EQ(env.L(), nullptr);
    engine::LogCapture cap;
    // With no function left to run, the call returns a default value, 0 for int, and logs one
    // line. The delegate call adds the second line counted below.
    EXPECT_EQ(kept(1), 0);
    delegate();
    EXPECT_EQ(cap.Count("Lua function called after the script environment was disposed"), 2u);
    // Running new script text on a disposed environment raises, whereas a late callback is only
    // logged.
    EXPECT_THROW(env.DoString("x = 1"), ScriptError);
  }
  // The environment object is gone too: still no crash.
  EXPECT_EQ(kept(3), 0);
  // Letting go of the callbacks after their environment has gone must work as well, since both
  // still hold a link to a Lua function.
  kept = nullptr;
  delegate = nullptr;
}

TEST_F(RegistryTest, EventsAddAndRemoveTheSameFunction) {
  // The handlers are kept in locals because Remove finds a handler by the function value itself; a
  // new function, even with an equal body, would match nothing.
  env.DoString(R"(
    seen = {}
    e = App.Emitter()
    local function a(v) seen[#seen + 1] = 'a' .. v end
    local function b(v) seen[#seen + 1] = 'b' .. v end
    e.onValue:Add(a)
    e.onValue:Add(b)
    e.onValue:Add(a)
    e:Fire(1)
    e.onValue:Remove(a)   -- the last occurrence goes
    e:Fire(2)
    e.onValue:Remove(b)
    e.onValue:Remove(function() end)  -- not added: nothing happens
    e:Fire(3)
    count = 0
    local function c() count = count + 1 end
    App.Emitter.changed:Add(c)
    App.Emitter.RaiseChanged()
    App.Emitter.changed:Remove(c)
    App.Emitter.RaiseChanged()
  )");
  // The first Fire runs a, b, a in the order added. Removing the last a leaves a, b, which gives
  // a2 b2, and removing b leaves one a for a3. Dropping the first a would give b2 a2 instead.
  EXPECT_EQ(Eval<std::string>(env, "table.concat(seen, ' ')"), "a1 b1 a1 a2 b2 a3");
  // The event is raised twice, but the second time comes after the removal, so the handler has
  // counted once.
  EXPECT_EQ(Eval<int>(env, "count"), 1);
  // Checked from C++ to show that the removal took the handler out of the event itself.
  EXPECT_TRUE(Emitter::changed().empty());
  std::string err = ErrorOf(env, "e.onValue:Add(5)");
  EXPECT_NE(err.find("bad argument #1 to 'App.Emitter.onValue:Add' (function expected, got number)"),
            std::string::npos)
      << err;
}

TEST(RegistryNames, CollisionsAreFoundAtInstall) {
  struct A {
    int x = 0;
    void F() {}
  };
  struct B {};
  struct C {};
  struct D : C {};
  struct Case {
    std::function<void(Registry&)> declare;
    const char* problem;
  };
  // Each entry makes a single mistake on a registry of its own. Reopening one class is allowed, so
  // these cases need two types under one name, one type under two names, or a member name used
  // twice.
  const Case cases[] = {
      {[](Registry& r) { r.cls<A>("App.A").method("F", &A::F).field("F", &A::x); }, "'App.A.F' is declared twice"},
      {[](Registry& r) { r.cls<A>("App.A").method("F", &A::F).method("F", &A::F); }, "'App.A.F' is declared twice"},
      {[](Registry& r) {
         r.cls<A>("App.A");
         r.cls<B>("App.A");
       },
       "'App.A' is declared twice"},
      {[](Registry& r) {
         r.cls<A>("App.A");
         r.cls<A>("App.Other");
       },
       "one C++ type is declared as 'App.A' and as 'App.Other'"},
      {[](Registry& r) {
         r.cls<A>("App.A").method("B", &A::F);
         r.cls<B>("App.A.B");
       },
       "'App.A.B' names both a member and a class"},
      {[](Registry& r) { r.cls<D>("App.D").base<C>(); }, "a base class of 'App.D' is not declared"},
      {[](Registry& r) { r.enumeration<Mode>("App.M").value("On", Mode::On).value("On", Mode::Auto); },
       "'App.M.On' is declared twice"},
  };
  for (const auto& c : cases) {
    Registry r;
    c.declare(r);
    // Problems works on the declarations alone, without an environment. Exactly one entry is
    // required, so a mistake may not be reported twice or bring others with it.
    auto problems = r.Problems();
    ASSERT_EQ(problems.size(), 1u) << c.problem;
    EXPECT_EQ(problems[0], c.problem);
    Env env;
    EXPECT_THROW(r.Install(env), RegistryError) << c.problem;
  }
  // Names that collide with what the interpreter already defines.
  Registry r;
  r.cls<A>("string.A");
  r.cls<B>("print");
  Env env;
  try {
    r.Install(env);
    FAIL() << "no error";
  } catch (const RegistryError& e) {
    // The two collisions are looked for in one message, so Install has to gather its findings
    // before it throws.
    EXPECT_NE(std::string(e.what()).find("'string.A' collides with the existing global value 'string'"),
              std::string::npos);
    EXPECT_NE(std::string(e.what()).find("'print' collides with an existing global value"), std::string::npos);
  }
  // A derived class may hide a base member of the same name.
  Registry ok;
  ok.cls<Widget>("App.Widget").method("Kind", &Widget::Kind);
  ok.cls<FancyWidget>("App.FancyWidget").base<Widget>().method("Kind", [](const FancyWidget&) {
    return std::string("hidden");
  });
  // Only names within one class collide; the same name in a base and a derived class is not a
  // problem.
  EXPECT_TRUE(ok.Problems().empty());
}

TEST(RegistryNames, NestedClassesAndTopLevelNames) {
  struct Outer {};
  struct Inner {
    static int Seven() { return 7; }
  };
  Env env;
  Registry r;
  // The nested class is declared before the class that encloses it, so installing must not rely on
  // declaration order. MyScrollRect has to serve both as the parent table of ScrollRectEvent and
  // as a class.
  r.cls<Inner>("OstrelEngine.UI.MyScrollRect.ScrollRectEvent").staticMethod("Seven", &Inner::Seven);
  r.cls<Outer>("OstrelEngine.UI.MyScrollRect");
  // A name without a dot becomes a global of its own, with no parent table.
  r.cls<Counter>("XXTEA").ctor<>();
  r.Install(env);
  EXPECT_EQ(Eval<int>(env, "OstrelEngine.UI.MyScrollRect.ScrollRectEvent.Seven()"), 7);
  EXPECT_TRUE(Eval<bool>(env, "XXTEA ~= nil"));
}

// Two bases, the second at an offset, two levels down: each cast along the
// way moves the pointer, and a wrong or stale step shows in the values.
struct Left {
  int left = 1;
  virtual ~Left() = default;
};
struct Tag {
  int tag = 5;
  virtual ~Tag() = default;
  // Reads through `this`, so a pointer to the whole object that was not moved to its Tag part
  // would not give 5.
  int TagValue() const { return tag; }
};
// Left comes first, so the Tag part does not share the start of the object. The members hold 1, 5,
// 3 and 9, all different, so reading the wrong one cannot pass by chance.
struct Mid : Left, Tag {
  int mid = 3;
};
struct Leaf : Mid {
  int leaf = 9;
};

TEST(RegistryHierarchy, CastsAlongEveryDeclaredBaseAndFollowNewDeclarations) {
  Registry r;
  r.cls<Left>("H.Left").method("LeftValue", [](const Left& l) { return l.left; });
  // Which accepts the base or the most derived class, so the overload choice for a Leaf depends on
  // how far each parameter type is from the object.
  r.cls<Tag>("H.Tag").method("TagValue", &Tag::TagValue).staticMethod(
      "Which", [](const Tag&) { return std::string("tag"); }, [](const Leaf&) { return std::string("leaf"); });
  // Just the Left base is declared at this point. C++ knows that Mid is also a Tag, but the
  // bindings go by what was declared.
  r.cls<Mid>("H.Mid").base<Left>().ctor<>();
  r.cls<Leaf>("H.Leaf").base<Mid>().ctor<>().method("LeafValue", [](Leaf& l) { return l.leaf; });
  Env first;
  r.Install(first);
  // Mid's Tag base is declared only after the first install.
  EXPECT_NE(ErrorOf(first, "H.Tag.TagValue(H.Mid())").find("(H.Tag expected, got H.Mid)"), std::string::npos);
  // Adds a second base next to Left; LeftValue must still be found in the environment installed
  // after this.
  r.cls<Mid>("H.Mid").base<Tag>();
  Env second;
  r.Install(second);
  // The older environment is checked again after the registry has changed, because its casts to
  // Left must go on working.
  for (Env* env : {&first, &second}) {
    EXPECT_EQ(Eval<int>(*env, "H.Leaf():LeftValue()"), 1);
    EXPECT_EQ(Eval<int>(*env, "H.Leaf():LeafValue()"), 9);
    EXPECT_EQ(Eval<int>(*env, "H.Mid.LeftValue(H.Leaf())"), 1);
  }
  // This takes two steps, from Leaf to Mid and from Mid to Tag, and the second one moves the
  // pointer. Getting 5 shows that both were applied.
  EXPECT_EQ(Eval<int>(second, "H.Leaf():TagValue()"), 5);
  EXPECT_EQ(Eval<int>(second, "H.Tag.TagValue(H.Mid())"), 5);
  // An exact class wins over a base two steps up.
  EXPECT_EQ(Eval<std::string>(second, "H.Tag.Which(H.Leaf())"), "leaf");
  // A Mid is no Leaf, so the Tag overload is the one that fits.
  EXPECT_EQ(Eval<std::string>(second, "H.Tag.Which(H.Mid())"), "tag");
  EXPECT_NE(ErrorOf(second, "H.Leaf.LeafValue(H.Mid())").find("bad self for 'H.Leaf.LeafValue' (H.Leaf expected"),
            std::string::npos);
}

struct LateMaker {};
struct Late {};

// A class declared after an environment got its bindings is not bound there
// (it has no metatable in it), and is in environments installed later.
TEST(RegistryHierarchy, AClassDeclaredAfterAnInstallIsUnboundInThatEnvironment) {
  Registry r;
  // A function may return a type that has not been declared yet; whether it is bound matters when
  // a value is handed to Lua.
  r.cls<LateMaker>("L.Maker").staticMethod("Make", [] { return std::make_shared<Late>(); });
  Env first;
  r.Install(first);
  r.cls<Late>("L.Late");
  Env second;
  r.Install(second);
  // The call itself succeeds in C++, and the error comes from pushing its result, for which this
  // environment has no binding.
  EXPECT_NE(ErrorOf(first, "L.Maker.Make()").find("is not exposed to scripts"), std::string::npos);
  EXPECT_TRUE(Eval<bool>(second, "L.Maker.Make() ~= nil"));
}

// A call no longer holds the environment itself: the environment and the
// Function may both go while it runs, with a result or with an error.
TEST(RegistryCallbacks, EnvironmentAndFunctionMayGoDuringTheCall) {
  engine::Log::SetStderr(false);
  // The two bodies cover both ways out of a call: a result to convert and an error to turn into an
  // exception.
  for (const char* body : {"return 7", "error('late')"}) {
    auto env = std::make_unique<Env>();
    std::optional<Function> held;
    Registry r;
    // Runs from inside the Lua function and removes first the Function being called and then its
    // environment, while the call is still in progress.
    r.cls<StaticsStore>("Gone").staticMethod("Drop", [&] {
      held.reset();
      env.reset();
    });
    r.Install(*env);
    // Drop comes before the body, so the return or the error happens when both owners are already
    // gone.
    env->DoString(std::string("function f() Gone.Drop() ") + body + " end");
    lua_getglobal(env->L(), "f");
    held = Function::FromStack(env->L(), -1);
    lua_pop(env->L(), 1);
    const Function& f = *held;
    if (std::string(body) == "return 7") {
      // The result still has to be converted from Lua to int after the Env object has been
      // destroyed.
      EXPECT_EQ(f.Call<int>(), 7);
    } else {
      try {
        f.Call<int>();
        // Unlike FAIL, ADD_FAILURE does not leave the function, so the checks after this block and
        // the next body still run.
        ADD_FAILURE() << "no error";
      } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("late"), std::string::npos) << e.what();
      }
    }
    // Both being empty proves that Drop ran; without it the test could pass with the owners still
    // alive.
    EXPECT_FALSE(env);
    EXPECT_FALSE(held);
  }
}

}  // namespace
