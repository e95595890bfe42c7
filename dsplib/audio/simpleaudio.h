// The sound-card layer.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/wave_out.h"
#include "primitives/samples.h"

namespace noxa {

/// One output: a ring of buffers that a sound card plays in turn. It is closed until AudioOutOpen,
/// and for one thread at a time.
class AudioOutSlot {
 public:
  static constexpr int Refused = -1;
  static constexpr int RingFull = -2;

  /// Times are in seconds: that of one buffer, and that of the ring. Replaces what was open.
  bool AudioOutOpen(int Device, float Rate, float BufferTime, uint16_t ValidBits, float TotalTime);
  void AudioOutClose() { Handle.reset(); }

  /// Queues one block and never waits. Gives the number of buffers queued before it, Refused or
  /// RingFull; a closed output gives 0.
  int AudioOutWrite(std::span<const AudioFrame> Frames);

 private:
  std::unique_ptr<platform::WaveOut> Handle;
  size_t BytesPerBuffer = 0;
  size_t BufferCount = 0;
  size_t NextIndex = 0;
};

/// At most 200.
int AudioOutDevCount();

/// At most 31 characters, each the low byte of its UTF-16 unit.
std::string AudioOutDevName(int Device);

}  // namespace noxa
