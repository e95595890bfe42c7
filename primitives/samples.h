// The forms that signals take throughout the DSP library.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace noxa {

/// I and Q, or left and right, with full scale 1.
using Complex = std::complex<float>;

/// What sound cards are given: full scale is that of the type.
struct AudioFrame {
  int32_t Left;
  int32_t Right;

  bool operator==(const AudioFrame&) const = default;
};

inline constexpr size_t InputBlockSamples = 12288;  // the unit of a channel's processing
inline constexpr size_t AudioBlockFrames = 3072;    // 64 ms
inline constexpr int AudioRate = 48000;             // Hz
inline constexpr int BaseChannelRate = 192000;      // Hz; an input block is 64 ms here

/// True for 192000 Hz times 1, 2, 4 ... 128: the rates whose blocks add up to audio blocks.
constexpr bool IsChannelRate(int64_t Rate) {
  for (int Doublings = 0; Doublings <= 7; ++Doublings) {
    if (Rate == int64_t{BaseChannelRate} << Doublings) return true;
  }
  return false;
}

constexpr size_t RoundUp(size_t Count, size_t Unit) { return (Count + Unit - 1) / Unit * Unit; }

/// Truncates toward zero and saturates; NaN gives 0. For types of up to 32 bits.
template <class Integer>
Integer Saturate(double Value) {
  using Limits = std::numeric_limits<Integer>;
  if (std::isnan(Value)) return 0;
  return static_cast<Integer>(std::clamp<double>(Value, Limits::min(), Limits::max()));
}

/// False for NaN, infinities, and values that no signal reaches. A recursive state is tested once a
/// block and reset when it fails, so that nothing poisons a stage for good.
inline bool IsSane(double Value) { return std::abs(Value) < 1e6; }
inline bool IsSane(Complex Value) { return IsSane(Value.real()) && IsSane(Value.imag()); }

}  // namespace noxa
