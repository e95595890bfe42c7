#include "primitives/fft.h"

#include <numbers>

namespace noxa {

Fft::Fft(size_t Size) : Twiddles(Size / 2), Work(Size) {
  for (size_t K = 0; K < Twiddles.size(); ++K) {
    Twiddles[K] = Complex(std::polar(1.0, -2 * std::numbers::pi * double(K) / double(Size)));
  }
}

void Fft::Forward(std::span<const Complex> In, std::span<Complex> Out) noexcept {
  if (In.data() != Out.data()) std::ranges::copy(In, Out.begin());
  Complex* From = Out.data();
  Complex* To = Work.data();
  const size_t Half = Size() / 2;
  for (size_t Stride = 1; Stride <= Half; Stride *= 2, std::swap(From, To)) {
    for (size_t Base = 0; Base < Half; Base += Stride) {
      for (size_t K = Base; K < Base + Stride; ++K) {
        To[Base + K] = From[K] + From[K + Half];
        To[Base + K + Stride] = (From[K] - From[K + Half]) * Twiddles[Base];
      }
    }
  }
  if (From != Out.data()) std::copy_n(From, Size(), Out.begin());
}

void Fft::Inverse(std::span<const Complex> In, std::span<Complex> Out) noexcept {
  Forward(In, Out);
  std::reverse(Out.begin() + 1, Out.end());
}

}  // namespace noxa
