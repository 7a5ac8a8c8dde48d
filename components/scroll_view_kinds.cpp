/*
 * Tells whether a game object carries the engine's ScrollRect or the app's MyScrollRect, by a
 * component lookup in which a null result means no.
 */
#include "components/scroll_view_kinds.h"

#include "components/my_scroll_rect.h"
#include "platform/ui/scroll_rect.h"

namespace App {

bool HasEngineScrollRect(const platform::engine::GameObject& go) {
  return go.GetComponent<platform::ui::ScrollRect>() != nullptr;
}

bool HasMyScrollRect(const platform::engine::GameObject& go) { return go.GetComponent<MyScrollRect>() != nullptr; }

bool CarriesScrollView(const platform::engine::GameObject& go) {
  return HasEngineScrollRect(go) || HasMyScrollRect(go);
}

}  // namespace App
