#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace noxa {

template <class T>
struct CacheLineAllocator {
  using value_type = T;
  static constexpr std::align_val_t Alignment{64};

  CacheLineAllocator() = default;
  template <class Other>
  explicit CacheLineAllocator(const CacheLineAllocator<Other>&) {}

  T* allocate(size_t Count) { return static_cast<T*>(operator new(Count * sizeof(T), Alignment)); }
  void deallocate(T* Memory, size_t) { operator delete(Memory, Alignment); }
  bool operator==(const CacheLineAllocator&) const = default;
};

/// Starts on a cache line, which is also the size of the widest vector register.
template <class T>
using AlignedVector = std::vector<T, CacheLineAllocator<T>>;

}  // namespace noxa
