// UIVirticalText: the mark-up stripping and the column layout with concrete
// glyph centres (font size 25 in a 100 x 200 rectangle pivoted at its
// centre: columns at x = 38, 13, -12..., rows at y = 88, 63, 38...).
#include "components/ui_virtical_text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/destroy.h"
#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

namespace engine = platform::engine;
namespace ui = platform::ui;

TEST(UIVirticalTextStrip, RemovesTagsEntitiesSpacesAndBars) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"<color=#ff0000>Hi</color> &amp; you", "Hiyou"},
      {"A B\tC\nD", "ABCD"},
      {"a|b", "ab"},
      {"x > y", "x>y"},
      {"a<b c", "a"},  // a lone left angle bracket takes the word after it
      {"&nbsp;x&lt;&#60;&#12345;&copy;", "x"},
      {"<script type=x>alert(1)</script>ok", "ok"},
      {"<!-- note\nrest", "rest"},
      {"<b>粗体</b>\n第二　行", "粗体第二行"},
      {"<SIZE=40>Big</Size>", "Big"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(UIVirticalText::GetStringNoHtml(in), out) << in;
}

class VerticalLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    go = engine::GameObject::CreateWith<ui::RectTransform>("caption");
    auto rt = std::dynamic_pointer_cast<ui::RectTransform>(go->transform());
    rt->set_pivot({0.5f, 0.5f});
    rt->set_sizeDelta({100, 200});
    text = go->AddComponent<ui::Text>();
    text->set_fontSize(25);
    effect = go->AddComponent<UIVirticalText>();
  }
  void TearDown() override { engine::DestroyImmediate(go); }

  // Glyph centres after the text built its mesh and the effect ran.
  std::vector<std::pair<float, float>> Layout(const std::string& s) {
    text->set_text(s);
    vh.Clear();
    text->OnPopulateMesh(vh);
    effect->ModifyMesh(vh);
    return Centres();
  }
  std::vector<std::pair<float, float>> Centres() {
    std::vector<std::pair<float, float>> out;
    for (int q = 0; 4 * q + 3 < vh.currentVertCount(); ++q) {
      ui::UIVertex a, c;
      vh.PopulateUIVertex(a, 4 * q);
      vh.PopulateUIVertex(c, 4 * q + 2);
      out.emplace_back((a.position.x + c.position.x) / 2, (a.position.y + c.position.y) / 2);
    }
    return out;
  }

  std::shared_ptr<engine::GameObject> go;
  std::shared_ptr<ui::Text> text;
  std::shared_ptr<UIVirticalText> effect;
  ui::VertexHelper vh;
};

using Points = std::vector<std::pair<float, float>>;

TEST_F(VerticalLayoutTest, ColumnsRightToLeftRowsTopToBottom) {
  struct Case {
    const char* text;
    Points centres;
  };
  const Case cases[] = {
      {"AB\nCD", {{38, 88}, {38, 63}, {13, 88}, {13, 63}}},
      {"A B", {{38, 88}, {38, 63}}},                                   // a space gets no row
      {"<color=#f00>Hi</color>", {{38, 88}, {38, 63}}},                // tags make no glyph
      {"<size=50>大</size>字", {{38, 88}, {38, 63}}},                   // centred whatever the size
      {"一二三四五六", {{38, 88}, {38, 63}, {38, 38}, {38, 13}, {13, 88}, {13, 63}}},  // wrapped line
      {"ab\ncde", {{38, 88}, {38, 63}, {13, 88}, {13, 63}, {13, 38}}},  // third of line two: (13, 38)
  };
  for (const auto& c : cases) EXPECT_EQ(Layout(c.text), c.centres) << c.text;
  EXPECT_FLOAT_EQ(effect->lineSpacing, 25);
  EXPECT_FLOAT_EQ(effect->textSpacing, 25);
  EXPECT_FLOAT_EQ(effect->xOffset, 38);
  EXPECT_FLOAT_EQ(effect->yOffset, 88);
}

TEST_F(VerticalLayoutTest, StrippedCharactersShiftLaterGlyphsBack) {
  // The bar shows a glyph but is stripped: "b" moves the bar's quad, "c"
  // moves b's, and c's own quad stays where the layout put it.
  text->set_text("a|bc");
  text->OnPopulateMesh(vh);
  Points before = Centres();
  effect->ModifyMesh(vh);
  Points after = Centres();
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after[0], (std::pair<float, float>{38, 88}));
  EXPECT_EQ(after[1], (std::pair<float, float>{38, 63}));
  EXPECT_EQ(after[2], (std::pair<float, float>{38, 38}));
  EXPECT_EQ(after[3], before[3]);
}

TEST_F(VerticalLayoutTest, SpacingPivotAndWhatLeavesTheMeshAlone) {
  effect->spacing = 2;
  EXPECT_EQ(Layout("AB"), (Points{{38, 88}, {38, 38}}));
  effect->spacing = 1;
  // Another pivot moves the layout's quads, not the grid.
  std::dynamic_pointer_cast<ui::RectTransform>(go->transform())->set_pivot({0, 1});
  EXPECT_EQ(Layout("AB"), (Points{{38, 88}, {38, 63}}));
  // Empty text, a disabled effect, a mesh with fewer quads than the text.
  EXPECT_TRUE(Layout("").empty());
  text->set_text("AB");
  vh.Clear();
  text->OnPopulateMesh(vh);
  Points laid = Centres();
  effect->set_enabled(false);
  effect->ModifyMesh(vh);
  EXPECT_EQ(Centres(), laid);
  effect->set_enabled(true);
  ui::VertexHelper empty;
  effect->ModifyMesh(empty);
  EXPECT_EQ(empty.currentVertCount(), 0);
}

TEST_F(VerticalLayoutTest, LineBreakPatternFollowsItsSettingBetweenMeshes) {
  const Points column{{38, 88}, {38, 63}, {38, 38}};
  EXPECT_EQ(Layout("ABC"), column);
  // A character matching the pattern ends its column: B and C stay unplaced.
  effect->strRegex = "B";
  Points cut = Layout("ABC");
  ASSERT_EQ(cut.size(), 3u);
  EXPECT_EQ(cut[0], column[0]);
  EXPECT_NE(cut[1], column[1]);
  effect->strRegex = "(\n)";
  EXPECT_EQ(Layout("ABC"), column);
  effect->strRegex = "(";
  EXPECT_THROW(Layout("ABC"), std::logic_error);
  effect->strRegex = "(\n)";
  EXPECT_EQ(Layout("ABC"), column);
}

}  // namespace
