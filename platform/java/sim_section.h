#pragma once
// Reading one simulated library's section with defaults: each reader gives
// the fallback for an absent member and raises SimulationError (at the
// value's line) for a value of the wrong type or out of range. Unknown keys
// are refused when the reader is made, so a typo never passes as a default.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/java/simulation.h"

namespace platform::java {

class SectionReader {
 public:
  // `where` names the section in messages ("oaid", "store.compliance[2]").
  SectionReader(const SimValue& section, std::string where, std::initializer_list<std::string_view> keys);

  const SimValue* Find(std::string_view key) const { return v_.Find(key); }
  bool Has(std::string_view key) const { return Find(key) != nullptr; }
  double Seconds(std::string_view key, double fallback) const;
  int32_t Int(std::string_view key, int32_t fallback) const;
  bool Flag(std::string_view key, bool fallback) const;
  std::string Text(std::string_view key, std::string fallback) const;
  // A text or null (none).
  std::optional<std::string> TextOrNull(std::string_view key, std::optional<std::string> fallback) const;
  // One of `choices`.
  std::string Choice(std::string_view key, std::initializer_list<std::string_view> choices, std::string fallback) const;
  std::vector<std::string> TextList(std::string_view key) const;

  // "where.key"
  std::string Name(std::string_view key) const { return where_ + "." + std::string(key); }
  [[noreturn]] void Fail(std::string_view key, std::string_view what) const;

 private:
  const SimValue& v_;
  std::string where_;
};

}  // namespace platform::java
