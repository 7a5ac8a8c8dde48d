// Shared records of the ad runtime: errors and their text form, start-up
// results, ad handles and reward records.
#include <gtest/gtest.h>

#include <set>

#include "mediation/internal.h"

namespace {

using namespace Talvoren::Mediation;

TEST(TalvorenError, SubstitutesMissingCodeAndMessageAndWritesItsTextForm) {
  struct Case {
    NullableText code, message, adapter, network;
    std::string codeOut, text;
  } cases[] = {
      {"invalid_config", "TalvorenAdConfig cannot be null", std::nullopt, std::nullopt, "invalid_config",
       "TalvorenError(Code=invalid_config, Message=TalvorenAdConfig cannot be null, Adapter=, Network=)"},
      {"", std::nullopt, std::nullopt, std::nullopt, "unknown",
       "TalvorenError(Code=unknown, Message=, Adapter=, Network=)"},
      {std::nullopt, "m", "adx", "net", "unknown", "TalvorenError(Code=unknown, Message=m, Adapter=adx, Network=net)"},
  };
  for (auto& c : cases) {
    TalvorenError e(c.code, c.message, c.adapter, c.network);
    EXPECT_EQ(e.Code(), c.codeOut);
    EXPECT_EQ(e.Message(), c.message.value_or(""));
    EXPECT_EQ(e.Adapter(), c.adapter);
    EXPECT_EQ(e.Network(), c.network);
    EXPECT_EQ(e.ToString(), c.text);
  }
}

TEST(TalvorenInitResult, FactoriesAndTheTypeNameAsText) {
  auto ok = TalvorenInitResult::Ok();
  EXPECT_TRUE(ok->Success());
  EXPECT_EQ(ok->Message(), std::nullopt);
  EXPECT_EQ(TalvorenInitResult::Ok("android_bridge")->Message(), "android_bridge");
  auto already = TalvorenInitResult::AlreadyInitialized();
  EXPECT_TRUE(already->Success());
  EXPECT_EQ(already->Message(), "already_initialized");
  EXPECT_EQ(already->ToString(), "Talvoren.Mediation.TalvorenInitResult");
}

TEST(TalvorenPlatformAdHandle, KeepsTheLibrarysIdOrMakesAFreshOne) {
  EXPECT_EQ(Internal::HandleFromNative("ad-7")->DebugId(), "ad-7");
  EXPECT_EQ(Internal::MakeHandle("")->DebugId(), "");
  EXPECT_EQ(Internal::MakeHandle("x")->ToString(), "TalvorenPlatformAdHandle(DebugId=x)");
  try {
    Internal::MakeHandle(std::nullopt);
    FAIL() << "a null id was taken";
  } catch (const ArgumentNullError& e) {
    EXPECT_EQ(e.paramName(), "debugId");
  }
  std::set<std::string> ids;
  for (NullableText in : {NullableText(), NullableText(""), NullableText(), NullableText("")}) {
    auto id = Internal::HandleFromNative(in)->DebugId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(id[12], '4') << id;  // a random GUID's version and variant digits
    EXPECT_NE(std::string("89ab").find(id[16]), std::string::npos) << id;
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 4u);
}

TEST(TalvorenRewardVerificationEventArgs, NoneTextsBecomeEmpty) {
  auto r = Internal::MakeRewardArgs(true, 10, std::nullopt, 3, std::nullopt);
  EXPECT_TRUE(r->IsVerified());
  EXPECT_EQ(r->RewardAmount(), 10);
  EXPECT_EQ(r->RewardName(), "");
  EXPECT_EQ(r->Code(), 3);
  EXPECT_EQ(r->Message(), "");
}

}  // namespace
