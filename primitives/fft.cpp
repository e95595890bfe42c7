#include "primitives/fft.h"

#include <numbers>

#include "primitives/shared_table.h"

namespace noxa {
namespace {

/// Where the rows go when a pass of this radix follows those that Order serves: it joins the
/// transforms of every Radix-th row, which must lie one after another.
std::vector<uint16_t> Interleave(const std::vector<uint16_t>& Order, size_t Radix) {
  std::vector<uint16_t> Longer(Order.size() * Radix);
  for (size_t Row = 0; Row < Longer.size(); ++Row) {
    Longer[Row] = uint16_t(Row % Radix * Order.size() + Order[Row / Radix]);
  }
  return Longer;
}

}  // namespace

FftPlan::FftPlan(size_t Size, const KernelSet& Kernels)
    : Size(Size), FirstRadix(Size / Kernels.Lanes) {
  const size_t Lanes = Kernels.Lanes, RowCount = Size / Lanes;
  AddTwiddles(Lanes, Lanes, Size);
  AddTwiddles(RowCount / Lanes, Lanes, RowCount);

  while (FirstRadix > FftRadix) FirstRadix /= FftRadix;
  RowOrder = Interleave(RowOrder, FirstRadix);
  while (RowOrder.size() < RowCount) {
    AddTwiddles(RowOrder.size(), FftRadix, RowOrder.size() * FftRadix);
    RowOrder = Interleave(RowOrder, FftRadix);
  }
  Twiddles = std::vector(Twiddles.begin(), Twiddles.end());  // growing them left up to half unused
}

/// exp(-j 2 pi K N / Period) for each K below Count and, within that, each N below Radix.
void FftPlan::AddTwiddles(size_t Count, size_t Radix, size_t Period) {
  for (size_t K = 0; K < Count; ++K) {
    for (size_t N = 0; N < Radix; ++N) {
      Twiddles.emplace_back(
          std::polar(1.0, -2 * std::numbers::pi * double(K * N) / double(Period)));
    }
  }
}

std::shared_ptr<const FftPlan> SharedFftPlan(size_t Size, const KernelSet& Kernels) {
  return ShareTable<FftPlan>(Size, Kernels, [&] { return FftPlan(Size, Kernels); });
}

}  // namespace noxa
