#pragma once
// The UI's serialisable-style event: listeners in order, AddListener,
// RemoveListener and Invoke. A listener may add or remove listeners while
// it runs; errors from a listener reach the caller of Invoke.
#include <cstddef>
#include <functional>
#include <memory>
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
    auto next = Copy();
    next->push_back({id, key, std::move(listener)});
    entries_ = std::move(next);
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
  void RemoveAllListeners() { entries_.reset(); }
  int GetListenerCount() const { return entries_ ? static_cast<int>(entries_->size()) : 0; }

  // Runs the listeners as they were when it began; changes made meanwhile
  // take effect at the next Invoke. Allocates nothing.
  void Invoke(Args... args) const {
    auto current = entries_;
    if (!current) return;
    for (auto& e : *current)
      if (e.listener) e.listener(args...);
  }

 private:
  struct Entry {
    ListenerId id;
    const void* key;
    Listener listener;
  };
  using List = std::vector<Entry>;
  // The list is never changed in place, so a running Invoke keeps its own.
  std::shared_ptr<List> Copy() const { return entries_ ? std::make_shared<List>(*entries_) : std::make_shared<List>(); }
  template <class P>
  bool EraseIf(P pred) {
    if (!entries_) return false;
    for (size_t i = 0; i < entries_->size(); ++i)
      if (pred((*entries_)[i])) {
        auto next = Copy();
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        entries_ = next->empty() ? nullptr : std::move(next);
        return true;
      }
    return false;
  }

  std::shared_ptr<const List> entries_;
  int next_id_ = 0;
};

}  // namespace platform::ui
