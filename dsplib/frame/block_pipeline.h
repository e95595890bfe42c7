#pragma once

#include <atomic>

#include "dsplib/audio/audio_stream.h"
#include "dsplib/audio/recorder.h"
#include "dsplib/frame/audio_outputs.h"
#include "dsplib/frame/channel_table.h"
#include "dsplib/frame/iq_correction.h"
#include "dsplib/frame/iq_input.h"

namespace noxa {

/// Takes the hardware's samples through the channels to the outputs, on the hardware's thread.
class BlockPipeline {
 public:
  BlockPipeline(ChannelTable& Channels, AudioOutputs& Outputs, Recorder& Recording)
      : Channels(Channels), Outputs(Outputs), Recording(Recording) {}

  /// As after start-up: no layout, and no memory for one.
  void Reset();

  /// TwoStreams: the hardware is a GANTO. Sets the block size from the layout.
  void SetLayout(const CallbackLayout& Layout, bool TwoStreams);

  /// Whether channels 0 and 1 are the two streams of one input.
  void SetCombining(bool On);

  /// False when the layout's callbacks are too small or too large; the pipeline runs all the same.
  bool Start(bool KeepShares);

  /// The audio block that waits for the next input block is not written.
  void DropReadyBlock();

  /// No sample is processed after it has returned.
  void Stop();

  void HwDataCallback(std::span<const Complex> Samples, uint32_t Status);

  /// Runs every channel on its input block at Offset. True when that completed an audio block,
  /// which is then recorded and pending for the outputs. Without hardware the pump calls it.
  bool ProcessChannels(const ChannelSignals& Signals, size_t Offset);

  /// Channel 0's samples in one pass, which are the unit of an IQ recording.
  size_t GetBlockSize() const { return BlockSize; }
  uint32_t GetLastCallbackStatus() const { return LastCallbackStatus; }

  IqCorrection Correction;
  AudioStream Stream;

 private:
  void FollowLayout();
  void ProcessPass(const ChannelSignals& Pass);
  void RecordIq(const ChannelSignals& Pass);
  void WriteOutputs();

  ChannelTable& Channels;
  AudioOutputs& Outputs;
  Recorder& Recording;
  std::array<AudioFrame, AudioBlockFrames> Recorded{};  // of whichever thread runs the channels
  std::atomic<size_t> BlockSize = InputBlockSamples;
  std::atomic<uint32_t> LastCallbackStatus = 0;

  FairMutex PipelineBusy;  // guards what follows, and is taken before every other lock
  IqInput Input;
  bool Running = false;
  bool Combining = false;
  bool AudioBlockReady = false;
  std::array<AudioFrame, AudioBlockFrames> Streamed{};
};

}  // namespace noxa
