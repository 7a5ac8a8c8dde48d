// Ad configuration: builder defaults and setters, the mapping to platform
// options, the app id text and both text forms (the media key never shows).
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "mediation/internal.h"

namespace {

using namespace Talvoren::Mediation;
using Builder = TalvorenAdConfig::Builder;

// Unset texts stay null here, apart from the media name and the game channel, which have real
// defaults.
TEST(TalvorenAdConfig, DefaultsOfANewBuilder) {
  auto c = Builder().Build();
  EXPECT_EQ(c->MediaId(), 0);
  EXPECT_EQ(c->MediaName(), "Ostrel Talvoren Demo");
  EXPECT_EQ(c->MediaKey(), std::nullopt);
  EXPECT_EQ(c->GameChannel(), "default");
  EXPECT_EQ(c->SubChannel(), std::nullopt);
  EXPECT_TRUE(c->DebugEnabled());
  EXPECT_EQ(c->InitTimeoutMs(), 5000);
  EXPECT_EQ(c->ConfigTimeoutMs(), 35000);
  EXPECT_EQ(c->BiddingTimeoutMs(), 0);
  EXPECT_EQ(c->WaterfallTimeoutMs(), 0);
  EXPECT_EQ(c->AdNetworkTimeoutMs(), 0);
  EXPECT_EQ(c->TapClientId(), std::nullopt);
  EXPECT_TRUE(c->ShakeEnabled());
  EXPECT_EQ(c->CustomConfigJson(), std::nullopt);
  EXPECT_EQ(c->DataJson(), std::nullopt);
  EXPECT_TRUE(c->AllowIDFAAccess());
  EXPECT_EQ(c->ATags(), std::nullopt);
  EXPECT_EQ(Internal::LegacyAppId(*c), std::nullopt);
  // A null sub-channel prints as nothing, while a null TapClientId prints as <null>. The timeouts
  // and the media key are left out of the text.
  EXPECT_EQ(c->ToString(),
            "TalvorenAdConfig(MediaId=0, MediaName=Ostrel Talvoren Demo, GameChannel=default, SubChannel=, "
            "DebugEnabled=True, TapClientId=<null>, ShakeEnabled=True)");
}

// The setters change the builder itself, and each Build takes a snapshot. Setting the id to 42
// leaves the first configuration at -5, and the second still carries the name, key and debug flag
// set before the first build.
TEST(TalvorenAdConfig, SettersChainAndBuildsDoNotFollowTheBuilder) {
  Builder b;
  // A null name replaces the default name and stays null, unlike a null game channel, which falls
  // back to "default".
  auto first = b.WithMediaId(-5).WithMediaName(std::nullopt).WithMediaKey("secret-key").EnableDebug(false).Build();
  auto second = b.WithMediaId(42).Build();
  EXPECT_EQ(first->MediaId(), -5);
  EXPECT_EQ(second->MediaId(), 42);
  for (auto& c : {first, second}) {
    EXPECT_EQ(c->MediaName(), std::nullopt);
    EXPECT_EQ(c->MediaKey(), "secret-key");
    EXPECT_FALSE(c->DebugEnabled());
    EXPECT_EQ(c->ToString().find("secret"), std::string::npos);
  }
  EXPECT_EQ(first->ToString(),
            "TalvorenAdConfig(MediaId=-5, MediaName=, GameChannel=default, SubChannel=, DebugEnabled=False, "
            "TapClientId=<null>, ShakeEnabled=True)");
  // Null and empty both fall back to "default", so a built configuration has a usable channel
  // either way.
  struct Case {
    NullableText channel;
    std::string built;
  } channels[] = {{std::nullopt, "default"}, {"", "default"}, {"taptap", "taptap"}};
  for (auto& c : channels) EXPECT_EQ(Builder().WithGameChannel(c.channel).Build()->GameChannel(), c.built);
}

TEST(TalvorenAdConfig, MapsEveryFieldToThePlatformOptions) {
  auto c = Builder().WithMediaId(42).WithMediaName("Game").WithMediaKey("k").WithGameChannel("taptap").Build();
  // The mapping is one to one except for the renamed debug flag and the app id, which is null here
  // because there is no legacy id.
  auto o = Internal::ToPlatformOptions(*c);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->AppId, std::nullopt);  // from the legacy app id
  EXPECT_EQ(o->MediaId, 42);
  EXPECT_EQ(o->Channel, "taptap");
  EXPECT_EQ(o->SubChannel, std::nullopt);
  EXPECT_TRUE(o->EnableLog);  // from DebugEnabled
  EXPECT_EQ(o->InitTimeoutMs, 5000);
  EXPECT_EQ(o->ConfigTimeoutMs, 35000);
  EXPECT_EQ(o->BiddingTimeoutMs + o->WaterfallTimeoutMs + o->AdNetworkTimeoutMs, 0);
  EXPECT_EQ(o->MediaName, "Game");
  EXPECT_EQ(o->MediaKey, "k");
  EXPECT_EQ(o->TapClientId, std::nullopt);
  EXPECT_TRUE(o->ShakeEnabled);
  EXPECT_TRUE(o->AllowIDFAAccess);
  EXPECT_EQ(o->CustomConfigJson, std::nullopt);
  EXPECT_EQ(o->DataJson, std::nullopt);
  EXPECT_EQ(o->ATags, std::nullopt);
  EXPECT_NE(Internal::ToPlatformOptions(*c), o);  // a fresh record each time
}

