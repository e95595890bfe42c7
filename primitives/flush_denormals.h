#pragma once

#include <xmmintrin.h>

namespace noxa {

/// While it exists, this thread's arithmetic rounds to nearest, raises no exception and treats
/// denormals, which are a hundred times slower, as zero. Then the thread's owner gets its mode
/// back.
class FlushDenormals {
 public:
  FlushDenormals() { _mm_setcsr(_MM_MASK_MASK | _MM_FLUSH_ZERO_ON | DenormalsAreZero); }
  FlushDenormals(const FlushDenormals&) = delete;
  FlushDenormals& operator=(const FlushDenormals&) = delete;
  ~FlushDenormals() { _mm_setcsr(Saved); }

 private:
  static constexpr unsigned DenormalsAreZero = 0x40;
  unsigned Saved = _mm_getcsr();
};

}  // namespace noxa
