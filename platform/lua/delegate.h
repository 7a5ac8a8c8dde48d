#pragma once
// Callbacks with identity and multicast events. No Lua in here: core classes
// use these types, and the bridge turns Lua functions into them, so a handler
// added from a script can be removed by passing the same function again.
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::lua {

template <class Sig>
class Delegate;

// Calls a run of delegates that one maker made (the bridge, for its Lua
// functions) with the same arguments, setting up once what each call would;
// the result is as calling each in turn.
template <class Sig>
struct DelegateBatch;
template <class R, class... A>
struct DelegateBatch<R(A...)> {
  virtual void Call(const Delegate<R(A...)>* first, const Delegate<R(A...)>* last, A... args) const = 0;

 protected:
  ~DelegateBatch() = default;
};

template <class R, class... A>
class Delegate<R(A...)> {
 public:
  using Function = std::function<R(A...)>;

  Delegate() = default;
  Delegate(std::nullptr_t) {}
  // A C++ callable: its identity is this delegate (and its copies).
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Delegate> && !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
             std::is_invocable_r_v<R, F&, A...>)
  Delegate(F f) : fn_(std::move(f)) {
    if (fn_) {
      keep_ = std::make_shared<char>(0);
      id_ = {keep_.get(), nullptr};
    }
  }
  // A callable with a given identity (the bridge passes the Lua function's),
  // and the batch that may call it together with its like.
  Delegate(Function fn, const void* id1, const void* id2, std::shared_ptr<const void> source,
           const DelegateBatch<R(A...)>* batch = nullptr)
      : fn_(std::move(fn)), id_{id1, id2}, keep_(std::move(source)), batch_(batch) {}

  R operator()(A... args) const { return fn_(std::forward<A>(args)...); }
  explicit operator bool() const { return static_cast<bool>(fn_); }
  const Function& function() const { return fn_; }
  // What the identity was made from (the bridge keeps its Lua function here).
  const std::shared_ptr<const void>& source() const { return keep_; }
  std::pair<const void*, const void*> identity() const { return id_; }
  const DelegateBatch<R(A...)>* batch() const { return batch_; }

  friend bool operator==(const Delegate& a, const Delegate& b) {
    return a.id_.first != nullptr && a.id_ == b.id_;
  }

 private:
  Function fn_;
  std::pair<const void*, const void*> id_{nullptr, nullptr};
  std::shared_ptr<const void> keep_;
  const DelegateBatch<R(A...)>* batch_ = nullptr;
};

// Calls the delegates in order with the same arguments, as calling each in
// turn would; neighbours of one batch go through it together. An error stops
// the rest and reaches the caller.
template <class... A>
void InvokeEach(const std::vector<Delegate<void(A...)>>& list, std::type_identity_t<A>... args) {
  const Delegate<void(A...)>* p = list.data();
  const Delegate<void(A...)>* end = p + list.size();
  while (p != end) {
    if (const auto* batch = p->batch()) {
      const Delegate<void(A...)>* q = p + 1;
      while (q != end && q->batch() == batch) ++q;
      batch->Call(p, q, args...);
      p = q;
    } else {
      (*p)(args...);
      ++p;
    }
  }
}

// A multicast event: handlers run in the order added. Add and Remove swap in
// a new list by compare-and-swap, so they may be called from any thread;
// Invoke reads the list once and calls it without a lock.
template <class... A>
class Event {
 public:
  using Handler = Delegate<void(A...)>;
  using List = std::vector<Handler>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void Add(Handler h) {
    if (!h) return;
    Update([&](List& l) {
      l.push_back(h);
      return true;
    });
  }
  // Removes the last occurrence of the handler, as multicast delegates do.
  void Remove(const Handler& h) {
    Update([&](List& l) {
      for (auto it = l.rbegin(); it != l.rend(); ++it)
        if (*it == h) {
          l.erase(std::next(it).base());
          return true;
        }
      return false;
    });
  }
  void Clear() { list_.store(nullptr); }
  bool empty() const {
    auto l = list_.load();
    return !l || l->empty();
  }
  size_t size() const {
    auto l = list_.load();
    return l ? l->size() : 0;
  }
  // An error from a handler stops the dispatch and reaches the caller.
  void Invoke(A... args) const {
    auto l = list_.load();
    if (l) InvokeEach(*l, args...);
  }

 private:
  template <class F>
  void Update(F change) {
    auto cur = list_.load();
    for (;;) {
      auto next = cur ? std::make_shared<List>(*cur) : std::make_shared<List>();
      if (!change(*next)) return;
      std::shared_ptr<const List> desired = next->empty() ? nullptr : std::move(next);
      if (list_.compare_exchange_weak(cur, desired)) return;
    }
  }

  // The library's atomic shared_ptr releases its internal lock too weakly
  // for the thread sanitizer (and weakly ordered CPUs); a lock held only for
  // the pointer copy gives the same compare-and-swap with full ordering.
  class Slot {
   public:
    std::shared_ptr<const List> load() const {
      std::lock_guard<std::mutex> g(slotLock_);
      return p_;
    }
    void store(std::shared_ptr<const List> p) {
      std::shared_ptr<const List> old;
      std::lock_guard<std::mutex> g(slotLock_);
      old.swap(p_);
      p_ = std::move(p);
    }
    bool compare_exchange_weak(std::shared_ptr<const List>& expected, std::shared_ptr<const List> desired) {
      std::lock_guard<std::mutex> g(slotLock_);
      if (p_ != expected) {
        expected = p_;
        return false;
      }
      p_.swap(desired);  // the old list dies outside the lock, with `desired`
      return true;
    }

   private:
    mutable std::mutex slotLock_;
    std::shared_ptr<const List> p_;
  };

  Slot list_;
};

}  // namespace platform::lua
