#pragma once

#include <memory>
#include <optional>

#include "dsplib/audio/tape_deck.h"
#include "dsplib/engine/spectrum_analyser.h"
#include "dsplib/frame/audio_outputs.h"
#include "dsplib/frame/block_pipeline.h"
#include "dsplib/frame/channel_table.h"
#include "dsplib/frame/hardware_host.h"
#include "dsplib/frame/playback_pump.h"
#include "platform/module_reference.h"

namespace noxa {

/// Everything that the library holds, and its life from InitDspLib to shutdown. The members that
/// are not objects with a lock of their own belong to the command thread.
class DspLibrary {
 public:
  void DspStartup(const WantedHardware& Wanted, bool WithoutHardware, IqCallback Callback);
  void DspShutdown();

  /// Leaves its result in HwStatus.
  void Start(const StartRecord& Record);
  void Stop();
  bool IsRunning() const { return Running.has_value(); }

  Locked<ChannelDsp> FindChannel(uint32_t ChannelIdx) { return Channels.FindChannel(ChannelIdx); }
  Locked<Receiver> FindReceiver(RxTarget Target) { return Channels.FindReceiver(Target); }

  /// Made at start-up, and again for a host that asks for a spectrum after shutdown.
  SpectrumAnalyser& Spectrum();

  ChannelTable Channels;
  AudioOutputs Outputs{Channels};
  TapeDeck Deck;
  BlockPipeline Pipeline{Channels, Outputs, Deck.Recording};
  HardwareHost Hardware{Pipeline};

  bool NoHardware = false;
  uint32_t HwStatus = 0;
  uint8_t SpectrumSampleBytes = 0;
  float SoundCardBufferSeconds = 0;  // for the next Start without hardware
  ScopePoints ScopeBuffer{};         // as last read from any receiver

 private:
  /// Stop, and the end of any recording and playback.
  void StopAndCloseFiles();

  std::unique_ptr<SpectrumAnalyser> SpectrumState;

  /// Another thread runs the library's code until Stop, whatever the host unloads.
  std::optional<platform::ModuleReference> Running;
  std::optional<PlaybackPump> Pump;  // while running without hardware
};

}  // namespace noxa
