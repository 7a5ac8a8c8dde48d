#include <gtest/gtest.h>

#include <cmath>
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
    JavaRegistry::Clear();
    Interop::SetEnabled(true);
    RegisterAndroidLog();
    RegisterJsonObject();
  }
  void TearDown() override {
    JavaRegistry::Clear();
    Interop::FollowPlatform();
  }
};

}  // namespace

TEST_F(AndroidSideTest, LogWritesTagAndMessageAtTheMatchingLevel) {
  LogCapture cap;
  JavaClass log("android.util.Log");
  EXPECT_EQ(log.CallStatic<int32_t>("e", "Ostrel", "===> Game.Awake Native"),
            int32_t(std::string("Ostrel: ===> Game.Awake Native").size()));
  log.CallStatic<int32_t>("w", "T", "warn");
  log.CallStatic<int32_t>("i", "T", "info");
  log.CallStatic<int32_t>("d", "T", "debug");
  log.CallStatic<int32_t>("v", "T", "verbose");
  log.CallStatic<int32_t>("i", nullptr, "no tag");
  using E = std::pair<LogLevel, std::string>;
  EXPECT_EQ(cap.Entries(), (std::vector<E>{{LogLevel::Error, "Ostrel: ===> Game.Awake Native"},
                                           {LogLevel::Warning, "T: warn"},
                                           {LogLevel::Info, "T: info"},
                                           {LogLevel::Info, "T: debug"},
                                           {LogLevel::Info, "T: verbose"},
                                           {LogLevel::Info, "null: no tag"}}));
}

TEST_F(AndroidSideTest, LogRefusesWhatJavaRefuses) {
  LogCapture cap;
  JavaClass log("android.util.Log");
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
  EXPECT_EQ(json.Call<int32_t>("length"), 5);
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
      ADD_FAILURE() << c.message;
    } catch (const JavaException& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_THROW(json.Call("put", "n"), JavaException);
  EXPECT_THROW(json.Call("put", "n", std::vector<int64_t>{1}), JavaException);
  EXPECT_EQ(json.Call<std::string>("toString"), "{}");
}
