#pragma once
// What a log writes to, shared by the engine log and the simulated Android
// log: a list of callbacks, and whole lines to stderr and a file.
#include <atomic>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::engine {

// Callbacks of any thread. Callers take a Snapshot under the lock and call it
// outside, so a callback may write or remove itself without deadlock.
template <class F>
class CallbackList {
 public:
  int Add(F fn) {
    std::lock_guard<std::mutex> g(lock_);
    const int id = next_id_++;
    entries_.push_back({id, std::make_shared<F>(std::move(fn))});
    return id;
  }
  void Remove(int id) {
    // The callback goes after the lock is released: its captures may write as they die.
    std::shared_ptr<F> dropped;
    std::lock_guard<std::mutex> g(lock_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->id != id) continue;
      dropped = std::move(it->fn);
      entries_.erase(it);
      return;
    }
  }
  std::vector<std::shared_ptr<F>> Snapshot() const {
    std::lock_guard<std::mutex> g(lock_);
    std::vector<std::shared_ptr<F>> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.fn);
    return out;
  }

 private:
  struct Entry {
    int id;
    std::shared_ptr<F> fn;
  };
  mutable std::mutex lock_;
  std::vector<Entry> entries_;
  int next_id_ = 1;
};

// Whole lines to stderr (on at start, each after `stderr_mark`) and to a
// file that OpenFile truncates.
class LineOutlets {
 public:
  explicit LineOutlets(std::string stderr_mark = {}) : stderr_mark_(std::move(stderr_mark)) {}
  void SetStderr(bool on) { to_stderr_ = on; }
  // False when FILE cannot be opened; the file in use then stays.
  bool OpenFile(const std::string& path);
  void CloseFile();
  // `line` ends with its newline.
  void Write(std::string_view line);

 private:
  std::string stderr_mark_;
  std::atomic<bool> to_stderr_{true};
  std::mutex file_lock_;
  std::unique_ptr<std::ofstream> file_;
};

}  // namespace platform::engine
