// Tables that depend only on a size and a kernel set, such as an FFT's twiddles or the spectrum of
// a fixed filter, made once and read by every stage that uses them.
#pragma once

#include <compare>
#include <memory>

#include "primitives/kernel_set.h"

namespace noxa {

struct SharedTableKey {
  const void* Kind;  // SharedTableKind
  size_t Size;
  const KernelSet* Kernels;

  auto operator<=>(const SharedTableKey&) const = default;
};

/// Its address tells one type of table from another.
template <class Table>
inline constexpr char SharedTableKind = 0;

/// The table registered under Key, if one still lives.
std::shared_ptr<const void> FindSharedTable(const SharedTableKey& Key);

/// Registers Made under Key, unless a table still lives there, and returns the one that does.
std::shared_ptr<const void> RegisterSharedTable(const SharedTableKey& Key,
                                                const std::shared_ptr<const void>& Made);

/// As the table under Key is freed.
void ForgetSharedTable(const SharedTableKey& Key) noexcept;

/// The Table for this size and kernel set that another stage already holds, or else the one that
/// Make returns. It lives as long as one of them holds it.
///
/// Ask on the thread that builds and sets up the stages, never on the block path, which only reads
/// through the pointer that the stage keeps. Nothing stays behind when Make throws.
template <class Table, class Maker>
std::shared_ptr<const Table> ShareTable(size_t Size, const KernelSet& Kernels, Maker&& Make) {
  const SharedTableKey Key{&SharedTableKind<Table>, Size, &Kernels};
  std::shared_ptr<const void> Shared = FindSharedTable(Key);
  if (!Shared) {
    // Should another thread have registered one meanwhile, this one is freed on the way out.
    const std::shared_ptr<const Table> Made(new const Table(Make()), [Key](const Table* Gone) {
      ForgetSharedTable(Key);
      delete Gone;
    });
    Shared = RegisterSharedTable(Key, Made);
  }
  return std::static_pointer_cast<const Table>(Shared);
}

}  // namespace noxa
