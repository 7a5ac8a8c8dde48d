#include "components/scroll_view_kinds.h"

#include "platform/ui/scroll_rect.h"

namespace App {

bool HasEngineScrollRect(const platform::engine::GameObject& go) {
  return go.GetComponent<platform::ui::ScrollRect>() != nullptr;
}

// MyScrollRect is not built yet; its test joins here when it is.
bool HasMyScrollRect(const platform::engine::GameObject&) { return false; }

bool CarriesScrollView(const platform::engine::GameObject& go) {
  return HasEngineScrollRect(go) || HasMyScrollRect(go);
}

}  // namespace App
