// The services' sections of the simulation file: each refusal names the line
// and the key, and a file that uses every key is accepted.
#include <gtest/gtest.h>

#include <string>

#include "host/android_side.h"
#include "platform/engine/log.h"
#include "platform/java/ad_library.h"
#include "platform/java/interop.h"
#include "platform/java/simulation.h"

namespace {

using platform::java::SimulationError;
using platform::java::SimulationFile;

TEST(SimulatedSections, EveryKeyOfTheServicesSectionsIsAccepted) {
  EXPECT_NO_THROW(host::SimulatedAndroid(SimulationFile::Parse(R"({
    "utils": {"classes": ["a.B"], "channel": null, "comment": "c", "unique": "u", "deviceInfo": "{}",
              "battery": 1, "fail": ["installApk", "getbattery"]},
    "channelReader": {"channel": "cn", "fail": false},
    "oaid": {"outcome": "error", "id": "x", "error": "e", "delay": 1.5, "throw": "t", "twice": true},
    "store": {"delay": 0, "init": "fail", "initCode": 3, "initMessage": null, "signedIn": true,
              "login": "none", "loginError": "e",
              "account": {"openid": "o", "unionid": "u", "name": "n", "avatar": "", "email": "",
                          "access_token": {"kid": "k", "expires": 7200, "ok": true, "none": null}},
              "compliance": [{"code": 1030, "message": null, "delay": 2}],
              "paymentLimit": "none", "paymentStatus": 0, "paymentError": "e",
              "submitPayment": "error", "submitError": "e",
              "faults": {"init": {"throw": "t"}, "currentAccount": {"answer": "never"},
                         "login": {"answer": "twice", "delay": 3}, "compliance": {"answer": "once"},
                         "paymentLimit": {}, "submitPayment": {"delay": 0}}},
    "nativeResults": {"object": "Glue", "results": [{"at": 1, "method": "WxMini", "text": ""}]},
    "adCaller": {"config": {"mediaId": 1, "mediaName": "m", "mediaKey": null, "channel": "c", "debug": true},
                 "calls": [{"at": 0, "call": "init"}, {"at": 1, "call": "load", "slot": 5},
                           {"call": "show"}, {"at": 2, "call": "destroy"}]}
  })")));
}

TEST(SimulatedSections, MalformedSectionsAreRefusedWithLineAndReason) {
  struct Case {
    const char* text;
    int line;
    const char* reason;
  } cases[] = {
      {"{\"utils\": []}", 1, "utils must be an object, not a list"},
      {"{\"utils\":\n {\"batery\": 1}}", 2, "unknown key \"batery\" in utils"},
      {"{\"utils\": {\"battery\": 2}}", 1, "utils.battery must be a number from 0 to 1"},
      {"{\"utils\": {\"fail\": [\"explode\"]}}", 1, "utils.fail names no method of com.korvane.Utils: explode"},
      {"{\"utils\": {\"channel\": 5}}", 1, "utils.channel must be a text, not a number"},
      {"{\"channelReader\": {\"fail\": \"yes\"}}", 1, "channelReader.fail must be true or false, not a text"},
      {"{\"oaid\": {\"outcome\": \"maybe\"}}", 1,
       "oaid.outcome must be one of \"id\", \"empty\", \"null\", \"error\", \"silent\""},
      {"{\"oaid\": {\"delay\": -1}}", 1, "oaid.delay must be 0 or more seconds"},
      {"{\"store\": {\"login\": \"Success\"}}", 1,
       "store.login must be one of \"success\", \"cancel\", \"error\", \"none\""},
      {"{\"store\": {\"initCode\": 4294967296}}", 1, "store.initCode must fit in 32 bits"},
      {"{\"store\": {\"compliance\": [{\"message\": \"m\"}]}}", 1, "store.compliance[0].code is missing"},
      {"{\"store\": {\"compliance\": {}}}", 1, "store.compliance must be a list, not an object"},
      {"{\"store\": {\"account\": {\"access_token\": {\"k\": [1]}}}}", 1,
       "store.account.access_token.k must be a text, a number, a flag or null"},
      {"{\"store\": {\"account\": {\"openid\": 7}}}", 1, "store.account.openid must be a text, not a number"},
      {"{\"store\": {\"faults\": {\"logout\": {}}}}", 1,
       "store.faults.logout names no answering call of the store SDK; they are \"init\", \"currentAccount\", "
       "\"login\", \"compliance\", \"paymentLimit\", \"submitPayment\""},
      {"{\"store\": {\"faults\": {\"login\": {\"answer\": \"thrice\"}}}}", 1,
       "store.faults.login.answer must be one of \"once\", \"twice\", \"never\""},
      {"{\"store\": {\"faults\":\n {\"login\": {\"throws\": \"x\"}}}}", 2, "unknown key \"throws\" in store.faults.login"},
      {"{\"oaid\": {\"twice\": 2}}", 1, "oaid.twice must be true or false, not a number"},
      {"{\"nativeResults\": {\"results\": [{\"at\": 1}]}}", 1, "nativeResults.results[0].method is missing"},
      {"{\"nativeResults\": {\"results\": [{\"method\": \"MobPreVerify\"}]}}", 1,
       "nativeResults.results[0].method must be one of \"AliAuth\", \"WxLogin\", \"WxShare\", \"Wxpay\", \"WxMini\", "
       "\"MobSubPolicy\", \"MobVerifyPageCall\", \"MobOtherWay\""},
      {"{\"nativeResults\": {\"object\": \"\"}}", 1, "nativeResults.object must not be empty"},
      {"{\"adCaller\": {\"calls\": [{\"call\": \"close\"}]}}", 1,
       "adCaller.calls[0].call must be one of \"init\", \"load\", \"show\", \"destroy\""},
      {"{\"adCaller\": {\"calls\": [{\"call\": \"load\"}]}}", 1, "adCaller.calls[0].slot is missing"},
      {"{\"adCaller\": {\"calls\": [{\"call\": \"show\", \"slot\": 1}]}}", 1,
       "adCaller.calls[0].slot belongs to a load"},
      {"{\"adCaller\": {\"calls\": [{\"at\": 1}]}}", 1, "adCaller.calls[0].call is missing"},
      {"{\"adCaller\": {\"config\": {\"mediaKey\": 5}}}", 1, "adCaller.config.mediaKey must be a text, not a number"},
  };
  for (auto& c : cases) {
    try {
      host::SimulatedAndroid android(SimulationFile::Parse(c.text));
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const SimulationError& e) {
      EXPECT_EQ(e.line(), c.line) << c.text;
      EXPECT_EQ(std::string(e.what()), c.reason) << c.text;
    }
  }
}

// The host hands the ad library its section: the version it then reports
// comes from the file.
TEST(SimulatedSections, TheAdLibraryGetsItsSection) {
  platform::engine::Log::SetStderr(false);
  platform::java::Interop::SetEnabled(true);
  host::SimulatedAndroid(SimulationFile::Parse(R"({"ads": {"version": "9.9"}})")).Register();
  platform::java::JavaClass ads(platform::java::kAdLibraryClass);
  EXPECT_EQ(ads.CallStatic<std::optional<std::string>>("getSdkVersion"), "9.9");
  platform::java::JavaRegistry::Clear();
  platform::java::Interop::FollowPlatform();
}

}  // namespace
