#pragma once
// A mesh effect that sets the UI text on its object in vertical columns:
// each laid-out line becomes a column, columns run right to left and the
// characters of a column top to bottom, each glyph centred on a grid point.
// Mark-up, entities and white space get no place; their quads stay put.
#include <string>

#include "platform/ui/text.h"
#include "platform/ui/vertex_helper.h"

class UIVirticalText : public platform::ui::BaseMeshEffect {
 public:
  float spacing = 1;

  void ModifyMesh(platform::ui::VertexHelper& vh) override;

  // The text without tags, comments, entities, white space and vertical
  // bars (entities are removed, not decoded).
  static std::string GetStringNoHtml(const std::string& strHtml);

  float lineSpacing = 1;
  float textSpacing = 1;
  float xOffset = 0;
  float yOffset = 0;
  std::string strRegex = "(\n)";

 private:
  void modifyText(platform::ui::VertexHelper& vh, int i, int charYPos, int charXPos);
};
