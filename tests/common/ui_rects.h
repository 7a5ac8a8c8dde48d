#pragma once
// UI rectangles placed in pixels, for tests of the UI and of what builds on
// it: a child of `parent` covering (x, y, w, h) from the parent's bottom-left
// corner. Under a root canvas these are screen pixels; later siblings are in
// front.
#include <memory>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace ui_rects {

inline std::shared_ptr<platform::ui::RectTransform> Rt(const std::shared_ptr<platform::engine::GameObject>& go) {
  return std::dynamic_pointer_cast<platform::ui::RectTransform>(go->transform());
}

inline std::shared_ptr<platform::engine::GameObject> MakeRect(
    const std::string& name, const std::shared_ptr<platform::engine::GameObject>& parent, float x, float y, float w,
    float h) {
  auto go = platform::engine::GameObject::CreateWith<platform::ui::RectTransform>(name);
  go->transform()->SetParent(parent->transform(), false);
  auto rt = Rt(go);
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({0, 0});
  rt->set_pivot({0, 0});
  rt->set_sizeDelta({w, h});
  rt->set_anchoredPosition({x, y});
  return go;
}

// A rectangle with an image, so raycasts hit it.
inline std::shared_ptr<platform::engine::GameObject> MakeImage(
    const std::string& name, const std::shared_ptr<platform::engine::GameObject>& parent, float x, float y, float w,
    float h) {
  auto go = MakeRect(name, parent, x, y, w, h);
  go->AddComponent<platform::ui::Image>();
  return go;
}

}  // namespace ui_rects
