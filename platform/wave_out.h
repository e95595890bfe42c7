#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace noxa::platform {

/// An open sound card with a fixed set of buffers, which it plays in the order they are queued.
/// Frames are two 32-bit samples. One thread at a time may use it; only opening and closing block.
///
/// On Linux it is a stand-in that takes buffers at the pace of a clock. When the environment
/// variable NOXA_SOUND_CARD_FOLDER names a folder, it keeps what it is given there, each opening of
/// device D in the first free one of cardD-0.wav, cardD-1.wav ...
class WaveOut {
 public:
  struct Settings {
    int Device;
    int Rate;  // Hz
    uint16_t ValidBits;
    size_t BufferCount;
    size_t BytesPerBuffer;
  };

  static int DeviceCount();

  /// At most 31 units; empty for a device that does not answer.
  static std::u16string DeviceName(int Device);

  /// Null when the device refuses or the buffers cannot be had.
  static std::unique_ptr<WaveOut> Open(const Settings& Wanted);

  /// Drops what is still queued.
  virtual ~WaveOut() = default;

  /// True unless the buffer is queued or playing.
  virtual bool IsFree(size_t Buffer) const = 0;

  /// Copies at most BytesPerBuffer bytes into a free buffer and queues it. A buffer that the device
  /// refuses stays free.
  virtual bool Queue(size_t Buffer, std::span<const std::byte> Frames) = 0;
};

}  // namespace noxa::platform
