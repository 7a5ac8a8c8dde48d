#include "services/wrapper.h"

#include "services/c_tap_tap.h"

namespace Korvane::SDK {

void Wrapper::CheckWord(const std::optional<std::string>& word, WordCallback func) {
  if (func) func(true, word);
}

void Wrapper::ReportCharge(const std::optional<std::string>& args) { CTapTap::Instance()->ReportCharge(args); }

void Wrapper::ReportEvent(const std::optional<std::string>& name, const std::optional<std::string>& properties) {
  CTapTap::Instance()->ReportEvent(name, properties);
}

}  // namespace Korvane::SDK
