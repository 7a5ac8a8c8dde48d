#include "platform/java/native_results_sim.h"

#include "platform/engine/sync_context.h"
#include "platform/java/sim_section.h"

namespace platform::java {

NativeResultsSettings NativeResultsSettings::FromSection(const SimValue* section) {
  NativeResultsSettings s;
  if (!section) return s;
  SectionReader r(*section, "nativeResults", {"object", "results"});
  s.object = r.Text("object", s.object);
  if (s.object.empty()) r.Fail("object", "must not be empty");
  if (const auto* list = r.Find("results")) {
    const auto& items = list->AsArray(r.Name("results"));
    for (size_t i = 0; i < items.size(); ++i) {
      SectionReader e(items[i], "nativeResults.results[" + std::to_string(i) + "]", {"at", "method", "text"});
      Result res;
      res.at = e.Seconds("at", 0);
      // Engine messages carry one text, so only the one-text entry points.
      res.method = e.Choice(
          "method",
          {"AliAuth", "WxLogin", "WxShare", "Wxpay", "WxMini", "MobSubPolicy", "MobVerifyPageCall", "MobOtherWay"}, "");
      if (res.method.empty()) e.Fail("method", "is missing");
      res.text = e.Text("text", "");
      s.results.push_back(std::move(res));
    }
  }
  return s;
}

std::unique_ptr<engine::LibraryThread> StartNativeResults(const NativeResultsSettings& settings) {
  auto thread = std::make_unique<engine::LibraryThread>("native results");
  const double now = engine::detail::LibraryClock();
  for (const auto& r : settings.results)
    thread->Post(r.at - now, [object = settings.object, r] { engine::EngineMessages::Send(object, r.method, r.text); });
  return thread;
}

}  // namespace platform::java
