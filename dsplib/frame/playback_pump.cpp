#include "dsplib/frame/playback_pump.h"

#include <chrono>

#include "primitives/flush_denormals.h"

namespace noxa {
namespace {

constexpr std::chrono::milliseconds RetryPause(1);
constexpr std::chrono::milliseconds IdlePause(10);

}  // namespace

PlaybackPump::~PlaybackPump() {
  DspStopped = true;
  Thread.join();
}

// The player learns of a recording's end only when it is asked for one block more, so by the time
// that it reports the end, the last block has reached every output.
void PlaybackPump::PumpThread() noexcept {
  const FlushDenormals Mode;
  while (!DspStopped) {
    if (Outputs.WritePending(AudioOutputs::WhenFull::Keep)) {
      std::this_thread::sleep_for(RetryPause);
      continue;
    }
    try {
      if (!PlayBlock()) std::this_thread::sleep_for(IdlePause);
    } catch (const std::exception&) {
      Playback.StopPlayback(std::nullopt);  // no memory for the filters of a new rate
    }
  }
}

/// False when there is nothing to play, or no receiver to set the rhythm.
bool PlaybackPump::PlayBlock() {
  const std::optional<RxInfo> Rx = Channels.FirstRxInfo();
  if (!Rx) return false;
  const std::optional<PlayedBlock> Block = Playback.ReadPlaybackBlock(Buffer, Rx);
  if (!Block) return false;

  if (Block->Type == RecTypeIq) {
    Channels.FollowRate(Block->SampleRate);
    Pipeline.ProcessChannels({Block->Samples}, 0);
  } else if (Channels.ProcessAudioChannels(Block->Samples.first<AudioBlockFrames>())) {
    Outputs.MarkPending();
  }
  return true;
}

}  // namespace noxa
