#include "extio/sample_conversion.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace noxa::extio {
namespace {

template <class Word>
float WordAt(const std::byte* Wire, size_t Index) {
  Word Value;
  std::memcpy(&Value, Wire + Index * sizeof Value, sizeof Value);
  return static_cast<float>(Value);
}

// The exchange is known at compile time so that the loop vectorises.
template <class Word, bool IqSwap>
void Convert(const std::byte* __restrict Wire, float Gain, float* __restrict Iq, size_t Samples) {
  constexpr float FullScale = -static_cast<float>(std::numeric_limits<Word>::min());
  const float Scale = Gain / FullScale;
  for (size_t Sample = 0; Sample < Samples; ++Sample) {
    Iq[2 * Sample] = WordAt<Word>(Wire, 2 * Sample + IqSwap) * Scale;
    Iq[2 * Sample + 1] = WordAt<Word>(Wire, 2 * Sample + !IqSwap) * Scale;
  }
}

template <class Word>
constexpr auto Converter(bool IqSwap) {
  return IqSwap ? Convert<Word, true> : Convert<Word, false>;
}

}  // namespace

void ConvertSamples(std::span<const std::byte> Wire, WireFormat Format, float Gain, bool IqSwap,
                    std::span<float> Iq) noexcept {
  const auto Run =
      Format == WireFormat::Int32Pairs ? Converter<int32_t>(IqSwap) : Converter<int16_t>(IqSwap);
  Run(Wire.data(), Gain, Iq.data(), Iq.size() / 2);
}

}  // namespace noxa::extio
