/*
 * Runs a decimating FIR over a line that holds Length - 1 past samples followed by the new block.
 */
#include "primitives/fir.h"

namespace noxa {

FirDecimator::FirDecimator(std::span<const float> Taps, size_t Factor, size_t MaxInput,
                           const KernelSet& Kernels)
    : Kernels(&Kernels),
      Factor(Factor),
      Length(RoundUp(Taps.size(), Kernels.Lanes / 2)),
      ReversedTaps(2 * Length),
      Line(Length - 1 + MaxInput) {
  // Filling from the back leaves the padding in front, on the oldest samples.
  auto To = ReversedTaps.rbegin();
  for (const float Tap : Taps) To = std::fill_n(To, 2, Tap);
}

void FirDecimator::Process(std::span<const Complex> In, std::span<Complex> Out) noexcept {
  const auto End = std::ranges::copy(In, Line.begin() + (Length - 1)).out;
  Kernels->Fir(Line.data(), ReversedTaps.data(), ReversedTaps.size(), Factor, In.size() / Factor,
               Out.data());
  // Keeps the newest Length - 1 samples for the next call.
  std::shift_left(Line.begin(), End, std::ssize(In));
}

}  // namespace noxa
