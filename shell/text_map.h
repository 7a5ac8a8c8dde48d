#pragma once
// A map of texts that keeps its pairs in first-insertion order, as the flat
// JSON dialect promises to scripts. Lookups go through a small open-addressing
// index over the entries, so each key is stored once.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace App {

class TextMap {
 public:
  using value_type = std::pair<std::string, std::string>;
  using const_iterator = std::vector<value_type>::const_iterator;

  TextMap() = default;
  TextMap(std::initializer_list<value_type> pairs);

  // A new key goes to the end; an existing key keeps its place and takes the
  // new value.
  void Set(std::string key, std::string value);
  // The value of key, or null; valid until the map next changes.
  const std::string* Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void reserve(std::size_t count);
  void clear();

  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  // Same pairs in the same order.
  friend bool operator==(const TextMap& a, const TextMap& b) { return a.entries_ == b.entries_; }

 private:
  std::size_t Probe(std::string_view key, std::size_t hash) const;
  void Rehash(std::size_t slotCount);

  std::vector<value_type> entries_;
  std::vector<std::size_t> hashes_;   // hash of each entry's key, for rehashing
  std::vector<std::uint32_t> slots_;  // 0 = empty, else entry index + 1
};

}  // namespace App
