/*
 * Moves the glyph quads of a UI text into vertical columns. ModifyMesh takes the laid-out lines
 * from the text's generator, compares the full text with the copy that GetStringNoHtml strips, and
 * calls modifyText for the characters that agree. Before that it stores the spacings and offsets
 * in the public fields modifyText reads, so values set there from outside are overwritten. Pattern
 * wraps the PCRE2 calls, and its compiled patterns are kept between calls.
 */
#include "components/ui_virtical_text.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#include <utf8.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"

namespace {

using platform::ui::UIVertex;
using platform::ui::VertexHelper;

// A compiled pattern with Unicode-aware classes, case-insensitive.
class Pattern {
 public:
  // Case is ignored only if `extra` holds PCRE2_CASELESS: StripPatterns passes it,
  // LineBreakPattern passes 0. PCRE2_MATCH_INVALID_UTF lets malformed UTF-8 be searched instead of
  // failing the match.
  Pattern(const char* pattern, uint32_t extra) {
    int err;
    PCRE2_SIZE off;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
                          PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF | extra, &err, &off, nullptr);
    if (!code_) throw std::logic_error(std::string("bad pattern ") + pattern);
  }
  ~Pattern() { pcre2_code_free(code_); }
  Pattern(const Pattern&) = delete;
  Pattern& operator=(const Pattern&) = delete;

  // Every match replaced by nothing.
  std::string RemoveAll(const std::string& s) const {
    // One byte more than the input, since PCRE2 also writes a closing zero; outLen goes in as the
    // capacity and comes back as the length without that zero.
    std::vector<char> out(s.size() + 1);
    PCRE2_SIZE outLen = out.size();
    int rc = pcre2_substitute(code_, reinterpret_cast<PCRE2_SPTR>(s.data()), s.size(), 0,
                              PCRE2_SUBSTITUTE_GLOBAL, nullptr, nullptr, reinterpret_cast<PCRE2_SPTR>(""), 0,
                              reinterpret_cast<PCRE2_UCHAR*>(out.data()), &outLen);
    if (rc < 0) return s;  // removal only shrinks; a failure leaves the text
    return std::string(out.data(), outLen);
  }
  // Not to be shared between threads: the match data is reused.
  bool Matches(const std::string& s) const {
    if (!match_) match_.reset(pcre2_match_data_create_from_pattern(code_, nullptr));
    if (!match_) throw std::bad_alloc();
    int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(s.data()), s.size(), 0, 0, match_.get(), nullptr);
    // Any negative code, an error as well as a plain miss, counts as no match.
    return rc >= 0;
  }

 private:
  struct MatchFree {
    void operator()(pcre2_match_data* md) const { pcre2_match_data_free(md); }
  };
  pcre2_code* code_;
  mutable std::unique_ptr<pcre2_match_data, MatchFree> match_;
};

// The line-break pattern of the last mesh built on this thread: compiling it
// for every mesh costs far more than the layout.
const Pattern& LineBreakPattern(const std::string& source) {
  thread_local std::string compiledFrom;
  thread_local std::unique_ptr<Pattern> compiled;
  if (!compiled || compiledFrom != source) {
    // Dropped before compiling, with the source recorded only afterwards, so a pattern that throws
    // leaves the cache empty and the next call compiles again.
    compiled.reset();
    compiled = std::make_unique<Pattern>(source.c_str(), 0);
    compiledFrom = source;
  }
  return *compiled;
}

const std::vector<std::unique_ptr<Pattern>>& StripPatterns() {
  static const auto* list = [] {
    static const char* const src[] = {
        R"(<script[^>]*?>.*?</script>)",
        "<!--.*\n(-->)?",
        R"(<(\/\s*)?(.|\n)*?(\/\s*)?>)",
        R"(<(\w|\s|"|'| |=|\\|\.|\/|#)*)",
        R"(([\r\n|\s])*)",
        "&(quot|#34);",
        "&(amp|#38);",
        "&(lt|#60);",
        "&(gt|#62);",
        "&(nbsp|#160);",
        "&(iexcl|#161);",
        "&(cent|#162);",
        "&(pound|#163);",
        "&(copy|#169);",
        R"(&#(\d+);)",
    };
    auto* v = new std::vector<std::unique_ptr<Pattern>>();
    for (const char* p : src) v->push_back(std::make_unique<Pattern>(p, PCRE2_CASELESS));
    return v;
  }();
  return *list;
}

