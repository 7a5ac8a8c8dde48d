#include "platform/java/sim_section.h"

namespace platform::java {

SectionReader::SectionReader(const SimValue& section, std::string where, std::initializer_list<std::string_view> keys)
    : v_(section), where_(std::move(where)) {
  v_.CheckKeys(where_, keys);
}

void SectionReader::Fail(std::string_view key, std::string_view what) const {
  const SimValue* m = Find(key);
  std::string reason = Name(key) + " " + std::string(what);
  if (m) m->Fail(reason);
  v_.Fail(reason);
}

double SectionReader::Seconds(std::string_view key, double fallback) const {
  const auto* m = Find(key);
  return m ? m->AsSeconds(Name(key)) : fallback;
}

int32_t SectionReader::Int(std::string_view key, int32_t fallback) const {
  const auto* m = Find(key);
  return m ? m->AsInt32(Name(key)) : fallback;
}

bool SectionReader::Flag(std::string_view key, bool fallback) const {
  const auto* m = Find(key);
  return m ? m->AsBool(Name(key)) : fallback;
}

std::string SectionReader::Text(std::string_view key, std::string fallback) const {
  const auto* m = Find(key);
  return m ? m->AsString(Name(key)) : fallback;
}

std::optional<std::string> SectionReader::TextOrNull(std::string_view key, std::optional<std::string> fallback) const {
  const auto* m = Find(key);
  if (!m) return fallback;
  if (m->IsNull()) return std::nullopt;
  return m->AsString(Name(key));
}

std::string SectionReader::Choice(std::string_view key, std::initializer_list<std::string_view> choices,
                                  std::string fallback) const {
  const auto* m = Find(key);
  if (!m) return fallback;
  std::string list;
  for (auto c : choices) list += (list.empty() ? "\"" : ", \"") + std::string(c) + "\"";
  if (m->kind() == SimValue::Kind::String)
    for (auto c : choices)
      if (c == m->AsString(Name(key))) return std::string(c);
  Fail(key, "must be one of " + list);
}

std::vector<std::string> SectionReader::TextList(std::string_view key) const {
  std::vector<std::string> out;
  const auto* m = Find(key);
  if (!m) return out;
  for (const auto& e : m->AsArray(Name(key))) out.push_back(e.AsString(Name(key) + " item"));
  return out;
}

}  // namespace platform::java
