/*
 * Turns the text of an input script into a list of actions ordered by frame and hands them to an
 * input module as the frames come. The text is cut into lines, and each one that is neither blank
 * nor a comment must hold one strictly checked JSON object, which expands into one or more
 * actions. The first bad line throws, so a caller gets the whole script or nothing. The player
 * walks its list with an index that only moves forward, so no action is injected twice.
 */
#include "platform/ui/input_script.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/engine/file_read.h"
#include "platform/engine/time.h"

namespace platform::ui {
namespace {

constexpr int kMaxDragSteps = 10000;

std::string Message(int line, const std::string& reason) {
  return line > 0 ? "input script line " + std::to_string(line) + ": " + reason : "input script: " + reason;
}

// Typed access to the object of one line; a value of the wrong kind ends in Fail, which throws
// with the line number. It keeps a reference, so the JSON document must outlive it.
class LineParser {
 public:
  LineParser(int line, const rapidjson::Value& obj) : line_(line), obj_(obj) {}

  [[noreturn]] void Fail(const std::string& reason) const { throw InputScriptError(line_, reason); }

  // Every key of the object must be one the action takes.
  void AllowOnly(std::initializer_list<const char*> keys, const std::string& action) const {
    for (auto it = obj_.MemberBegin(); it != obj_.MemberEnd(); ++it) {
      // Taking the stored length keeps a name with an embedded zero character whole, so it can't
      // match a known key by its first part.
      std::string name(it->name.GetString(), it->name.GetStringLength());
      bool known = false;
      for (const char* k : keys) known = known || name == k;
      if (!known) Fail("unknown key \"" + name + "\" for action \"" + action + "\"");
    }
  }

  // A key with a null value counts as present, so it fails in the typed getter instead of taking
  // the default.
  bool Has(const char* key) const { return obj_.HasMember(key); }

  int Int(const char* key, int min, int max) const {
    auto it = obj_.FindMember(key);
    if (it == obj_.MemberEnd()) Fail(std::string("missing \"") + key + "\"");
    const auto& v = it->value;
    // RapidJSON holds 10.0 as a double, so it is refused here. The range is compared in 64 bits
    // before the cast: 4294967296 is rejected and can't wrap to 0.
    if (!v.IsInt64() || v.GetInt64() < min || v.GetInt64() > max)
      Fail(std::string("\"") + key + "\" must be a whole number from " + std::to_string(min) + " to " +
           std::to_string(max));
    return static_cast<int>(v.GetInt64());
  }

  float Number(const char* key) const {
    auto it = obj_.FindMember(key);
    if (it == obj_.MemberEnd()) Fail(std::string("missing \"") + key + "\"");
    if (!it->value.IsNumber()) Fail(std::string("\"") + key + "\" must be a number");
    return static_cast<float>(it->value.GetDouble());
  }

  float NumberOr(const char* key, float fallback) const { return Has(key) ? Number(key) : fallback; }

  std::string String(const char* key) const {
    auto it = obj_.FindMember(key);
    if (it == obj_.MemberEnd()) Fail(std::string("missing \"") + key + "\"");
    if (!it->value.IsString()) Fail(std::string("\"") + key + "\" must be a text");
    return std::string(it->value.GetString(), it->value.GetStringLength());
  }

  engine::Vector2 Point() const { return {Number("x"), Number("y")}; }

  engine::Vector2 Pair(const char* key) const {
    auto it = obj_.FindMember(key);
    if (it == obj_.MemberEnd()) Fail(std::string("missing \"") + key + "\"");
    const auto& v = it->value;
    // The type and size tests must come first, as RapidJSON's indexing requires an array and an
    // index within it.
    if (!v.IsArray() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber())
      Fail(std::string("\"") + key + "\" must be [x, y]");
    return {static_cast<float>(v[0].GetDouble()), static_cast<float>(v[1].GetDouble())};
  }

  InputButton Button() const {
    if (!Has("button")) return InputButton::Left;
    std::string b = String("button");
    if (b == "left") return InputButton::Left;
    if (b == "right") return InputButton::Right;
    if (b == "middle") return InputButton::Middle;
    Fail("\"button\" must be \"left\", \"right\" or \"middle\", not \"" + b + "\"");
  }

  MoveDirection Direction() const {
    std::string d = String("dir");
    if (d == "left") return MoveDirection::Left;
    if (d == "right") return MoveDirection::Right;
    if (d == "up") return MoveDirection::Up;
    if (d == "down") return MoveDirection::Down;
    Fail("\"dir\" must be \"left\", \"right\", \"up\" or \"down\", not \"" + d + "\"");
  }

 private:
  int line_;
  const rapidjson::Value& obj_;
};

// Appends the actions of one trimmed line to out. A throw can leave part of a drag there, which is
// why ParseInputScript passes a local list that is dropped with the exception.
void ParseLine(int line, std::string_view text, std::vector<TimedAction>& out) {
  rapidjson::Document doc;
  // The iterative parser keeps nesting off the call stack, so a deeply nested line can't overflow
  // it. The size is passed because the view is a slice of the script with no terminator of its
  // own.
  doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
  if (doc.HasParseError())
    throw InputScriptError(line, std::string("invalid JSON at column ") + std::to_string(doc.GetErrorOffset() + 1) +
                                     ": " + rapidjson::GetParseError_En(doc.GetParseError()));
  if (!doc.IsObject()) throw InputScriptError(line, "expected a JSON object");

  LineParser p(line, doc);
  // RapidJSON keeps repeated keys and FindMember returns the first, so without this check a second
  // value would be ignored silently.
  std::set<std::string> seen;
  for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it)
    if (!seen.insert(std::string(it->name.GetString(), it->name.GetStringLength())).second)
      p.Fail("key \"" + std::string(it->name.GetString()) + "\" given twice");

