// Makes and reads recordings without the library's code, and drives its recording commands.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "tests/support/dsp_host.h"
#include "tests/support/signals.h"

namespace noxa::test {

inline constexpr size_t HeaderBytes = 316;
inline constexpr size_t IqBlockBytes = 73728;
inline constexpr size_t StereoBlockBytes = 12288;

struct Format {
  uint32_t Rate = 192000;
  uint16_t Channels = 2;
  uint16_t BlockAlign = 6;
  uint8_t Flags = 0;
  uint8_t Valid = 1;
  std::string Next = {};
};

inline const Format StereoAudio = {.Rate = 48000, .BlockAlign = 4, .Flags = 2};

/// A header with sizes of 0, and the tuning 111 Hz, 2222 Hz wide, mode 4.
std::string HeaderOf(const Format& Wanted);

std::string RandomBytes(size_t Count, unsigned Seed = 1);

/// A file of random samples. Gives all its bytes.
std::string MakeFile(const std::string& Name, size_t DataBytes, const Format& Wanted = {});

/// Samples within full scale, as 24-bit frames.
std::string IqBytes(std::span<const Complex> Samples);

/// A file as the library left it.
struct Wav {
  explicit Wav(const std::string& Name) : Bytes(ReadFile(Name)) {}

  std::string Data() const { return Bytes.substr(HeaderBytes); }
  std::string Next() const { return Bytes.substr(112, 96).c_str(); }
  std::string StartTime() const { return Bytes.substr(44, 16); }
  std::string StopTime() const { return Bytes.substr(60, 16); }
  std::string Tuning() const { return Bytes.substr(220, 10); }

  /// Whether it has this many bytes of samples, and both size fields say so.
  testing::AssertionResult Holds(size_t DataBytes) const;

  std::string Bytes;
};

/// Compares without printing megabytes.
testing::AssertionResult SameBytes(std::string_view Found, std::string_view Expected);

class Studio : public DspHost {
 public:
  using DspHost::DspHost;

  /// Without hardware: channel 0 and Start, but no receiver. So nothing is played until OpenRx.
  void StartPump(bool SoundCard = false);
  void OpenRx() { Send(DspCmdOpenRx, OpenRxRecord{Rx0, 0, 0, 0}); }

  /// Gives the bytes that a header holds for these settings.
  std::string Tune(int32_t Frequency, int32_t BandWidth, DemodMode Mode);

  int32_t Limit(uint32_t Files, uint32_t MiB);
  int32_t Record(RecType Type, std::string_view Name);

  /// The status, the blocks left unwritten and the blocks written.
  using Report = std::array<uint32_t, 3>;
  Report Finish() { return Send(DspCmdStopRecording).As<Report>(); }

  WavFileInfo Info(std::string_view Name);
  int32_t Play(std::string_view Name);

  /// Plays a recording from the current position to its end, and gives Rx0's mono audio.
  std::vector<float> Hear(std::string_view Name);

  int32_t Cut(std::string_view Source, std::string_view Destination, uint32_t FromMs,
              uint32_t ToMs);

  PlayRecStatus Status() { return Send(DspCmdGetPlayRecStatus).As<PlayRecStatus>(); }
  uint32_t State() { return Status().State; }
  bool BecomesIdle();

  /// Waits for the end of a playback that an audio recording hides from State.
  bool PlaybackEnds();

  std::u16string CurrentName();
  uint32_t TimeMs() { return Send(DspCmdGetPlayRecTime).As<uint32_t>(); }
  float ChannelRate() { return Send(DspCmdGetInputSampleRate, 0).As<float>(); }
};

inline constexpr UtcTime CutStart = {2020, 2, 6, 29, 23, 59, 58, 1};
inline constexpr UtcTime CutStop = {2020, 3, 0, 1, 0, 0, 1, 999};

}  // namespace noxa::test
