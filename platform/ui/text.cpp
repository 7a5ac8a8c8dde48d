/*
 * Turns UTF-8 text into glyph quads in a single pass that also records where each line starts, so
 * mesh and cached layout describe the same rebuild. The setters store their value and mark the
 * vertices dirty, leaving the layout itself to OnPopulateMesh. Mesh effects put the same mark on
 * the graphic of their own object.
 */
#include "platform/ui/text.h"

#include <utf8.h>

#include <algorithm>
#include <cctype>

#include "platform/engine/ascii.h"
#include "platform/engine/game_object.h"

namespace platform::ui {

void Text::set_text(std::string t) {
  if (t == text_) return;
  text_ = std::move(t);
  SetVerticesDirty();
}
void Text::set_fontSize(int s) {
  font_size_ = std::clamp(s, 0, 1000);
  SetVerticesDirty();
}
void Text::set_lineSpacing(float s) {
  line_spacing_ = s;
  SetVerticesDirty();
}
void Text::set_supportRichText(bool on) {
  rich_text_ = on;
  SetVerticesDirty();
}

namespace {

// Rich-text tags the layout knows: they make no glyph. <size=N> sets the
// glyph size until its closing tag.
bool ReadTag(const std::u16string& s, size_t i, size_t& end, int& sizeOpen, bool& sizeClose) {
  // Returns true only for a complete, known tag, and sets end just past its '>'. On false the
  // caller draws the '<' as an ordinary character. "<SIZE=20>" is lowercased first and gives
  // sizeOpen 20.
  if (s[i] != u'<') return false;
  size_t close = s.find(u'>', i);
  if (close == std::u16string::npos) return false;
  std::string tag;
  for (size_t k = i + 1; k < close; ++k) {
    if (s[k] > 0x7f) return false;
    tag.push_back(engine::AsciiLower(char(s[k])));
  }
  static const char* const plain[] = {"b", "/b", "i", "/i", "/color", "/size", "/material", "/quad"};
  sizeOpen = 0;
  sizeClose = tag == "/size";
  bool known = std::find(std::begin(plain), std::end(plain), tag) != std::end(plain);
  if (!known && (tag.rfind("color=", 0) == 0 || tag.rfind("material=", 0) == 0)) known = tag.size() > 6;
  if (!known && tag.rfind("size=", 0) == 0) {
    int n = 0;
    // Stopping once n reaches 100000 keeps it at 999999 or less, so a long run of digits cannot
    // overflow the int.
    for (size_t k = 5; k < tag.size() && n < 100000; ++k) {
      if (!std::isdigit(static_cast<unsigned char>(tag[k]))) return false;
      n = n * 10 + (tag[k] - '0');
    }
    if (tag.size() == 5) return false;
    sizeOpen = std::max(n, 0);
    known = true;
  }
  if (!known) return false;
  end = close + 1;
  return true;
}

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x3000 || c == 0xa0; }

}  // namespace

void Text::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  layout_ = {};
  std::u16string s;
  try {
    utf8::utf8to16(text_.begin(), text_.end(), std::back_inserter(s));
  } catch (const utf8::exception&) {
    // Invalid UTF-8 throws midway; dropping the part already converted means no glyphs rather than
    // a cut-off text.
    s.clear();
  }
  auto rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect{};
  layout_.characterCountVisible = int(s.size());
  const float base = float(font_size_);
  const float lineHeight = base * line_spacing_;
  float penX = r.xMin();
  float top = r.yMax();
  std::vector<int> sizes;  // open <size> tags
  // The first line sits at the top edge and later ones step down by lineHeight: with font size 14,
  // spacing 1 and yMax 100, tops are 100, 86, 72. A size tag does not alter this step.
  auto newLine = [&](int start) {
    if (!layout_.lines.empty()) top -= lineHeight;
    layout_.lines.push_back({start, lineHeight, top});
    penX = r.xMin();
  };
  // Added before the loop, so even empty text has one line.
  newLine(0);
  for (size_t i = 0; i < s.size();) {
    char16_t c = s[i];
    size_t end;
    int sizeOpen;
    bool sizeClose;
    if (rich_text_ && ReadTag(s, i, end, sizeOpen, sizeClose)) {
      if (sizeOpen) sizes.push_back(sizeOpen);
      if (sizeClose && !sizes.empty()) sizes.pop_back();
      // Tags are skipped but still counted, so startCharIdx indexes the text with its markup.
      i = end;
      continue;
    }
    if (c == u'\n') {
      newLine(int(i + 1));
      ++i;
      continue;
    }
    float size = sizes.empty() ? base : float(sizes.back());
    // ASCII takes half the glyph size and the rest all of it: at size 14, 'a' advances 7 and a CJK
    // character 14.
    float advance = c < 0x80 ? size * 0.5f : size;
    // Wraps by character when the line is full (a line keeps at least one).
    if (penX + advance > r.xMax() && penX > r.xMin()) newLine(int(i));
    // Spaces move the pen without a quad, so quad numbers and character indices drift apart.
    if (!IsSpace(c)) {
      engine::Vector3 bl{penX, top - size, 0}, tr{penX + advance, top, 0};
      std::array<UIVertex, 4> q;
      q[0].position = bl;
      q[1].position = {bl.x, tr.y, 0};
      q[2].position = tr;
      q[3].position = {tr.x, bl.y, 0};
      q[0].uv0 = {0, 0};
      q[1].uv0 = {0, 1};
      q[2].uv0 = {1, 1};
      q[3].uv0 = {1, 0};
      for (auto& v : q) v.color = color();
      vh.AddUIVertexQuad(q);
    }
    penX += advance;
    ++i;
  }
}

std::shared_ptr<Graphic> BaseMeshEffect::graphic() const {
  auto go = gameObject();
  return go ? go->GetComponent<Graphic>() : nullptr;
}

void BaseMeshEffect::OnEnable() {
  if (auto g = graphic()) g->SetVerticesDirty();
}
void BaseMeshEffect::OnDisable() {
  if (auto g = graphic()) g->SetVerticesDirty();
}

}  // namespace platform::ui
