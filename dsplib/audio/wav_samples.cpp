#include "dsplib/audio/wav_samples.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace noxa {
namespace {

constexpr size_t IqValueBytes = 3;
constexpr size_t AudioValueBytes = 2;
constexpr double IqFullScale = 8388607;
constexpr double AudioFullScale = 32767;

/// Stores the low bytes of a value and moves on.
template <size_t Width>
void Put(std::byte*& Next, int32_t Value) {
  std::memcpy(Next, &Value, Width);
  Next += Width;
}

/// Loads a signed value and moves on.
template <size_t Width>
float Take(const std::byte*& Next, double FullScale) {
  int32_t Value = static_cast<int8_t>(Next[Width - 1]);
  for (size_t Byte = Width - 1; Byte-- > 0;) Value = Value << 8 | static_cast<uint8_t>(Next[Byte]);
  Next += Width;
  return static_cast<float>(Value / FullScale);
}

}  // namespace

// This runs on the hardware's thread at its full rate, so I and Q go side by side, without a
// branch. The product is formed in double precision, where it is exact.
void EncodeIq(std::span<const Complex> Samples, std::span<std::byte> Bytes) noexcept {
  std::byte* Next = Bytes.data();
  for (const Complex& Sample : Samples) {
    __m128d Pair = _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadu_si64(&Sample)));
    Pair = _mm_and_pd(Pair, _mm_cmpord_pd(Pair, Pair));
    Pair = _mm_max_pd(_mm_min_pd(Pair, _mm_set1_pd(1)), _mm_set1_pd(-1));
    const __m128i Values = _mm_cvttpd_epi32(_mm_mul_pd(Pair, _mm_set1_pd(IqFullScale)));
    Put<IqValueBytes>(Next, _mm_cvtsi128_si32(Values));
    Put<IqValueBytes>(Next, _mm_cvtsi128_si32(_mm_srli_epi64(Values, 32)));
  }
}

void DecodeIq(std::span<const std::byte> Bytes, std::span<Complex> Samples) noexcept {
  const std::byte* Next = Bytes.data();
  for (Complex& Sample : Samples) {
    Sample.real(Take<IqValueBytes>(Next, IqFullScale));
    Sample.imag(Take<IqValueBytes>(Next, IqFullScale));
  }
}

void EncodeAudio(std::span<const AudioFrame> Frames, bool Stereo,
                 std::span<std::byte> Bytes) noexcept {
  std::byte* Next = Bytes.data();
  for (const AudioFrame& Frame : Frames) {
    Put<AudioValueBytes>(Next, Frame.Left >> 16);
    if (Stereo) Put<AudioValueBytes>(Next, Frame.Right >> 16);
  }
}

void DecodeAudio(std::span<const std::byte> Bytes, bool Stereo,
                 std::span<Complex> Frames) noexcept {
  const std::byte* Next = Bytes.data();
  for (Complex& Frame : Frames) {
    const float Left = Take<AudioValueBytes>(Next, AudioFullScale);
    Frame = {Left, Stereo ? Take<AudioValueBytes>(Next, AudioFullScale) : Left};
  }
}

}  // namespace noxa
