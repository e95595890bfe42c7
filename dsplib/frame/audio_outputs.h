#pragma once

#include <array>

#include "dsplib/audio/simpleaudio.h"
#include "dsplib/frame/channel_table.h"

namespace noxa {

/// The main mix and the receivers' own sound-card outputs. A card is opened and closed outside the
/// lock, so that this neither overlaps a write to it nor holds up the other outputs.
class AudioOutputs {
 public:
  enum class WhenFull { Drop, Keep };

  explicit AudioOutputs(ChannelTable& Channels) : Channels(Channels) {}

  /// What Start does. BufferTime, in seconds, also serves every output opened later. False when the
  /// main output is wanted but does not open.
  bool OpenMainOutput(bool On, uint8_t Device, float BufferTime);
  void CloseMainOutput();

  /// For slots only (IsSlot). An output that does not open stays silent.
  void OpenRxOutput(const OpenRxRecord& Record);
  void CloseRxOutput(RxTarget Target);
  void CloseRxOutputs();
  void SetVolume(const RxOutVolumeRecord& Record);

  /// The receivers' outputs hold a new block, which every sound card is yet to get.
  void MarkPending();

  /// Gives each sound card its pending block. True when one was full, and its block was kept.
  bool WritePending(WhenFull Policy);

 private:
  struct Volume {
    float Left = 0, Right = 0;
  };

  struct Output {
    bool On = false;
    uint8_t Device = 0;
    bool Pending = false;
    AudioOutSlot Card;
  };

  struct RxOutputState : Output {
    uint8_t Kind = RxOutAudio48k;
    bool Full = false;  // the pending block has been refused before
    Volume RxMixVolume;
    Volume RxOutputGain;
  };

  RxOutputState& StateOf(RxTarget Target) { return RxOutputs[Target.ChannelIdx][Target.RxIdx]; }
  AudioOutSlot ExchangeCard(Output& Out, AudioOutSlot Card);
  bool OpenCard(Output& Out, uint8_t Device, int Rate);
  std::span<const AudioFrame> MixReceivers();
  void WriteRxOutput(RxOutputState& Out, Receiver& Rx, WhenFull Policy);

  ChannelTable& Channels;
  float SoundCardBufferTime = 0;  // s; of the command thread

  FairMutex OutputsBusy;  // guards what follows, and is taken before the channels' lock
  Output Main;
  RxOutputState RxOutputs[DspMaxChannels][DspMaxReceivers];
  std::array<std::array<int64_t, 2>, AudioBlockFrames> MainMixBuffer{};
  std::array<AudioFrame, InputBlockSamples> Scratch{};
};

}  // namespace noxa
