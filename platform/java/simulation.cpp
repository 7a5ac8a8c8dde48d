#include "platform/java/simulation.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/engine/file_read.h"

namespace platform::java {
namespace {

std::string_view KindWord(SimValue::Kind k) {
  switch (k) {
    case SimValue::Kind::Null:
      return "null";
    case SimValue::Kind::Bool:
      return "a flag";
    case SimValue::Kind::Int:
    case SimValue::Kind::Double:
      return "a number";
    case SimValue::Kind::String:
      return "a text";
    case SimValue::Kind::Array:
      return "a list";
    case SimValue::Kind::Object:
      return "an object";
  }
  return "a value";
}

// A string stream that counts the lines it has passed.
struct LineStream {
  using Ch = char;
  const char* begin;
  const char* cur;
  const char* end;
  int line = 1;

  Ch Peek() const { return cur < end ? *cur : '\0'; }
  Ch Take() {
    if (cur >= end) return '\0';
    if (*cur == '\n') ++line;
    return *cur++;
  }
  size_t Tell() const { return size_t(cur - begin); }
  Ch* PutBegin() { return nullptr; }
  void Put(Ch) {}
  void Flush() {}
  size_t PutEnd(Ch*) { return 0; }
};

int LineAt(std::string_view text, size_t offset) {
  int line = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i)
    if (text[i] == '\n') ++line;
  return line;
}

}  // namespace

// Builds the tree from the reader's events; the stream tells the line.
class SimValueBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, SimValueBuilder> {
 public:
  explicit SimValueBuilder(const LineStream& s) : stream_(s) {}

  bool Null() { return Add(SimValue{}); }
  bool Bool(bool b) {
    SimValue v;
    v.kind_ = SimValue::Kind::Bool;
    v.bool_ = b;
    return Add(std::move(v));
  }
  bool Int(int i) { return Int64(i); }
  bool Uint(unsigned u) { return Int64(u); }
  bool Int64(int64_t i) {
    SimValue v;
    v.kind_ = SimValue::Kind::Int;
    v.int_ = i;
    v.double_ = double(i);
    return Add(std::move(v));
  }
  bool Uint64(uint64_t u) {
    if (u <= uint64_t(std::numeric_limits<int64_t>::max())) return Int64(int64_t(u));
    return Double(double(u));
  }
  bool Double(double d) {
    SimValue v;
    v.kind_ = SimValue::Kind::Double;
    v.double_ = d;
    return Add(std::move(v));
  }
  bool String(const char* s, rapidjson::SizeType n, bool) {
    SimValue v;
    v.kind_ = SimValue::Kind::String;
    v.string_.assign(s, n);
    return Add(std::move(v));
  }
  bool StartObject() {
    if (!Deeper()) return false;
    SimValue v;
    v.kind_ = SimValue::Kind::Object;
    v.line_ = stream_.line;
    stack_.push_back(std::move(v));
    return true;
  }
  bool Key(const char* s, rapidjson::SizeType n, bool) {
    std::string key(s, n);
    for (auto& [k, _] : stack_.back().members_)
      if (k == key) {
        error_line_ = stream_.line;
        error_ = "key \"" + key + "\" given twice";
        return false;
      }
    keys_.push_back(std::move(key));
    return true;
  }
  bool EndObject(rapidjson::SizeType) { return Close(); }
  bool StartArray() {
    if (!Deeper()) return false;
    SimValue v;
    v.kind_ = SimValue::Kind::Array;
    v.line_ = stream_.line;
    stack_.push_back(std::move(v));
    return true;
  }
  bool EndArray(rapidjson::SizeType) { return Close(); }

  SimValue root;
  int error_line_ = 0;
  std::string error_;

 private:
  // Values nest far less than this; the bound keeps the tree's destruction
  // shallow whatever the file holds.
  static constexpr size_t kMaxDepth = 64;
  bool Deeper() {
    if (stack_.size() < kMaxDepth) return true;
    error_line_ = stream_.line;
    error_ = "values nested more than " + std::to_string(kMaxDepth) + " deep";
    return false;
  }
  bool Close() {
    SimValue v = std::move(stack_.back());
    stack_.pop_back();
    int line = v.line_;  // the opening line, not the closing one
    return AddAt(std::move(v), line);
  }
  bool Add(SimValue v) { return AddAt(std::move(v), stream_.line); }
  bool AddAt(SimValue v, int line) {
    v.line_ = line;
    if (stack_.empty()) {
      root = std::move(v);
      return true;
    }
    auto& top = stack_.back();
    if (top.kind_ == SimValue::Kind::Array) {
      top.items_.push_back(std::move(v));
    } else {
      top.members_.emplace_back(std::move(keys_.back()), std::move(v));
      keys_.pop_back();
    }
    return true;
  }

