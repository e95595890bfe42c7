/*
 * Takes the library through start-up, running and shutdown. DspStartup and DspShutdown both stop
 * the current run and close its files before they take anything apart. Between them, Start and
 * Stop switch the flow of blocks, which comes from the hardware or, without it, from the playback
 * pump. NoHardware records which of the two is in use, and Stop relies on it.
 */
#include "dsplib/frame/dsp_library.h"

namespace noxa {
namespace {

constexpr float HardwareBufferSeconds = 5;

}  // namespace

void DspLibrary::DspStartup(const WantedHardware& Wanted, bool WithoutHardware,
                            IqCallback Callback) {
  StopAndCloseFiles();
  Deck.Reset();
  Channels.RemoveAllChannels();
  Pipeline.Reset();

  Hardware.Load(Wanted.HwModel);
  SpectrumState = std::make_unique<SpectrumAnalyser>();
  Pipeline.Stream.LoadAudioServer();
  // Changed only now, because the Stop above had to see how the earlier run was started.
  NoHardware = WithoutHardware;
  if (!NoHardware) HwStatus = Hardware.OpenHardware(Wanted, Callback);
}

void DspLibrary::DspShutdown() {
  StopAndCloseFiles();
  if (!NoHardware) {
    Hardware.Module.CloseHW();
    HwStatus = 0;
  }
  Channels.RemoveAllChannels();
  Outputs.CloseRxOutputs();
  SpectrumState.reset();
  Pipeline.Reset();
}

void DspLibrary::Start(const StartRecord& Record) {
  Pipeline.DropReadyBlock();
  // Stop must end what was really started.
  if (!IsRunning()) NoHardware = Record.NoHardware != 0;
  SpectrumSampleBytes = Record.SpectrumSampleBytes;

  HwStatus = 0;
  const float BufferTime = NoHardware ? SoundCardBufferSeconds : HardwareBufferSeconds;
  if (!Outputs.OpenMainOutput(Record.SoundCardOut != 0, Record.SoundCardDevice, BufferTime)) {
    HwStatus |= HwStatusSoundCardFailed;
  }

  // A second Start has renewed the main output by now, but must not start another source of
  // blocks.
  if (IsRunning()) {
    HwStatus |= HwStatusAlreadyRunning;
  } else {
    Running.emplace();
    if (NoHardware) {
      Pump.emplace(Deck.Playback, Channels, Pipeline, Outputs);
    } else {
      HwStatus |= Hardware.StartHardware();
    }
  }
  Pipeline.Stream.ConfigureAudioStreaming(Record.AudioStreamConfIdx);
}

void DspLibrary::Stop() {
  if (!IsRunning()) return;
  // The source of blocks ends first, then the recording is drained, and the module reference goes
  // last.
  if (!NoHardware) Hardware.StopHardware();
  Pump.reset();
  Deck.Recording.Drain();
  Channels.RemoveAllRx();
  Outputs.CloseMainOutput();
  Running.reset();
}

void DspLibrary::StopAndCloseFiles() {
  const std::optional<RxInfo> Rx = Channels.FirstRxInfo();  // Stop removes the receiver
  Stop();
  Deck.StopAll(Rx);
}

SpectrumAnalyser& DspLibrary::Spectrum() {
  if (!SpectrumState) SpectrumState = std::make_unique<SpectrumAnalyser>();
  return *SpectrumState;
}

}  // namespace noxa