TEST(TalvorenPlatformInitOptions, AppIdTextAndMaskedTextForm) {
  // A positive media id wins over the app id, so 42 with "app" gives "42". With 0 the app id is
  // used, and -5 with no app id gives an empty text, not "-5". The last id is 2^53 + 1, which a
  // double cannot hold, so a conversion through floating point would change its last digit.
  struct Case {
    int64_t mediaId;
    NullableText appId;
    std::string text;
  } ids[] = {{42, "app", "42"},
             {0, "app", "app"},
             {-5, std::nullopt, ""},
             {0, "", ""},
             {9007199254740993, {}, "9007199254740993"}};
  for (auto& c : ids) {
    TalvorenPlatformInitOptions o;
    o.MediaId = c.mediaId;
    o.AppId = c.appId;
    EXPECT_EQ(o.GetAppIdString(), c.text) << c.mediaId;
  }
  TalvorenPlatformInitOptions o;
  // A record made directly starts with its flags off, while one mapped from a default
  // configuration has logging and shake turned on.
  EXPECT_EQ(o.ToString(),
            "TalvorenPlatformInitOptions(MediaId=0, AppId=, Channel=, SubChannel=, EnableLog=False, MediaName=, "
            "MediaKey=<null>, TapClientId=<null>, ShakeEnabled=False, AllowIDFAAccess=False, ATags=<null>)");
  // An empty key prints like a missing one. A real key prints as three stars whatever its length,
  // so not even that shows.
  struct Key {
    NullableText key;
    const char* shown;
  } keys[] = {{std::nullopt, "MediaKey=<null>"}, {"", "MediaKey=<null>"}, {"s3cr3t", "MediaKey=***"}};
  for (auto& k : keys) {
    o.MediaKey = k.key;
    o.TapClientId = "tap";
    o.ATags = "t";
    auto text = o.ToString();
    EXPECT_NE(text.find(k.shown), std::string::npos) << text;
    EXPECT_EQ(text.find("s3cr3t"), std::string::npos) << text;
    // The closing bracket in the searched text pins ATags as the last field.
    EXPECT_NE(text.find("TapClientId=tap, ShakeEnabled=False, AllowIDFAAccess=False, ATags=t)"), std::string::npos);
  }
}

TEST(TalvorenAdManager, HoldsTheLastAppliedConfigurationAcrossThreads) {
  auto a = Builder().WithMediaId(1).Build();
  auto b = Builder().WithMediaId(2).Build();
  Internal::ApplyConfig(a);
  // The pointers are compared, so the manager must hand back the very object that was applied and
  // not a copy.
  EXPECT_EQ(Internal::CurrentConfig(), a);
  // The join orders the other thread's write before the read that follows.
  std::thread([&] { Internal::ApplyConfig(b); }).join();
  EXPECT_EQ(Internal::CurrentConfig(), b);
  // The configuration is held outside the test's own objects, so it is cleared to keep it from
  // reaching later tests.
  Internal::ClearConfig();
  EXPECT_EQ(Internal::CurrentConfig(), nullptr);
}

}  // namespace