  // The upper bound leaves room for a drag's extra frames: 1073741824 + 10000 still fits in an
  // int.
  int frame = p.Int("frame", 0, 1 << 30);
  std::string action = p.String("action");
  // The list is shared by all lines, so the limit covers the script as a whole, including the
  // steps of drags.
  auto add = [&](int f, InputAction a) {
    if (out.size() >= kMaxInputScriptActions)
      p.Fail("more than " + std::to_string(kMaxInputScriptActions) + " actions in the whole script");
    out.push_back({f, line, std::move(a)});
  };

  if (action == "down" || action == "up" || action == "click") {
    p.AllowOnly({"frame", "action", "x", "y", "button"}, action);
    engine::Vector2 at = p.Point();
    InputButton b = p.Button();
    // A click passes both tests and gives a press and a release in the same frame, in that order.
    if (action != "up") add(frame, InputAction::Down(at, b));
    if (action != "down") add(frame, InputAction::Up(at, b));
  } else if (action == "move") {
    p.AllowOnly({"frame", "action", "x", "y"}, action);
    add(frame, InputAction::Move(p.Point()));
  } else if (action == "drag") {
    p.AllowOnly({"frame", "action", "from", "to", "steps", "button"}, action);
    engine::Vector2 from = p.Pair("from"), to = p.Pair("to");
    int steps = p.Has("steps") ? p.Int("steps", 1, kMaxDragSteps) : 10;
    InputButton b = p.Button();
    // With frame 10, from [0, 0], to [100, 0] and 4 steps: the press is at frame 10, moves to x
    // 25, 50, 75 and 100 come at frames 11 to 14, and the release follows the last move in frame
    // 14.
    add(frame, InputAction::Down(from, b));
    for (int i = 1; i <= steps; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(steps);
      // The last step uses the end point itself, so rounding can't leave the pointer beside the
      // place of the release.
      add(frame + i, InputAction::Move(i == steps ? to : from + (to - from) * t));
    }
    add(frame + steps, InputAction::Up(to, b));
  } else if (action == "scroll") {
    p.AllowOnly({"frame", "action", "dx", "dy", "x", "y"}, action);
    if (!p.Has("dx") && !p.Has("dy")) p.Fail("\"scroll\" needs \"dx\" or \"dy\"");
    engine::Vector2 delta{p.NumberOr("dx", 0), p.NumberOr("dy", 0)};
    // One coordinate alone is an error, since Point requires both.
    if (p.Has("x") || p.Has("y"))
      add(frame, InputAction::ScrollAt(p.Point(), delta));
    else
      add(frame, InputAction::Scroll(delta));
  } else if (action == "submit" || action == "cancel") {
    p.AllowOnly({"frame", "action"}, action);
    add(frame, action == "submit" ? InputAction::Submit() : InputAction::Cancel());
  } else if (action == "select") {
    p.AllowOnly({"frame", "action", "name"}, action);
    add(frame, InputAction::Select(p.String("name")));
  } else if (action == "navigate") {
    p.AllowOnly({"frame", "action", "dir"}, action);
    add(frame, InputAction::Navigate(p.Direction()));
  } else {
    p.Fail("unknown action \"" + action + "\"");
  }
}

}  // namespace

InputScriptError::InputScriptError(int line, const std::string& reason)
    : std::runtime_error(Message(line, reason)), line_(line) {}

std::vector<TimedAction> ParseInputScript(std::string_view text) {
  std::vector<TimedAction> out;
  // A UTF-8 byte order mark would otherwise make the first line invalid JSON or hide its leading
  // '#'.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int line = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = text.substr(pos, end - pos);
    pos = end + 1;
    // Counted before blank lines and comments are skipped, so errors give the line number of the
    // file.
    ++line;
    while (!l.empty() && (l.back() == '\r' || l.back() == ' ' || l.back() == '\t')) l.remove_suffix(1);
    while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
    if (l.empty() || l.front() == '#') continue;
    ParseLine(line, l, out);
  }
  // A drag reaches into frames that later lines may also use, so the list needs sorting. Stability
  // keeps a press ahead of its release within one frame.
  std::stable_sort(out.begin(), out.end(), [](const TimedAction& a, const TimedAction& b) { return a.frame < b.frame; });
  return out;
}

InputScriptPlayer::InputScriptPlayer(std::vector<TimedAction> actions) : actions_(std::move(actions)) {
  // InjectDue stops at the first action not yet due, so a list built by hand must be put in order
  // as well.
  std::stable_sort(actions_.begin(), actions_.end(),
                   [](const TimedAction& a, const TimedAction& b) { return a.frame < b.frame; });
}

std::shared_ptr<InputScriptPlayer> InputScriptPlayer::FromFile(const std::string& path) {
  std::string why;
  auto text = engine::ReadWholeFile(path, kMaxInputScriptBytes, &why);
  if (!text) throw InputScriptError(0, "cannot read \"" + path + "\" (" + why + ")");
  return std::make_shared<InputScriptPlayer>(ParseInputScript(*text));
}

void InputScriptPlayer::Poll(InputModule& module) { InjectDue(module, engine::Time::frameCount()); }

// Catches up when frames were skipped: with actions at 10 and 12, a first call with frame 13
// injects both, in order.
void InputScriptPlayer::InjectDue(InputModule& module, int frame) {
  while (next_ < actions_.size() && actions_[next_].frame <= frame) module.Inject(actions_[next_++].action);
}

}  // namespace platform::ui