std::u16string ToU16(const std::string& s) {
  std::u16string out;
  try {
    utf8::utf8to16(s.begin(), s.end(), std::back_inserter(out));
  } catch (const utf8::exception&) {
    // Malformed UTF-8 gives an empty string, never half a text; for the full text that makes
    // textLen 0 in ModifyMesh, so no glyph moves.
    out.clear();
  }
  return out;
}

}  // namespace

std::string UIVirticalText::GetStringNoHtml(const std::string& strHtml) {
  if (strHtml.empty()) return strHtml;
  std::string s;
  s.reserve(strHtml.size());
  for (size_t i = 0; i < strHtml.size();) {
    // The space put in here is taken out again by the white-space pattern below, so the entity
    // between "a" and "b" leaves "ab".
    if (strHtml.compare(i, 6, "&nbsp;") == 0) {
      s.push_back(' ');
      i += 6;
    } else {
      s.push_back(strHtml[i++]);
    }
  }
  for (const auto& p : StripPatterns()) s = p->RemoveAll(s);
  return s;
}

void UIVirticalText::ModifyMesh(VertexHelper& vh) {
  if (!IsActive()) return;
  auto go = gameObject();
  auto text = go ? go->GetComponent<platform::ui::Text>() : nullptr;
  if (!text) return;
  const std::u16string full = ToU16(text->text());
  const std::u16string stripped = ToU16(GetStringNoHtml(text->text()));
  const int fontSize = text->fontSize();
  lineSpacing = text->lineSpacing() * float(fontSize);
  textSpacing = spacing * float(fontSize);
  // Integer division: a font size of 25 gives 12, not 12.5.
  const int half = fontSize / 2;
  auto rt = text->rectTransform();
  platform::engine::Vector2 size = rt ? rt->sizeDelta() : platform::engine::Vector2{};
  xOffset = size.x * 0.5f - float(half);
  yOffset = size.y * 0.5f - float(half);
  const auto& layout = text->cachedTextGenerator();
  if (layout.lines.empty()) return;
  const Pattern& lineBreak = LineBreakPattern(strRegex);
  const int textLen = int(full.size());
  const int visible = std::min(layout.characterCountVisible, textLen);
  int skip = 0;
  for (size_t line = 0; line < layout.lines.size(); ++line) {
    int begin = std::max(layout.lines[line].startCharIdx, 0);
    int end = line + 1 < layout.lines.size() ? layout.lines[line + 1].startCharIdx : visible;
    end = std::min(end, textLen);  // never past the text
    int row = 0;
    for (int index = begin; index < end; ++index) {
      char16_t c = full[size_t(index)];
      bool isBreak = false;
      // utf16to8 throws on a lone surrogate, so such a unit must not reach it.
      if (c < 0xd800 || c > 0xdfff) {  // half a surrogate pair is no break
        std::string one;
        utf8::utf16to8(&c, &c + 1, std::back_inserter(one));
        isBreak = lineBreak.Matches(one);
      }
      // k is the place in the stripped text and also picks the quad; skip runs on across lines.
      // For "A B" stripped to "AB", the space at index 1 differs from "B", skip becomes 1, and "B"
      // at index 2 gets k = 1.
      int k = index - skip;
      if (k < int(stripped.size()) && stripped[size_t(k)] == c && !isBreak) {
        modifyText(vh, k, row, int(line));
        ++row;
      } else {
        // Counted before leaving the line: a newline is missing from the stripped text too, so
        // without this the next line would be compared one place too far on.
        ++skip;
        if (isBreak) break;
      }
    }
  }
}

void UIVirticalText::modifyText(VertexHelper& vh, int i, int charYPos, int charXPos) {
  // A glyph the mesh does not hold is left alone.
  if (i < 0 || 4 * i + 3 >= vh.currentVertCount()) return;
  UIVertex v[4];
  for (int n = 0; n < 4; ++n) vh.PopulateUIVertex(v[n], 4 * i + n);
  // Corners 0 and 2 are taken as opposite, so their midpoint is the glyph's centre.
  platform::engine::Vector3 centre{v[0].position.x + (v[2].position.x - v[0].position.x) * 0.5f,
                                   v[0].position.y + (v[2].position.y - v[0].position.y) * 0.5f,
                                   v[0].position.z + (v[2].position.z - v[0].position.z) * 0.5f};
  platform::engine::Vector3 grid{xOffset - float(charXPos) * lineSpacing, yOffset - float(charYPos) * textSpacing, 0};
  for (int n = 0; n < 4; ++n) {
    v[n].position = {v[n].position.x - centre.x + grid.x, v[n].position.y - centre.y + grid.y,
                     v[n].position.z - centre.z + grid.z};
    vh.SetUIVertex(v[n], 4 * i + n);
  }
}
