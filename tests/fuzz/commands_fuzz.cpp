// The input is a sequence of steps for a DSP library that is receiving: commands, IQ callbacks and
// a little more. Each step begins with its code.
#include <bit>
#include <thread>
#include <utility>

#include "dsplib/audio/wav_header.h"
#include "standins/signals/fm_transmitter.h"
#include "tests/fuzz/fuzz.h"
#include "tests/support/dsp_host.h"
#include "tests/support/signals.h"
#include "tests/system/record_layouts.h"

using namespace noxa;
using namespace noxa::test;

namespace {

// The codes beyond those of commands.
enum StepCode {
  StepInit = 190,
  StepNewHardware,
  StepSetRate,
  StepLetThreadsRun,
  FirstReopenStep,  // one code for each of Rates
  FirstCallbackStep = 200
};

constexpr int32_t Rates[] = {192000, 384000, 768000, 1536000, 6144000, 24576000};
static_assert(FirstReopenStep + std::size(Rates) == FirstCallbackStep);

// These bound the time and the disk that an input takes. At 192000 Hz the samples are a second of
// signal, a little more than RDS needs to name the station.
constexpr int MaxSteps = 100;
constexpr size_t MaxSamples = 16 * InputBlockSamples;

using Limits = std::numeric_limits<float>;
constexpr float WildFloats[] = {Limits::quiet_NaN(),
                                Limits::infinity(),
                                -Limits::infinity(),
                                Limits::max(),
                                Limits::lowest(),
                                Limits::denorm_min(),
                                -0.0f,
                                1e5f};
constexpr int32_t WildInts[] = {INT32_MIN, INT32_MAX, -1, 255, 16384, 48000, 65535, 96000};
constexpr std::string_view Texts[] = {"", "1.2", "9.9", "SN2",
                                      "0123456789012345678901234567890123456789"};
constexpr std::u16string_view FileNames[] = {u"a000.wav", u"a001.wav",      u"b999.wav",  u"c",
                                             u"",         u"none/a000.wav", u"\u0100.wav"};

/// Those that change the library beyond its channels and its hardware module, which each input sets
/// up afresh, so that the next input finds it as it was.
bool ChangesTheLibrary(uint8_t Code) {
  constexpr uint32_t Codes[] = {DspCmdStart,
                                DspCmdStop,
                                DspCmdShutdown,
                                DspCmdGetHwConfDesc,
                                DspCmdSelectHwConf,
                                DspCmdSetIqMode,
                                DspCmdSetIqCorrection,
                                DspCmdSetSoundCardBufferSize,
                                DspCmdSetSpectrumWindow,
                                DspCmdSetRecHeader,
                                DspCmdSetIqWriterBufferMs,
                                DspCmdSetRecFileLimits,
                                DspCmdStartRecording,
                                DspCmdStopRecording,
                                DspCmdGetWavFileInfo,
                                DspCmdStartPlayback,
                                DspCmdPausePlayback,
                                DspCmdResumePlayback,
                                DspCmdSetPlaybackPosition,
                                DspCmdCutWavFile};
  return Code == StepInit || Code == StepNewHardware || std::ranges::count(Codes, Code) > 0;
}

/// An integer or a float: small, of the size of a frequency or a gain, wild, or any.
uint32_t TakeWord(FuzzInput& Input) {
  const uint8_t Kind = Input.Take() % 32;
  if (Kind < 16) return Kind;
  if (Kind < 20) return Input.Take<int16_t>() * (1 << 2 * (Kind - 16));
  if (Kind < 24) return std::bit_cast<uint32_t>(float(Input.Take<int16_t>()) / 256);
  if (Kind < 27) return Input.Pick(WildInts);
  if (Kind < 30) return std::bit_cast<uint32_t>(Input.Pick(WildFloats));
  return Input.Take<uint32_t>();
}

/// Mostly 0, since that channel and that receiver exist.
uint32_t TakeIndex(FuzzInput& Input) {
  const uint8_t Choice = Input.Take();
  return Choice == 255 ? TakeWord(Input) : Choice < 192 ? 0 : Choice % 5;
}

/// A field of a kind that RecordLayout names.
std::string TakeField(FuzzInput& Input, char Kind) {
  switch (Kind) {
    case 'c':
    case 'r':
      return Pack(TakeIndex(Input));
    case 'b':
      return Pack(uint8_t(TakeWord(Input)));
    case 'w':
      return Pack(uint16_t(TakeWord(Input)));
    case 'd':
      return Pack(double(std::bit_cast<float>(TakeWord(Input))));
    case 'h':
      return std::string(sizeof(RecHeaderRecord), char(Input.Take() % 3));
    case 't':
      return Pack(Input.Pick(Texts), '\0');
    case 'n':
      return Pack(Input.Pick(FileNames), u'\0');
    case 'N': {
      const std::string Name = Pack(Input.Pick(FileNames));
      return Pack(uint32_t(Name.size()), Name);
    }
    default:
      return Pack(TakeWord(Input));
  }
}

std::string TakeRecord(FuzzInput& Input, uint8_t Code) {
  std::string Record;
  for (const char Kind : RecordLayout(Code)) Record += TakeField(Input, Kind);
  return Record;
}

/// A stereo station with RDS; every other mode finds something in it too.
const Signal& Station() {
  static const Signal Band = [] {
    Signal Samples = Noise(MaxSamples, 1e-3);
    const auto Groups = signals::EncodeRdsProgramme({0x1234, "FUZZ", "Text"});
    signals::FmTransmitter({{1000, 0.5}, {400, 0.3}, Groups}, BaseChannelRate).AddTo(Samples, 0.5f);
    return Samples;
  }();
  return Band;
}

/// Takes the callback's samples off the front of Rest, and perhaps spoils some.
void Callback(DspHost& Host, FuzzInput& Input, std::span<const Complex>& Rest) {
  constexpr size_t Counts[] = {12288, 12288, 24576, 49152, 6144, 12289, 1, 0};
  const auto Part = Rest.first(std::min(Input.Pick(Counts), Rest.size()));
  Rest = Rest.subspan(Part.size());
  Signal Samples(Part.begin(), Part.end());
  if (const uint8_t Spoil = Input.Take(); Spoil >= 128) {
    const float Value = Input.Pick(WildFloats);
    for (size_t N = 0; N < Samples.size(); N += size_t{1} << Spoil % 16)
      Samples[N] = {Value, Value};
  }
  Host.Push(Samples);
}

/// As a host does when its user picks another rate: the receiver gets a channel at that rate. The
/// library may be in any state, so each command may fail.
void Reopen(DspHost& Host, int32_t Rate) {
  Host.Hardware.Rate = Rate;
  Host.Send(DspCmdCloseChannel, 0);
  Host.Send(DspCmdOpenChannel, OpenChannelRecord{0, 0});
  Host.Send(DspCmdOpenRx, OpenRxRecord{Rx0, 0, 0, 0});
}

void CheckAndRemoveRecordings() {
  for (const auto& Entry : std::filesystem::directory_iterator(".")) {
    const std::string File = ReadFile(Entry);
    Check(File.empty() || sizeof(WavHeader) + Unpack<WavHeader>(File).WavByteRec == File.size(),
          "the header of every recording counts its samples");
    std::filesystem::remove(Entry);
  }
}

}  // namespace

