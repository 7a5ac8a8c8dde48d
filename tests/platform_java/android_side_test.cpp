/*
 * Drives the Android log and the org.json.JSONObject implementation through the JavaClass and
 * JavaObject handles, then checks the log lines and JSON text that come out. The fixture registers
 * both classes in a registry shared by the whole process, so a call by class name finds a C++
 * handler to run. Refusals on the Java side come back to the test as JavaException. Registry,
 * interop switch and stderr settings outlive a test, which is why the fixture resets them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/engine/log.h"
#include "platform/java/android_log.h"
#include "platform/java/interop.h"
#include "platform/java/json_object.h"

using namespace platform::java;
using platform::engine::LogCapture;
using platform::engine::LogLevel;

namespace {

class AndroidSideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::engine::Log::SetStderr(false);
    AndroidLog::SetStderr(false);
    // Clearing must come before the two registrations below, or it would remove them and the
    // lookups in the tests would throw.
    JavaRegistry::Clear();
    Interop::SetEnabled(true);
    RegisterAndroidLog();
    RegisterJsonObject();
  }
  void TearDown() override {
    AndroidLog::SetStderr(true);
    JavaRegistry::Clear();
    Interop::FollowPlatform();
  }
};

}  // namespace

// The Android log is a log of its own: nothing of it reaches the engine log.
TEST_F(AndroidSideTest, LogWritesToTheAndroidLogOnly) {
  LogCapture engine;
  AndroidLogCapture cap;
  JavaClass log("android.util.Log");
  // The result counts the bytes of "tag: message" without the "E/" prefix: 6 for the tag, 2 for
  // the separator and 22 for the message give 30.
  EXPECT_EQ(log.CallStatic<int32_t>("e", "Ostrel", "===> Game.Awake Native"),
            int32_t(std::string("Ostrel: ===> Game.Awake Native").size()));
  log.CallStatic<int32_t>("w", "T", "warn");
  log.CallStatic<int32_t>("i", "T", "info");
  log.CallStatic<int32_t>("d", "T", "debug");
  log.CallStatic<int32_t>("v", "T", "verbose");
  log.CallStatic<int32_t>("i", nullptr, "no tag");
  EXPECT_EQ(cap.Lines(), (std::vector<std::string>{"E/Ostrel: ===> Game.Awake Native", "W/T: warn", "I/T: info",
                                                   "D/T: debug", "V/T: verbose", "I/null: no tag"}));
  EXPECT_TRUE(engine.Entries().empty());
}

TEST_F(AndroidSideTest, LogFileHoldsTheAndroidLinesAlone) {
  auto path = std::filesystem::temp_directory_path() / ("korvane_logcat_" + std::to_string(::getpid()) + ".txt");
  ASSERT_TRUE(AndroidLog::OpenFile(path.string()));
  JavaClass("android.util.Log").CallStatic<int32_t>("e", "Ostrel", "marker");
  platform::engine::Log::Error("engine error");
  // Closing before the read ends the capture: the engine error above and the line logged next must
  // both be missing from the file.
  AndroidLog::CloseFile();
  JavaClass("android.util.Log").CallStatic<int32_t>("e", "Ostrel", "after close");
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "E/Ostrel: marker\n");
  std::filesystem::remove(path);
}

TEST_F(AndroidSideTest, LogRefusesWhatJavaRefuses) {
  AndroidLogCapture cap;
  JavaClass log("android.util.Log");
  // Four separate refusals: null message, missing message, a number where a string belongs, and a
  // method name the class does not have.
  EXPECT_THROW(log.CallStatic<int32_t>("e", "T", nullptr), JavaException);
  EXPECT_THROW(log.CallStatic<int32_t>("e", "T"), JavaException);
  EXPECT_THROW(log.CallStatic<int32_t>("e", "T", 5), JavaException);
  EXPECT_THROW(log.CallStatic<int32_t>("wtf", "T", "m"), JavaException);
  EXPECT_TRUE(cap.Entries().empty());
}

TEST_F(AndroidSideTest, JsonObjectPutsEachJavaTypeInOrder) {
  JavaObject json("org.json.JSONObject");
  json.Call("put", "space_id", int64_t{1234567890123});
  json.Call("put", "reward_amount", 10);
  json.Call("put", "ratio", 1.5f);  // widened to double
  json.Call("put", "whole", 2.0);
  json.Call("put", "debug", true);
  json.Call("put", "user_id", "u\"1");
  EXPECT_EQ(json.Call<std::string>("toString"),
            R"({"space_id":1234567890123,"reward_amount":10,"ratio":1.5,"whole":2,"debug":true,"user_id":"u\"1"})");
  // Replacing keeps the place; null removes; put answers the object itself.
  JavaObject self = json.Call<JavaObject>("put", "reward_amount", 20);
  EXPECT_TRUE(self == json);
  json.Call("put", "debug", nullptr);
  json.Call("put", "missing", nullptr);
  // Six keys went in, "debug" was removed by null and "missing" was never added, so 5 remain.
  EXPECT_EQ(json.Call<int32_t>("length"), 5);
  // Goes past the text to the stored values, since 20 as int or as long would print alike.
  auto members = std::dynamic_pointer_cast<JsonObject>(json.instance())->Members();
  ASSERT_EQ(members.size(), 5u);
  EXPECT_EQ(members[1].first, "reward_amount");
  EXPECT_EQ(members[1].second, Value(20));
  EXPECT_EQ(members[0].second.kind(), Value::Kind::Long);
  EXPECT_EQ(members[2].second.kind(), Value::Kind::Double);
}

TEST_F(AndroidSideTest, JsonObjectRefusesBadPuts) {
  JavaObject json("org.json.JSONObject");
  struct Case {
    Args args;
    const char* message;
  } cases[] = {
      {{Value(), Value(1)}, "org.json.JSONException: Names must be non-null"},
      {{Value("n"), Value(std::nan(""))}, "org.json.JSONException: Forbidden numeric value: NaN"},
      {{Value("n"), Value(std::numeric_limits<double>::infinity())},
       "org.json.JSONException: Forbidden numeric value: Infinity"},
  };
  for (auto& c : cases) {
    try {
      json.CallRaw("put", c.args);
      // A non-fatal failure, so the remaining cases still run.
      ADD_FAILURE() << c.message;
    } catch (const JavaException& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_THROW(json.Call("put", "n"), JavaException);
  EXPECT_THROW(json.Call("put", "n", std::vector<int64_t>{1}), JavaException);
  // A refused put must leave no key behind, not even with a null value.
  EXPECT_EQ(json.Call<std::string>("toString"), "{}");
}
