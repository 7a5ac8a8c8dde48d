#pragma once
// The UI's serialisable-style event: listeners in order, AddListener,
// RemoveListener and Invoke. Invoke runs over a copy, so a listener may add
// or remove listeners; errors from a listener reach the caller of Invoke.
#include <functional>
#include <utility>
#include <vector>

namespace platform::ui {

struct ListenerId {
  int value = 0;
  bool operator==(const ListenerId&) const = default;
};

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // `key` identifies the listener for removal by owner (a member function's
  // object, a script function's reference); it may be null.
  ListenerId AddListener(Listener listener, const void* key = nullptr) {
    ListenerId id{++next_id_};
    entries_.push_back({id, key, std::move(listener)});
    return id;
  }
  bool RemoveListener(ListenerId id) {
    return EraseIf([&](const Entry& e) { return e.id == id; });
  }
  // Removes the first listener added with `key`.
  bool RemoveListener(const void* key) {
    if (!key) return false;
    return EraseIf([&](const Entry& e) { return e.key == key; });
  }
  void RemoveAllListeners() { entries_.clear(); }
  int GetListenerCount() const { return static_cast<int>(entries_.size()); }

  void Invoke(Args... args) const {
    auto copy = entries_;
    for (auto& e : copy)
      if (e.listener) e.listener(args...);
  }

 private:
  struct Entry {
    ListenerId id;
    const void* key;
    Listener listener;
  };
  template <class P>
  bool EraseIf(P pred) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (pred(*it)) {
        entries_.erase(it);
        return true;
      }
    return false;
  }

  std::vector<Entry> entries_;
  int next_id_ = 0;
};

}  // namespace platform::ui
