#include "dsplib/audio/simpleaudio.h"

#include "platform/console.h"

namespace noxa {
namespace {

constexpr int MaxDevices = 200;

// Hosts add receivers before their first Start, when no buffering has been chosen yet.
constexpr double DefaultTotalTime = 0.5;

// The address space is the host's: a ring that would take more of it counts as not to be had.
constexpr double MaxRingBytes = 256 << 20;

}  // namespace

bool AudioOutSlot::AudioOutOpen(int Device, float Rate, float BufferTime, uint16_t ValidBits,
                                float TotalTime) {
  AudioOutClose();
  const double ByteRate = double{Rate} * sizeof(AudioFrame);
  const double BufferBytes = std::trunc(ByteRate * BufferTime);
  double RingBytes = ByteRate * TotalTime;
  if (RingBytes < BufferBytes) RingBytes = ByteRate * DefaultTotalTime;
  if (RingBytes > MaxRingBytes) return false;

  BytesPerBuffer = size_t(BufferBytes);
  BufferCount = size_t(RingBytes / BufferBytes);
  NextIndex = 0;
  Handle = platform::WaveOut::Open({Device, int(Rate), ValidBits, BufferCount, BytesPerBuffer});
  return Handle != nullptr;
}

int AudioOutSlot::AudioOutWrite(std::span<const AudioFrame> Frames) {
  if (!Handle) return 0;
  if (!Handle->IsFree(NextIndex)) return RingFull;
  if (Frames.size_bytes() > BytesPerBuffer) {
    platform::Print("NumSamples * 2 * 4 <= WAVE_OUT_BUFFER_SIZE");
    return Refused;
  }

  int Queued = 0;
  for (size_t Index = 0; Index < BufferCount; ++Index) Queued += !Handle->IsFree(Index);
  if (Frames.empty()) return Queued;
  if (!Handle->Queue(NextIndex, std::as_bytes(Frames))) return Refused;
  NextIndex = (NextIndex + 1) % BufferCount;
  return Queued;
}

int AudioOutDevCount() { return std::min(platform::WaveOut::DeviceCount(), MaxDevices); }

std::string AudioOutDevName(int Device) {
  std::string Name;
  for (const char16_t Unit : platform::WaveOut::DeviceName(Device)) {
    // A low byte of 0 would end this name early, and shift every later one in the host's list.
    Name += (Unit & 0xFF) != 0 ? static_cast<char>(Unit) : '?';
  }
  return Name;
}

}  // namespace noxa
