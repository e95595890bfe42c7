#include "primitives/fir.h"

namespace noxa {

FirDecimator::FirDecimator(std::span<const float> Taps, size_t Factor, size_t MaxInput)
    : ReversedTaps(Taps.rbegin(), Taps.rend()), Factor(Factor), Line(Taps.size() - 1 + MaxInput) {}

void FirDecimator::Process(std::span<const Complex> In, std::span<Complex> Out) noexcept {
  const size_t Delay = ReversedTaps.size() - 1;
  std::ranges::copy(In, Line.begin() + Delay);
  for (size_t N = 0; N < In.size() / Factor; ++N) {
    Complex Sum;
    for (size_t K = 0; K <= Delay; ++K) Sum += Line[N * Factor + K] * ReversedTaps[K];
    Out[N] = Sum;
  }
  std::shift_left(Line.begin(), Line.begin() + Delay + In.size(), std::ssize(In));
}

}  // namespace noxa
