#pragma once
// Runtime-internal: an allocator that keeps up to kKept freed blocks of its
// one size for reuse, so records made for every ad event (the reward record
// with its shared count) cost no allocation once a few have come back.
// Blocks may be freed on any thread; the free list's lock is held only to
// take or put back one block.
#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

namespace Talvoren::Mediation {

template <class T>
class RecyclingAllocator {
 public:
  using value_type = T;
  static constexpr size_t kKept = 64;

  RecyclingAllocator() = default;
  template <class U>
  RecyclingAllocator(const RecyclingAllocator<U>&) {}

  T* allocate(size_t n) {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    if (n == 1) {
      auto& f = Free();
      std::lock_guard<std::mutex> g(f.freeListLock);
      if (!f.blocks.empty()) {
        void* p = f.blocks.back();
        f.blocks.pop_back();
        return static_cast<T*>(p);
      }
    }
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }

  void deallocate(T* p, size_t n) {
    if (n == 1) {
      auto& f = Free();
      std::lock_guard<std::mutex> g(f.freeListLock);
      if (f.blocks.size() < kKept) {
        f.blocks.push_back(p);  // capacity reserved: no allocation here
        return;
      }
    }
    ::operator delete(p);
  }

  friend bool operator==(const RecyclingAllocator&, const RecyclingAllocator&) { return true; }

 private:
  struct FreeList {
    FreeList() { blocks.reserve(kKept); }
    std::mutex freeListLock;
    std::vector<void*> blocks;
  };
  // Never destroyed: blocks may come back during the process's exit.
  static FreeList& Free() {
    static FreeList* f = new FreeList();
    return *f;
  }
};

}  // namespace Talvoren::Mediation