  const LineStream& stream_;
  std::vector<SimValue> stack_;
  std::vector<std::string> keys_;
};

void SimValue::Fail(const std::string& reason) const { throw SimulationError(line_, reason); }

bool SimValue::AsBool(std::string_view what) const {
  if (kind_ != Kind::Bool) Fail(std::string(what) + " must be true or false, not " + std::string(KindWord(kind_)));
  return bool_;
}

int64_t SimValue::AsInt(std::string_view what) const {
  if (kind_ == Kind::Int) return int_;
  if (kind_ == Kind::Double && double_ == std::trunc(double_) && std::fabs(double_) < 9.2e18) return int64_t(double_);
  Fail(std::string(what) + " must be a whole number, not " + std::string(KindWord(kind_)));
}

int32_t SimValue::AsInt32(std::string_view what) const {
  int64_t v = AsInt(what);
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    Fail(std::string(what) + " must fit in 32 bits");
  return int32_t(v);
}

double SimValue::AsNumber(std::string_view what) const {
  if (!IsNumber()) Fail(std::string(what) + " must be a number, not " + std::string(KindWord(kind_)));
  return double_;
}

double SimValue::AsSeconds(std::string_view what) const {
  double d = AsNumber(what);
  if (!(d >= 0) || std::isinf(d)) Fail(std::string(what) + " must be 0 or more seconds");
  return d;
}

const std::string& SimValue::AsString(std::string_view what) const {
  if (kind_ != Kind::String) Fail(std::string(what) + " must be a text, not " + std::string(KindWord(kind_)));
  return string_;
}

const std::vector<SimValue>& SimValue::AsArray(std::string_view what) const {
  if (kind_ != Kind::Array) Fail(std::string(what) + " must be a list, not " + std::string(KindWord(kind_)));
  return items_;
}

const SimValue::Members& SimValue::AsObject(std::string_view what) const {
  if (kind_ != Kind::Object) Fail(std::string(what) + " must be an object, not " + std::string(KindWord(kind_)));
  return members_;
}

const SimValue* SimValue::Find(std::string_view key) const {
  for (auto& [k, v] : members_)
    if (k == key) return &v;
  return nullptr;
}

void SimValue::CheckKeys(std::string_view what, std::initializer_list<std::string_view> known) const {
  for (auto& [k, v] : AsObject(what)) {
    bool ok = false;
    for (auto n : known) ok = ok || n == k;
    if (!ok) v.Fail("unknown key \"" + k + "\" in " + std::string(what));
  }
}

SimulationFile SimulationFile::Parse(std::string_view text) {
  size_t skip = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  LineStream stream{text.data() + skip, text.data() + skip, text.data() + text.size()};
  SimValueBuilder builder(stream);
  rapidjson::Reader reader;
  auto ok = reader.Parse<rapidjson::kParseIterativeFlag>(stream, builder);
  if (!builder.error_.empty()) throw SimulationError(builder.error_line_, builder.error_);
  if (ok.IsError())
    throw SimulationError(LineAt(text, skip + ok.Offset()),
                          std::string("invalid JSON: ") + rapidjson::GetParseError_En(ok.Code()));
  if (!builder.root.IsObject()) throw SimulationError(builder.root.line(), "the file must hold one JSON object");
  SimulationFile f;
  f.root_ = std::make_shared<const SimValue>(std::move(builder.root));
  return f;
}

SimulationFile SimulationFile::Load(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec) && !ec) return {};
  std::string why;
  auto bytes = engine::ReadWholeFile(path, engine::kNoSizeLimit, &why);
  if (!bytes) throw SimulationError(0, "cannot be read (" + why + ")");
  return Parse(*bytes);
}

const SimValue* SimulationFile::Section(std::string_view library) const {
  return root_ ? root_->Find(library) : nullptr;
}

std::vector<std::pair<std::string, int>> SimulationFile::Sections() const {
  std::vector<std::pair<std::string, int>> out;
  if (root_)
    for (auto& [k, v] : root_->AsObject("the file")) out.emplace_back(k, v.line());
  return out;
}

}  // namespace platform::java
