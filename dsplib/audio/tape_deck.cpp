/*
 * Joins the recorder and the player where an operation on one depends on the state of the other. A
 * running recording takes precedence: it decides what Stop ends, which state and time are given,
 * and whether a file may be cut.
 */
#include "dsplib/audio/tape_deck.h"

#include "dsplib/audio/file_names.h"
#include "dsplib/audio/wav_cut.h"

namespace noxa {

bool TapeDeck::Play(const std::optional<std::string>& Name) {
  if (!(Name ? Playback.StartPlayback(*Name) : Playback.ResumePlayback())) return false;
  Recording.ForgetBlocksInHalf();
  return true;
}

StopRecordingReply TapeDeck::Stop(const std::optional<RxInfo>& Rx) {
  // Asked before StopRecording, so that one call does not end both.
  if (!Recording.IsRecording()) Playback.StopPlayback(Rx);
  return Recording.StopRecording(Rx);
}

void TapeDeck::StopAll(const std::optional<RxInfo>& Rx) {
  Recording.StopRecording(Rx);
  Playback.StopPlayback(Rx);
}

void TapeDeck::Reset() {
  Recording.Reset();
  Playback.Reset();
  Report.ShowFacts({});
  Report.ShowName({});
}

bool TapeDeck::CutWavFile(std::string_view Source, std::string_view Destination,
                          const CutRange& Range) {
  if (Recording.IsWriting()) return false;
  if (IsSameFile(Source, Destination) || Playback.Holds(Destination)) return false;
  BinaryFile File;
  if (!File.Open(Source, BinaryFile::Access::Read)) return false;

  // The player's facts are the starting point because a foreign header leaves PlayFileType
  // unchanged. They are handed back even when the cut fails.
  WavFacts Facts = Playback.LastRead();
  Facts.ReadWavHeader(File);
  const bool Done = CutBlocks(File, Facts, Range, Destination);
  Playback.AdoptFacts(Facts);
  Recording.SetRecType(Facts.PlayFileType);
  return Done;
}

PlayRecState TapeDeck::State() const {
  return Recording.IsRecording() ? PlayRecRecording : Playback.State();
}

uint32_t TapeDeck::TimeMs(std::optional<int> ChannelRate) const {
  const double Ms = Recording.IsRecording()
                        ? Recording.TimeMs()
                        : Playback.TimeMs(ChannelRate.value_or(BaseChannelRate));
  // Goes through 64 bits because a double too large for uint32_t has no defined direct conversion;
  // 4294967297 ms gives 1.
  return static_cast<uint32_t>(static_cast<uint64_t>(Ms));  // wraps after 49 days
}

int64_t TapeDeck::RateFromFile() const {
  const WavFacts File = Playback.LastRead();
  const bool HasIqRate = File.PlayFileType != RecTypeAudio && File.Header.SampleRate != 0;
  return HasIqRate ? int64_t{File.Header.SampleRate} : BaseChannelRate;
}

}  // namespace noxa
