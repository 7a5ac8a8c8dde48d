#include <gtest/gtest.h>

#include "platform/engine/application.h"
#include "platform/java/korvane_utils_sim.h"
#include "tests/services/services_fixture.h"

namespace {

using platform::engine::LogCapture;
using platform::engine::LogLevel;
using services_test::ServicesTest;
namespace java = platform::java;
namespace engine = platform::engine;

class UtilsTest : public ServicesTest {
 protected:
  void Reachability(engine::NetworkReachability r) {
    engine::AppSettings s;
    s.platform = engine::RuntimePlatform::Android;
    s.reachability = r;
    engine::Application::Configure(s);
  }
};

TEST_F(UtilsTest, ScriptsReachEveryUtilityCall) {
  java::UtilsSettings s;
  s.classes = {"com.example.Extra"};
  s.channel = std::nullopt;
  s.comment = "comment";
  s.unique = "u-1";
  s.deviceInfo = "{\"model\":\"X\"}";
  s.battery = 0.25f;
  auto sim = java::RegisterKorvaneUtils(s);
  Reachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  Run(R"(
    U = App.AndroidKorvaneUtils
    r = {
      U.isClassExist("com.example.Extra"), U.isClassExist("android.util.Log"), U.isClassExist("com.nope.X"),
      U.getchannel() == nil, U.getcomment(), U.getunique(), U.getDeviceInfo(), U.getbattery(),
      U.isWiFiEnabled(), U.isWWANEnabled(), U.getnetstate(),
    }
    U.startVibrate({100, 200}, true)
    U.stopVibrate()
  )");
  EXPECT_EQ(
      Eval<std::string>(
          "(function() local t = {} for i = 1, 11 do t[i] = tostring(r[i]) end return table.concat(t, ' ') end)()"),
      "true true false true comment u-1 {\"model\":\"X\"} 0.25 false true 2");
  auto calls = sim->Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].method, "startVibrate");
  EXPECT_EQ(calls[0].args, (java::Args{java::Value(std::vector<int64_t>{100, 200}), java::Value(true)}));
  EXPECT_EQ(calls[1].method, "stopVibrate");
  // One class handle for the whole run.
  EXPECT_EQ(java::JavaRegistry::OpenHandles(java::kKorvaneUtilsClass), 1);
}

TEST_F(UtilsTest, NetworkAnswersFollowReachability) {
  java::RegisterKorvaneUtils();
  struct Case {
    engine::NetworkReachability r;
    bool wifi, wwan;
    int state;
  };
  for (auto c : {Case{engine::NetworkReachability::ReachableViaLocalAreaNetwork, true, false, 1},
                 Case{engine::NetworkReachability::ReachableViaCarrierDataNetwork, false, true, 2},
                 Case{engine::NetworkReachability::NotReachable, false, false, 0}}) {
    Reachability(c.r);
    EXPECT_EQ(App::AndroidKorvaneUtils::isWiFiEnabled(), c.wifi);
    EXPECT_EQ(App::AndroidKorvaneUtils::isWWANEnabled(), c.wwan);
    EXPECT_EQ(App::AndroidKorvaneUtils::getnetstate(), c.state);
  }
}

TEST_F(UtilsTest, InstallApkLogsBeforeTheJavaCallEvenWhenItFails) {
  java::UtilsSettings s;
  s.failing = {"installApk"};
  auto sim = java::RegisterKorvaneUtils(s);
  LogCapture cap;
  std::string err = ErrorOf("App.AndroidKorvaneUtils.installApk('/sdcard/game.apk')");
  EXPECT_NE(err.find("java.lang.RuntimeException"), std::string::npos) << err;
  EXPECT_EQ(cap.Texts(LogLevel::Info), (std::vector<std::string>{"installApk /sdcard/game.apk"}));
  EXPECT_TRUE(sim->Calls().empty());
}

TEST_F(UtilsTest, MissingJavaClassReachesTheScript) {
  std::string err = ErrorOf("App.AndroidKorvaneUtils.getbattery()");
  EXPECT_NE(err.find("ClassNotFoundException: com.korvane.Utils"), std::string::npos) << err;
}

TEST_F(UtilsTest, ChannelReaderOutcomes) {
  java::UtilsSettings u;
  u.channel = "from-utils";
  java::RegisterKorvaneUtils(u);
  java::ChannelSettings text;
  text.channel = "store-cn";
  java::RegisterChannelReader(text);
  // Two sources: the services read only the reader.
  EXPECT_EQ(Eval<std::string>("App.ChannelReader.GetChannel() .. ' ' .. App.AndroidKorvaneUtils.getchannel()"),
            "store-cn from-utils");

  java::ChannelSettings none;
  none.channel = std::nullopt;
  java::RegisterChannelReader(none);
  EXPECT_TRUE(Eval<bool>("App.ChannelReader.GetChannel() == nil"));

  java::ChannelSettings fail;
  fail.fail = true;
  java::RegisterChannelReader(fail);
  EXPECT_NE(ErrorOf("App.ChannelReader.GetChannel()").find("java.io.IOException"), std::string::npos);
}

TEST_F(UtilsTest, DesktopAnswersWithDefaultsAndRecordsTheCalls) {
  java::Interop::SetEnabled(false);
  java::Interop::ClearRecordedCalls();
  Run(R"(
    r = tostring(App.AndroidKorvaneUtils.getbattery()) .. " " .. tostring(App.AndroidKorvaneUtils.getunique()) ..
        " " .. tostring(App.ChannelReader.GetChannel())
    App.IOSKorvaneUtils()
  )");
  EXPECT_EQ(Eval<std::string>("r"), "0.0 nil nil");
  bool sawBattery = false;
  for (auto& c : java::Interop::RecordedCalls()) sawBattery = sawBattery || c.member == "getbattery";
  EXPECT_TRUE(sawBattery);
}

}  // namespace
