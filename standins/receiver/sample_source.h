// The bytes of the stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "standins/receiver/band.h"
#include "standins/receiver/simulated_bus.h"

namespace noxa::sim {

struct StreamFormat {
  int SampleRate;
  size_t WordBytes;  ///< Of I and of Q: 4 or 2.
  Tuning Tuned;

  size_t SampleBytes() const { return 2 * WordBytes; }
};

class SampleSource {
 public:
  /// Count samples as they travel, the first of which has the number Position. They last until the
  /// next call.
  std::span<uint8_t> Make(const std::shared_ptr<const StreamSetup>& Wanted,
                          const StreamFormat& Format, uint64_t Position, size_t Count);

 private:
  template <class Word>
  std::span<uint8_t> MakeWords(std::vector<Word>& Words, const StreamFormat& Format,
                               uint64_t Position, size_t Count);

  template <class Word>
  void Digitise(std::span<Word> Words, const StreamFormat& Format);

  std::shared_ptr<const StreamSetup> Setup;
  int SampleRate = 0;
  std::optional<Band> Air;  // made for that setup and rate
  Slice Heard;
  size_t Used = 0;  // of Heard
  std::vector<int32_t> LongWords;
  std::vector<int16_t> ShortWords;
};

/// The 32-bit format shows the latch in the lowest bits of its first two words.
void ShowOverload(std::span<uint8_t> Samples, const StreamFormat& Format, bool Latched);

}  // namespace noxa::sim
