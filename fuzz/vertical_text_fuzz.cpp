// The vertical text's mark-up stripping on arbitrary text, then the column
// layout over a text built from the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "components/ui_virtical_text.h"
#include "platform/engine/destroy.h"
#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace engine = platform::engine;
  namespace ui = platform::ui;
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string stripped = UIVirticalText::GetStringNoHtml(text);
  if (stripped.size() > text.size() + 1) __builtin_trap();  // stripping never grows a text by more than a space
  auto go = engine::GameObject::CreateWith<ui::RectTransform>("t");
  auto rt = std::dynamic_pointer_cast<ui::RectTransform>(go->transform());
  rt->set_pivot({0.5f, 0.5f});
  rt->set_sizeDelta({100, 100});
  auto t = go->AddComponent<ui::Text>();
  t->set_fontSize(20);
  t->set_text(text);
  auto effect = go->AddComponent<UIVirticalText>();
  ui::VertexHelper vh;
  t->OnPopulateMesh(vh);
  effect->ModifyMesh(vh);
  engine::DestroyImmediate(go);
  return 0;
}
