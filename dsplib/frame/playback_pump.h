#pragma once

#include <array>
#include <atomic>
#include <thread>

#include "dsplib/audio/player.h"
#include "dsplib/frame/block_pipeline.h"

namespace noxa {

/// Takes the hardware's place: while it exists, its thread runs what the player reads through the
/// channels. The sound cards set the pace; without any it runs as fast as it can.
class PlaybackPump {
 public:
  PlaybackPump(Player& Playback, ChannelTable& Channels, BlockPipeline& Pipeline,
               AudioOutputs& Outputs)
      : Playback(Playback), Channels(Channels), Pipeline(Pipeline), Outputs(Outputs) {}
  ~PlaybackPump();

 private:
  void PumpThread() noexcept;
  bool PlayBlock();

  Player& Playback;
  ChannelTable& Channels;
  BlockPipeline& Pipeline;
  AudioOutputs& Outputs;
  std::array<Complex, InputBlockSamples> Buffer;
  std::atomic<bool> DspStopped = false;
  std::thread Thread{&PlaybackPump::PumpThread, this};
};

}  // namespace noxa
