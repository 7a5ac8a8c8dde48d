#include "shell/hotupdate.h"

#include <cerrno>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>

#include <rapidjson/document.h>
#include <utf8.h>

#include "platform/engine/application.h"
#include "platform/engine/file_read.h"
#include "platform/engine/log.h"
#include "platform/engine/web_request.h"
#include "shell/resource_manager.h"

namespace App {
namespace {

namespace eng = platform::engine;

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string Triple(int a, int b, int c) {
  return std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c);
}

// Code units of a UTF-16 or UTF-32 text, little- or big-endian.
template <class Unit>
std::u32string Units(std::string_view bytes, bool bigEndian) {
  std::u32string out;
  const size_t n = sizeof(Unit);
  for (size_t i = 0; i + n <= bytes.size(); i += n) {
    uint32_t u = 0;
    for (size_t k = 0; k < n; ++k) {
      uint32_t byte = uint8_t(bytes[i + k]);
      u |= bigEndian ? byte << (8 * (n - 1 - k)) : byte << (8 * k);
    }
    out.push_back(char32_t(u));
  }
  return out;
}

std::string FromUtf16(std::string_view bytes, bool bigEndian) {
  const std::u32string u16 = Units<uint16_t>(bytes, bigEndian);
  std::string out;
  // Unpaired surrogates become U+FFFD rather than ending the read.
  for (size_t i = 0; i < u16.size(); ++i) {
    char32_t c = u16[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < u16.size() && u16[i + 1] >= 0xDC00 && u16[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (u16[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    utf8::append(c, std::back_inserter(out));
  }
  return out;
}

std::string FromUtf32(std::string_view bytes, bool bigEndian) {
  std::string out;
  for (char32_t c : Units<uint32_t>(bytes, bigEndian)) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    utf8::append(c, std::back_inserter(out));
  }
  return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// "Kind: message" of a failed file read, in the form the log shows.
std::string ReadFailure(const std::string& path, int err) {
  const char* kind = "IOException";
  if (err == ENOENT) kind = "FileNotFoundException";
  else if (err == ENOTDIR) kind = "DirectoryNotFoundException";
  else if (err == EACCES || err == EPERM || err == EISDIR) kind = "UnauthorizedAccessException";
  if (err == ENODEV) return "IOException: not a regular file: '" + path + "'";
  if (err == EFBIG)
    return "IOException: larger than " + std::to_string(Hotupdate::kMaxIndexBytes) + " bytes: '" + path + "'";
  return std::string(kind) + ": " + std::strerror(err) + ": '" + path + "'";
}

}  // namespace

std::string DecodeTextBytes(std::string_view bytes) {
  using namespace std::string_view_literals;
  if (StartsWith(bytes, "\xEF\xBB\xBF"sv)) return std::string(bytes.substr(3));
  if (StartsWith(bytes, "\xFF\xFE\x00\x00"sv)) return FromUtf32(bytes.substr(4), false);
  if (StartsWith(bytes, "\x00\x00\xFE\xFF"sv)) return FromUtf32(bytes.substr(4), true);
  if (StartsWith(bytes, "\xFF\xFE"sv)) return FromUtf16(bytes.substr(2), false);
  if (StartsWith(bytes, "\xFE\xFF"sv)) return FromUtf16(bytes.substr(2), true);
  return std::string(bytes);
}

std::optional<int> Hotupdate::ParseVersion(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && IsSpace(text[b])) ++b;
  while (e > b && IsSpace(text[e - 1])) --e;
  if (b == e) return std::nullopt;
  bool negative = false;
  if (text[b] == '+' || text[b] == '-') {
    negative = text[b] == '-';
    ++b;
  }
  if (b == e) return std::nullopt;
  int64_t value = 0;
  for (size_t i = b; i < e; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > int64_t(std::numeric_limits<int>::max()) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return int(value);
}

std::optional<Hotupdate::Index> Hotupdate::ReadIndex(std::string_view text) {
  rapidjson::Document doc;
  // Iterative: a deeply nested text from outside must not exhaust the stack.
  doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
  if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
  Index index;
  // A member met twice: the later one wins, as when each is read in turn.
  for (auto& m : doc.GetObject()) {
    std::string_view key(m.name.GetString(), m.name.GetStringLength());
    std::optional<std::string>* field = key == "mainVersion"    ? &index.mainVersion
                                        : key == "minorVersion"  ? &index.minorVersion
                                        : key == "scriptVersion" ? &index.scriptVersion
                                                                 : nullptr;
    if (!field) continue;
    if (m.value.IsString())
      *field = std::string(m.value.GetString(), m.value.GetStringLength());
    else
      field->reset();  // a number or null is not a version text
  }
  return index;
}

bool Hotupdate::ParseIndex(std::string_view text, int& main, int& minor, int& script) {
  main = minor = script = 0;
  auto index = ReadIndex(text);
  if (!index) return false;
  auto version = [](const std::optional<std::string>& t) { return t ? ParseVersion(*t) : std::nullopt; };
  const auto m = version(index->mainVersion), n = version(index->minorVersion), s = version(index->scriptVersion);
  if (!m || !n || !s) return false;
  main = *m;
  minor = *n;
  script = *s;
  return true;
}

std::string Hotupdate::OverlayFolder() { return eng::Application::persistentDataPath() + "/hotupdate/assets/"; }

std::string Hotupdate::StreamingIndexPath() { return eng::Application::streamingAssetsPath() + "/index.txt"; }

void Hotupdate::Run(Callback callback) {
  // Shared so that exactly one of the paths below calls it.
  auto done = std::make_shared<Callback>(std::move(callback));
  auto finish = [done] {
    Callback cb = std::move(*done);
    *done = nullptr;
    if (cb) cb();
  };
  LoadStreaming(StreamingIndexPath(), [finish](bool ok, int main, int minor, int script) {
    if (!ok) {
      finish();
      return;
    }
    eng::Log::Info("Streaming index.txt " + Triple(main, minor, script));
    LoadIndexFile(OverlayFolder() + "index.txt", [finish, main, minor, script](bool ok2, int main2, int minor2,
                                                                                int script2) {
      if (!ok2) {
        finish();
        return;
      }
      eng::Log::Info("hotupdate index.txt " + Triple(main2, minor2, script2));
      if (main2 == main && minor2 == minor && script2 > script) {
        const std::string folder = OverlayFolder();
        eng::Log::Info("Resource search path added: " + folder);
        ResourceManager::AddSearchPath(folder);
      }
      finish();
    });
  });
}

void Hotupdate::LoadStreaming(const std::string& path, Handler handler) {
  if (eng::Application::platform() == eng::RuntimePlatform::Android)
    LoadIndexWeb(path, std::move(handler));
  else
    LoadIndexFile(path, std::move(handler));
}

void Hotupdate::LoadIndexWeb(const std::string& path, Handler handler) {
  eng::WebRequest::Get(path, [path, handler = std::move(handler)](const eng::WebResult& result) {
    if (!result.ok) {
      eng::Log::Info("Load index.txt in Streaming fail: " + path + " Error: " + result.error);
      handler(false, 0, 0, 0);
      return;
    }
    if (result.body.size() > kMaxIndexBytes) {
      eng::Log::Info("Load index.txt in Streaming fail: " + path + " Error: larger than " +
                     std::to_string(kMaxIndexBytes) + " bytes");
      handler(false, 0, 0, 0);
      return;
    }
    int main = 0, minor = 0, script = 0;
    bool ok = ParseIndex(DecodeTextBytes(result.body), main, minor, script);
    handler(ok, main, minor, script);
  });
}

void Hotupdate::LoadIndexFile(const std::string& path, Handler handler) {
  int err = 0;
  auto bytes = eng::ReadWholeFile(path, kMaxIndexBytes, nullptr, &err);
  bool ok = false;
  int main = 0, minor = 0, script = 0;
  if (!bytes)
    eng::Log::Info("Load index.txt fail: " + path + " Exception: " + ReadFailure(path, err));
  else
    ok = ParseIndex(DecodeTextBytes(*bytes), main, minor, script);
  // Outside the read's failure handling: the handler's own errors go to our
  // caller.
  handler(ok, main, minor, script);
}

}  // namespace App
