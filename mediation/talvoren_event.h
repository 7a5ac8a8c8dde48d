#pragma once
// A multicast event of the ad objects. Adding and removing replace the whole
// handler list by compare-and-swap, so raising reads one list and calls it
// without a lock, and a handler may add or remove handlers while it runs.
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace Talvoren::Mediation {

class TalvorenAd;
class TalvorenRewardAdBase;

template <class... A>
class TalvorenEvent final {
 public:
  using Handler = std::function<void(A...)>;
  // A handler's identity: removal compares this pointer, never the callable.
  using HandlerPtr = std::shared_ptr<const Handler>;

  TalvorenEvent() = default;
  TalvorenEvent(const TalvorenEvent&) = delete;
  TalvorenEvent& operator=(const TalvorenEvent&) = delete;

  // Adds at the end and gives back the handler's identity; an empty one is
  // not added.
  HandlerPtr Add(Handler handler) {
    if (!handler) return nullptr;
    auto h = std::make_shared<const Handler>(std::move(handler));
    Add(h);
    return h;
  }
  void Add(const HandlerPtr& handler) {
    if (!handler) return;
    Replace([&](List& l) {
      l.push_back(handler);
      return true;
    });
  }
  // Removes the last occurrence of this very handler; others stay.
  void Remove(const HandlerPtr& handler) {
    if (!handler) return;
    Replace([&](List& l) {
      for (auto it = l.rbegin(); it != l.rend(); ++it)
        if (*it == handler) {
          l.erase(std::next(it).base());
          return true;
        }
      return false;
    });
  }
  size_t Count() const {
    auto l = list_.load(std::memory_order_acquire);
    return l ? l->size() : 0;
  }

 private:
  friend class TalvorenAd;
  friend class TalvorenRewardAdBase;
  using List = std::vector<HandlerPtr>;

  // The list as it is now, called in order.
  template <class... Args>
  void Raise(Args&&... args) const {
    auto l = list_.load(std::memory_order_acquire);
    if (!l) return;
    for (const auto& h : *l) (*h)(args...);
  }

  template <class F>
  void Replace(F change) {
    auto old = list_.load(std::memory_order_acquire);
    for (;;) {
      auto next = old ? std::make_shared<List>(*old) : std::make_shared<List>();
      if (!change(*next)) return;
      std::shared_ptr<const List> fresh = next->empty() ? nullptr : std::shared_ptr<const List>(std::move(next));
      if (list_.compare_exchange_weak(old, fresh, std::memory_order_acq_rel, std::memory_order_acquire)) return;
    }
  }

  std::atomic<std::shared_ptr<const List>> list_;
};

}  // namespace Talvoren::Mediation
