#pragma once

#include <xmmintrin.h>

#include <cstdint>

namespace noxa {

/// While it exists, this thread's arithmetic rounds to nearest, raises no exception and treats
/// denormals, which are a hundred times slower, as zero. Then the thread's owner gets its mode
/// back.
class FlushDenormals {
 public:
  FlushDenormals() {
    _mm_setcsr(_MM_MASK_MASK | _MM_FLUSH_ZERO_ON | DenormalsAreZero);
    // The x86 C runtime still computes logarithms on the x87, whose exceptions some hosts unmask.
    asm volatile("fnstcw %0; fnclex; fldcw %1" : "=m"(SavedX87) : "m"(QuietX87));
  }
  FlushDenormals(const FlushDenormals&) = delete;
  FlushDenormals& operator=(const FlushDenormals&) = delete;
  ~FlushDenormals() {
    asm volatile("fnclex; fldcw %0" : : "m"(SavedX87));
    _mm_setcsr(SavedSse);
  }

 private:
  static constexpr unsigned DenormalsAreZero = 0x40;
  static constexpr uint16_t QuietX87 = 0x037F;

  unsigned SavedSse = _mm_getcsr();
  uint16_t SavedX87;
};

}  // namespace noxa
