// The vertical text's mark-up stripping on arbitrary text, then the column
// layout over a text built from the same bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "components/ui_virtical_text.h"
#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace engine = platform::engine;
  namespace ui = platform::ui;
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string stripped = UIVirticalText::GetStringNoHtml(text);
  if (stripped.size() > text.size() + 1) __builtin_trap();  // stripping never grows a text by more than a space
  // One object for every input: building it costs more than the layout.
  static struct Target {
    std::shared_ptr<ui::Text> text;
    std::shared_ptr<UIVirticalText> effect;
  } target = [] {
    auto go = engine::GameObject::CreateWith<ui::RectTransform>("t");
    auto rt = std::dynamic_pointer_cast<ui::RectTransform>(go->transform());
    rt->set_pivot({0.5f, 0.5f});
    rt->set_sizeDelta({100, 100});
    auto t = go->AddComponent<ui::Text>();
    t->set_fontSize(20);
    return Target{t, go->AddComponent<UIVirticalText>()};
  }();
  target.text->set_text(text);
  ui::VertexHelper vh;
  target.text->OnPopulateMesh(vh);
  target.effect->ModifyMesh(vh);
  return 0;
}
