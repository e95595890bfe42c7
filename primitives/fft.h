#pragma once

#include <span>
#include <vector>

#include "primitives/samples.h"

namespace noxa {

/// Complex transforms of one size, a power of two from 256 to 16384. Neither direction scales, and
/// In may be Out.
class Fft {
 public:
  explicit Fft(size_t Size);

  size_t Size() const { return Work.size(); }
  void Forward(std::span<const Complex> In, std::span<Complex> Out) noexcept;
  void Inverse(std::span<const Complex> In, std::span<Complex> Out) noexcept;

 private:
  std::vector<Complex> Twiddles;
  std::vector<Complex> Work;
};

}  // namespace noxa
