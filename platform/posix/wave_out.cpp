/*
 * Simulates sound cards that consume audio in real time. Queue works out when each buffer will
 * have been played, and IsFree compares that moment with the steady clock, so no thread or timer
 * is needed. The same frames go to a Capture, which appends them to a WAV file if
 * NOXA_SOUND_CARD_FOLDER is set and otherwise drops them.
 */
#include "platform/wave_out.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace noxa::platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int Devices = 4;
// Two channels of 32 bits, as the WAV header declares.
constexpr uint32_t FrameBytes = 8;

/// Keeps what a card is given in a WAV file that is complete after every write.
class Capture {
 public:
  Capture(int Device, uint32_t Rate) : Rate(Rate) {
    const char* Folder = std::getenv("NOXA_SOUND_CARD_FOLDER");
    if (!Folder) return;
    std::error_code Ignored;
    std::filesystem::path Path;
    // Takes the first unused number, so earlier recordings are kept: card0-0.wav, then
    // card0-1.wav.
    for (int Index = 0; Path.empty() || std::filesystem::exists(Path, Ignored); ++Index) {
      Path = std::filesystem::path(Folder) /
             ("card" + std::to_string(Device) + "-" + std::to_string(Index) + ".wav");
    }
    File.open(Path, std::ios::binary);
    WriteHeader();
  }

  void Write(std::span<const std::byte> Frames) {
    // The size is checked before the block is added, so the last block may pass the limit. Just
    // under 16 MiB remain for it before the header's 32-bit sizes would wrap.
    if (!File.is_open() || DataBytes > MaxDataBytes) return;
    // WriteHeader leaves the position just behind the header, so without this seek a block would
    // overwrite the first samples.
    File.seekp(0, std::ios::end);
    File.write(reinterpret_cast<const char*>(Frames.data()), std::ssize(Frames));
    DataBytes += static_cast<uint32_t>(Frames.size());
    WriteHeader();
  }

 private:
  static constexpr uint32_t MaxDataBytes = 0xFF000000;

  void WriteHeader() {
    // Written as raw memory: the members align without padding and make up the 44 bytes of the
    // header. RiffBytes leaves out the first 8 of them, hence the 36.
    const struct {
      char Riff[4] = {'R', 'I', 'F', 'F'};
      uint32_t RiffBytes;
      char WaveFmt[8] = {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
      uint32_t FmtBytes = 16;
      uint16_t Pcm = 1, Channels = 2;
      uint32_t Rate, ByteRate;
      uint16_t BlockAlign = FrameBytes, Bits = 32;
      char Data[4] = {'d', 'a', 't', 'a'};
      uint32_t DataBytes;
    } Header{.RiffBytes = DataBytes + 36,
             .Rate = Rate,
             .ByteRate = Rate * FrameBytes,
             .DataBytes = DataBytes};
    File.seekp(0).write(reinterpret_cast<const char*>(&Header), sizeof Header).flush();
  }

  std::ofstream File;
  uint32_t Rate;
  uint32_t DataBytes = 0;
};

class SimulatedCard final : public WaveOut {
 public:
  explicit SimulatedCard(const Settings& Wanted)
      : Rate(Wanted.Rate), DoneAt(Wanted.BufferCount), Played(Wanted.Device, Wanted.Rate) {}

  // A buffer that was never queued holds the clock's epoch and so counts as free.
  bool IsFree(size_t Buffer) const override { return DoneAt[Buffer] <= Clock::now(); }

  bool Queue(size_t Buffer, std::span<const std::byte> Frames) override {
    // Converts to clock ticks before dividing, which keeps fractions of a second: 480 frames at
    // 48000 Hz last 10 ms.
    const auto Duration = Clock::duration(std::chrono::seconds(Frames.size() / FrameBytes)) / Rate;
    // Playing starts when the audio queued earlier ends, or now if the card has fallen silent.
    DoneAt[Buffer] = SilentAt = std::max(SilentAt, Clock::now()) + Duration;
    Played.Write(Frames);
    return true;
  }

 private:
  int Rate;
  std::vector<Clock::time_point> DoneAt;
  Clock::time_point SilentAt;
  Capture Played;
};

}  // namespace

int WaveOut::DeviceCount() { return Devices; }

std::u16string WaveOut::DeviceName(int Device) {
  if (Device < 0 || Device >= Devices) return {};
  return std::u16string(u"Simulated sound card ") + static_cast<char16_t>(u'0' + Device);
}

std::unique_ptr<WaveOut> WaveOut::Open(const Settings& Wanted) {
  if (Wanted.Device < 0 || Wanted.Device >= Devices) return nullptr;
  return std::make_unique<SimulatedCard>(Wanted);
}

}  // namespace noxa::platform
