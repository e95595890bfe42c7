// A small host program: it receives a station or plays a recording, through the exports alone.
#include <noxa/dsplib.h>
#include <noxa/fx3basic.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <utility>

#include "options.h"

namespace {

constexpr RxTarget Rx = {0, 0};

char Buffer[DspMaxReplyBytes];  // each command's record, and then its reply
// The handler in main sets this and Listen polls it; the type is one that a signal handler may
// write.
volatile std::sig_atomic_t Interrupted = 0;

// Puts the field's bytes at End and moves End past them, with no padding between fields. All
// fields of a command together must fit in Buffer.
void Append(char*& End, const auto& Field) {
  End = std::copy_n(reinterpret_cast<const char*>(&Field), sizeof Field, End);
}

/// A file name: UTF-16 with one 8-bit character in each unit. The library refuses 1024 of them.
void Append(char*& End, const std::string& Name) {
  // Cutting at 1024 bounds the name to 1025 units with its zero, 2050 bytes, and still leaves a
  // longer one to be refused. The unsigned type keeps characters above 127 from turning into large
  // units.
  for (const unsigned char Character : Name.substr(0, 1024) + '\0')
    Append(End, char16_t{Character});
}

// Writes the fields from left to right and lets the reply replace them, so a reply must be read
// before the next Send. With no fields, the command gets whatever the last reply left in Buffer.
int Send(uint32_t Code, const auto&... Fields) {
  [[maybe_unused]] char* End = Buffer;
  (Append(End, Fields), ...);
  uint32_t ReplyBytes;
  return DecodeCmdDspLib(Code, Buffer, &ReplyBytes);
}

template <class Field>
Field Reply(size_t Offset = 0) {
  Field Value;
  std::memcpy(&Value, Buffer + Offset, sizeof Value);
  return Value;
}

/// Reads a counted text of the reply, as far as it is printable ASCII, and moves Offset past it.
std::string ReplyText(size_t& Offset) {
  // The count is in bytes, so 16 means 8 units.
  const size_t End = Offset + sizeof(uint32_t) + Reply<uint32_t>(Offset);
  std::string Text;
  for (Offset += sizeof(uint32_t); Offset < End; Offset += sizeof(char16_t)) {
    const auto Unit = Reply<char16_t>(Offset);
    if (Unit >= ' ' && Unit <= '~') Text += char(Unit);
  }
  // For a blank text the search gives npos, and npos + 1 is 0, which erases everything.
  return Text.erase(Text.find_last_not_of(' ') + 1);
}

void Require(bool Succeeded, const std::string& Failure) {
  if (!Succeeded) throw std::runtime_error(Failure);
}

struct Tuning {
  uint32_t Centre = 98'500'000;  // Hz
  int32_t Offset = 0;
  ModeChoice Mode = {"", DemodModeWbfm, 180000};
  bool Demodulates = true;  // false for a recording of audio
};

Tuning OpenReceiver(const Options& Chosen) {
  uint16_t Vendor, Product;
  uint8_t Serial[Fx3SerialReplyBytes];
  Require(FindDeviceInfo_fx3(0, &Vendor, &Product) == Fx3Ok && ReadSN_fx3(0, Serial) == Fx3Ok,
          "no receiver was found");
  char Version[DspVersionTextBytes];
  InitDspLib(Version, Vendor, Product, reinterpret_cast<char*>(Serial), false, false, 0);
  Send(DspCmdGetHwStatus);
  Require(Reply<uint32_t>() == 0, "the receiver does not open");

  Require(Send(DspCmdGetHwConfDesc, Chosen.Configuration) == 0, "there is no such configuration");
  std::printf("Receiver %.32s: %s\n", Serial, Buffer + sizeof(uint32_t));
  Require(Send(DspCmdSelectHwConf, Chosen.Configuration) == 0, "the configuration does not load");

  Tuning Station;
  Station.Centre = Chosen.Frequency.value_or(Station.Centre);
  Send(DspCmdSetHwLo, HwLoRecord{Rx.ChannelIdx, Station.Centre});
  return Station;
}

Tuning OpenRecording(const Options& Chosen) {
  char Version[DspVersionTextBytes];
  InitDspLib(Version, 0, 0, "", true, false, 0);
  const bool Named = Send(DspCmdGetWavFileInfo, Chosen.Play) == 0;
  const auto File = Reply<WavFileInfo>();
  Require(Named && File.Check != FileCheckUnreadable, "cannot read " + Chosen.Play);
  Require(File.Check == FileCheckOwn, Chosen.Play + " is not a recording of this library");
  std::printf("Recording %s: %.1f s at %u Hz\n", Chosen.Play.c_str(), File.DurationMs / 1000.0,
              File.SampleRate);

  const uint32_t Centre = File.Auxi.CenterFreq;
  // The unsigned difference wraps and the cast brings the sign back: 98,400,000 with a centre of
  // 98,500,000 gives -100,000. The mode is in the low four bits of Maker.Mode, the recording type
  // in bits 1 and 2 of Maker.Flags.
  return {Centre,
          Chosen.Frequency ? int32_t(*Chosen.Frequency - Centre) : File.Maker.TuningFrequency,
          ModeChoice{"", DemodMode(File.Maker.Mode & 15), int32_t(File.Maker.BandWidth)},
          (File.Maker.Flags >> 1 & 3) == RecTypeIq};
}

void AddReceiver(const Tuning& Station, bool FromFile) {
  // The channel has to open first; if it fails, && skips the receiver.
  Require(Send(DspCmdOpenChannel, OpenChannelRecord{Rx.ChannelIdx, FromFile}) == OutcomeDone &&
              Send(DspCmdOpenRx, OpenRxRecord{Rx, false, 0, 0}) == OutcomeDone,
          "this sample rate cannot be received");
  Send(DspCmdSetTuningFrequency, RxIntRecord{Rx, Station.Offset});
  Send(DspCmdSetDemodMode, RxIntRecord{Rx, Station.Mode.Mode});
  Send(DspCmdSetBandWidth, RxIntRecord{Rx, Station.Mode.BandWidth});
  Send(DspCmdSetAgc, AgcRecord{Rx, true, AgcFast});
  Send(DspCmdSetAgcAutoThreshold, RxFloatRecord{Rx, 50});
  Send(DspCmdSetWBFmRds, RxByteRecord{Rx, true});
  Send(DspCmdSetSpectrumWindow, uint32_t{WindowBlackmanHarris});
}

void StartRecording(RecType Type, uint32_t Centre, const std::string& Path) {
  RecHeaderRecord Header{};
  Header.Type = uint8_t(Type);
  Header.CenterFreq = Centre;
  Send(DspCmdSetRecHeader, Header);
  Send(DspCmdSetRecFileLimits, RecFileLimitsRecord{0, 0, 2048});
  Require(Send(DspCmdStartRecording, Header, Path) == 0, "cannot write " + Path);
}

// The spectrum reply is a 16-bit count, that many level bytes, and then the meters. All of it is
// read before the next Send.
void ShowStatus(double Seconds) {
  Send(DspCmdGetChannelSpectrumScaled,
       ChannelSpanRecord{Rx.ChannelIdx, {INT32_MIN, INT32_MAX, 33}});
  const auto Points = Reply<uint16_t>();
  std::string Spectrum;
  for (size_t Point = 0; Point < Points; ++Point) {
    // A byte counts dB down from 50, and a character covers 8 dB: 88 is -38 dB, and (-38 + 110) /
    // 8 = 9 picks '@'.
    const int Db = 50 - Reply<uint8_t>(sizeof Points + Point);
    Spectrum += " .:-=+*#%@"[std::clamp((Db + 110) / 8, 0, 9)];
  }
  const float Level = Reply<SlotMeters>(sizeof Points + Points).SMeter[Rx.RxIdx];
  Send(DspCmdGetWBFmStereo, Rx);
  std::printf("%4.1f s |%s| %6.1f dB %s", Seconds, Spectrum.c_str(), Level,
              Reply<uint8_t>() ? "stereo" : "mono");

  Send(DspCmdGetWBFMStationRds, Rx);
  size_t Offset = sizeof(uint16_t);  // past the station's code
  // ReplyText moves Offset, so Name has to be read before Text.
  const std::string Name = ReplyText(Offset), Text = ReplyText(Offset);
  if (!Name.empty()) std::printf("  %s: %s", Name.c_str(), Text.c_str());
  std::printf("\n");
  std::fflush(stdout);
}

/// Until the time is up, Ctrl-C, or the end of a playback, where the library's clock stands still.
void Listen(double Duration, bool Playing) {
  // Differs from a first reading of 0, which would otherwise look like a clock that stands still.
  uint32_t LastMs = ~0u;
  for (double Seconds = 0; Seconds < Duration && !Interrupted;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Send(DspCmdGetPlayRecTime);
    // Stores the new time and compares it with the one of half a second before; two equal readings
    // end a playback.
    if (Playing && std::exchange(LastMs, Reply<uint32_t>()) == Reply<uint32_t>()) return;
    ShowStatus(Seconds += 0.5);
  }
}

void Run(const Options& Chosen) {
  const bool Playing = !Chosen.Play.empty();
  Tuning Station = Playing ? OpenRecording(Chosen) : OpenReceiver(Chosen);
  Station.Mode = Chosen.Mode.value_or(Station.Mode);
  AddReceiver(Station, Playing);

  const int Status = Send(DspCmdStart, StartRecord{true, 0, Playing, 1, AudioStreamOff});
  // A failed sound card alone does not end the run; any other bit does.
  Require((Status & ~HwStatusSoundCardFailed) == 0, "the receiver does not start");
  Send(DspCmdSetRxOutVolume, RxOutVolumeRecord{Rx, 0, 1, 1});

  const std::string Path = Chosen.Folder + (Chosen.RecordIq ? "/iq000.wav" : "/audio000.wav");
  if (Station.Demodulates) {
    StartRecording(Chosen.RecordIq ? RecTypeIq : RecTypeAudio, Station.Centre, Path);
  }
  // Playback starts after the recorder, so that the recorder is ready for the first block.
  Require(!Playing || Send(DspCmdStartPlayback, Chosen.Play) == 0, "cannot play " + Chosen.Play);
  Listen(Chosen.Seconds.value_or(Playing ? 1e9 : 6), Playing);

  Send(DspCmdStopRecording);
  Require(Reply<StopRecordingReply>().RecorderStatus == 0, "not all was written to " + Path);
  if (Station.Demodulates) std::printf("Saved %s\n", Path.c_str());
}

}  // namespace

int main(int Count, char** Arguments) {
  std::signal(SIGINT, [](int) { Interrupted = 1; });
  int Result = 0;
  try {
    const Options Chosen = ParseOptions(std::span(Arguments, Count).subspan(1));
    // Returns before any command has been sent; the result is 1 if the text cannot be written.
    if (Chosen.Help) return std::fputs(Usage, stdout) < 0;
    Run(Chosen);
  } catch (const std::runtime_error& Failure) {
    std::fprintf(stderr, "Error: %s\n", Failure.what());
    Result = 1;
  }
  // These run after a reported failure too, so a receiver that opened is stopped and shut down on
  // the way out.
  Send(DspCmdStop);
  Send(DspCmdShutdown);
  return Result;
}
