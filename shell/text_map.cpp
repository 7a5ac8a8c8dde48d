#include "shell/text_map.h"

#include <functional>
#include <stdexcept>

namespace App {

TextMap::TextMap(std::initializer_list<value_type> pairs) {
  reserve(pairs.size());
  for (const auto& [key, value] : pairs) Set(key, value);
}

std::size_t TextMap::Probe(std::string_view key, std::size_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i] != 0) {
    const std::size_t at = slots_[i] - 1;
    if (hashes_[at] == hash && entries_[at].first == key) return i;
    i = (i + 1) & mask;
  }
  return i;
}

void TextMap::Rehash(std::size_t slotCount) {
  slots_.assign(slotCount, 0);
  const std::size_t mask = slotCount - 1;
  for (std::size_t at = 0; at < entries_.size(); ++at) {
    std::size_t i = hashes_[at] & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = static_cast<std::uint32_t>(at + 1);
  }
}

void TextMap::reserve(std::size_t count) {
  entries_.reserve(count);
  hashes_.reserve(count);
  std::size_t want = 16;
  while (want < 2 * count) want *= 2;
  if (want > slots_.size()) Rehash(want);
}

void TextMap::clear() {
  entries_.clear();
  hashes_.clear();
  slots_.clear();
}

void TextMap::Set(std::string key, std::string value) {
  if (entries_.size() >= UINT32_MAX - 1) throw std::length_error("TextMap: too many entries");
  // Keep the load at most one half.
  if (2 * (entries_.size() + 1) > slots_.size()) Rehash(slots_.empty() ? 16 : 2 * slots_.size());
  const std::size_t hash = std::hash<std::string_view>{}(key);
  const std::size_t i = Probe(key, hash);
  if (slots_[i] != 0) {
    entries_[slots_[i] - 1].second = std::move(value);
    return;
  }
  entries_.emplace_back(std::move(key), std::move(value));
  hashes_.push_back(hash);
  slots_[i] = static_cast<std::uint32_t>(entries_.size());
}

const std::string* TextMap::Find(std::string_view key) const {
  if (slots_.empty()) return nullptr;
  const std::size_t i = Probe(key, std::hash<std::string_view>{}(key));
  return slots_[i] == 0 ? nullptr : &entries_[slots_[i] - 1].second;
}

}  // namespace App
