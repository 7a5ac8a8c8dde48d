#include "services/wrapper.h"

#include "services/ad_tap_tap.h"
#include "services/c_tap_tap.h"
#include "services/oaidozv.h"

namespace Korvane::SDK {
namespace {

// Made on the first Init and handed to the OAID service by every Init. It
// may run on the OAID library's thread; the ad service moves its start-up
// to the main thread itself.
const OAIDozv::Callback& WaitingAction() {
  static const auto* action = new OAIDozv::Callback([] { AdTapTap::Instance()->Init(); });
  return *action;
}

}  // namespace

void Wrapper::Init() {
  CTapTap::Instance()->Init();
  OAIDozv::Init(WaitingAction());
}

void Wrapper::CheckWord(const std::optional<std::string>& word, WordCallback func) {
  if (func) func(true, word);
}

void Wrapper::ReportCharge(const std::optional<std::string>& args) { CTapTap::Instance()->ReportCharge(args); }

void Wrapper::ReportEvent(const std::optional<std::string>& name, const std::optional<std::string>& properties) {
  CTapTap::Instance()->ReportEvent(name, properties);
}

}  // namespace Korvane::SDK
