// Samples as a recording holds them: IQ in 24 bits, audio in 16, both little-endian. Each function
// converts all the samples; Bytes has at least the length that they take in a file.
#pragma once

#include <cstddef>
#include <span>

#include "primitives/samples.h"

namespace noxa {

inline constexpr size_t IqFrameBytes = 6;

/// Truncates toward zero and saturates at full scale; NaN gives 0.
void EncodeIq(std::span<const Complex> Samples, std::span<std::byte> Bytes) noexcept;
void DecodeIq(std::span<const std::byte> Bytes, std::span<Complex> Samples) noexcept;

/// Mono keeps the left side, and plays on both.
void EncodeAudio(std::span<const AudioFrame> Frames, bool Stereo,
                 std::span<std::byte> Bytes) noexcept;
void DecodeAudio(std::span<const std::byte> Bytes, bool Stereo, std::span<Complex> Frames) noexcept;

}  // namespace noxa
