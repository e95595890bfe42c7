#include "dsplib/frame/block_pipeline.h"

#include <algorithm>

namespace noxa {

void BlockPipeline::Reset() {
  SetCombining(false);
  SetLayout({}, false);
  Correction.Reset();
  Stream.Deactivate();
}

void BlockPipeline::SetLayout(const CallbackLayout& Layout, bool TwoStreams) {
  const std::lock_guard Lock(PipelineBusy);
  Input.SetLayout(Layout, TwoStreams);
  FollowLayout();
}

void BlockPipeline::SetCombining(bool On) {
  const std::lock_guard Lock(PipelineBusy);
  Combining = On;
}

bool BlockPipeline::Start(bool KeepShares) {
  const std::lock_guard Lock(PipelineBusy);
  Input.Restart(KeepShares);
  Running = true;
  const uint64_t Total = Input.GetLayout().Total();
  return Total >= InputBlockSamples && Total <= IqInput::Capacity;
}

void BlockPipeline::DropReadyBlock() {
  const std::lock_guard Lock(PipelineBusy);
  AudioBlockReady = false;
}

void BlockPipeline::Stop() {
  const std::lock_guard Lock(PipelineBusy);
  Running = false;
}

void BlockPipeline::HwDataCallback(std::span<const Complex> Samples, uint32_t Status) {
  const std::lock_guard Lock(PipelineBusy);
  if (!Samples.empty()) {
    if (Input.FollowCallbackSize(Samples.size())) FollowLayout();
    if (Running) ProcessPass(Input.Gather(Samples));
  }
  LastCallbackStatus = Status;
}

bool BlockPipeline::ProcessChannels(const ChannelSignals& Signals, size_t Offset) {
  if (!Channels.ProcessChannels(Signals, Offset)) return false;
  Outputs.MarkPending();
  if (Channels.CopyFirstAudio(Recorded)) {
    Recording.WriteAudioRecordBlock(Recorded, Channels.FirstRxInfo());
  }
  return true;
}

// Smaller callbacks are gathered, so a pass never has less than one input block.
void BlockPipeline::FollowLayout() {
  BlockSize = std::max(Input.GetLayout().SamplesPerCallback[0], InputBlockSamples);
}

void BlockPipeline::ProcessPass(const ChannelSignals& Pass) {
  const size_t Count = Pass[0].size();
  if (Count == 0) return;
  if (Combining) Correction.ConvertIqStreams(Input.Stream(0, Count), Input.Stream(1, Count));
  RecordIq(Pass);

  for (size_t Offset = 0; Offset + InputBlockSamples <= Count; Offset += InputBlockSamples) {
    if (AudioBlockReady) WriteOutputs();
    AudioBlockReady = ProcessChannels(Pass, Offset);
  }
}

void BlockPipeline::RecordIq(const ChannelSignals& Pass) {
  const auto Block = [&](std::span<const Complex> Signal) {
    return Signal.first(std::min<size_t>(Signal.size(), BlockSize));
  };
  Recording.QueueIqRecordBlock({Block(Pass[0]), Block(Pass[1])}, Channels.FirstRxInfo());
}

void BlockPipeline::WriteOutputs() {
  Outputs.WritePending(AudioOutputs::WhenFull::Drop);
  if (Stream.IsActive() && Channels.CopyFirstAudio(Streamed)) Stream.Send(Streamed);
}

}  // namespace noxa
