#pragma once
// The UI text: a graphic that lays its text out horizontally and builds one
// glyph quad per visible character (docs/ui-text.md gives the layout rules),
// keeping the layout's lines for effects that move glyphs afterwards.
// Characters are counted in UTF-16 code units, as the engine's strings are.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/ui_behaviour.h"

namespace platform::ui {

struct UILineInfo {
  int startCharIdx = 0;  // first character of the line in the text
  float height = 0;
  float topY = 0;
};

struct TextGenerator {
  std::vector<UILineInfo> lines;
  int characterCountVisible = 0;
};

class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void set_text(std::string t);
  int fontSize() const { return font_size_; }
  void set_fontSize(int s);
  float lineSpacing() const { return line_spacing_; }
  void set_lineSpacing(float s);
  bool supportRichText() const { return rich_text_; }
  void set_supportRichText(bool on);

  // The layout of the last mesh rebuild.
  const TextGenerator& cachedTextGenerator() const { return layout_; }

  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  std::string text_;
  int font_size_ = 14;
  float line_spacing_ = 1;
  bool rich_text_ = true;
  TextGenerator layout_;
};

// Base of components that change their graphic's mesh after it was built;
// switching one on or off rebuilds the graphic.
class BaseMeshEffect : public UIBehaviour, public IMeshModifier {
 public:
  std::shared_ptr<Graphic> graphic() const;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform::ui