int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static DspHost Hosts[] = {DspHost(ProductIdDrimo), DspHost(ProductIdGanto)};
  // Both drive the one library, and each shuts it down as it goes. At exit the second goes first,
  // so the module that it started must then run on the first one's script.
  static const struct SecondHostFirst {
    ~SecondHostFirst() { Hosts[0].TakeOverModule(Hosts[1]); }
  } AtExit;
  const std::vector<int32_t> Confs[] = {{12288}, {12288, 12288}, {6144, 6144}, {24576, 1, 0, -1}};

  // Starting up is slow, so the library runs on after an input that changed only its channels.
  static bool OnlyChannelsChanged = false;
  DspHost* Host = Hosts;
  FuzzInput Input(Data, Size);
  const int32_t FirstRate = Input.Pick(Rates);
  if (!std::exchange(OnlyChannelsChanged, true)) {
    Host->StartReceiving(FirstRate);
  } else {
    for (uint32_t Channel = 1; Channel < DspMaxChannels; ++Channel) {
      Host->Send(DspCmdCloseChannel, Channel);
    }
    Host->Reopen(FirstRate);
  }
  Host->Hardware.OnCommand = [Count = Input.Take()](int32_t, uint8_t*, int32_t& Length) -> uint8_t {
    Length = Count;
    return Length != 0;
  };

  std::span Samples(Station());
  for (int Steps = 0; Steps < MaxSteps && !Input.IsEmpty(); ++Steps) {
    const uint8_t Code = Input.Take();
    if (Code >= FirstCallbackStep) {
      Callback(*Host, Input, Samples);
    } else if (Code >= FirstReopenStep) {
      Reopen(*Host, Rates[Code - FirstReopenStep]);
    } else if (Code == StepLetThreadsRun) {
      std::this_thread::sleep_for(std::chrono::seconds(5));  // see short_sleep.cpp
    } else if (Code == StepSetRate) {
      Host->Hardware.Rate = TakeWord(Input);
    } else if (Code == StepNewHardware) {
      Host = &Input.Pick(Hosts);
      const int32_t Rate = Input.Pick(Rates);
      Host->StartReceiving(Rate, Input.Pick(Confs));
    } else if (Code == StepInit) {
      Host->Init(Input.Take() % 2);
    } else {
      Host->Send(Code, TakeRecord(Input, Code));
    }
    OnlyChannelsChanged &= !ChangesTheLibrary(Code);
  }

  if (!OnlyChannelsChanged) Host->Send(DspCmdShutdown);
  for (DspHost& Each : Hosts) Each.Hardware = {.Callback = Each.Hardware.Callback, .Calls = {}};
  CheckAndRemoveRecordings();
  return 0;
}
