#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dsplib/audio/file_report.h"
#include "dsplib/audio/player.h"
#include "dsplib/audio/recorder.h"

namespace noxa {

/// The recorder and the player, and the operations that concern both. These are for the thread that
/// runs a command.
class TapeDeck {
 public:
  FileReport Report;
  Player Playback{Report};
  Recorder Recording{Report, [this](std::string_view Name) { return Playback.Holds(Name); }};

  /// Starts the named file, or without a name resumes the last. False when it cannot be played.
  bool Play(const std::optional<std::string>& Name);

  /// Ends the recording or, when none runs, the playback.
  StopRecordingReply Stop(const std::optional<RxInfo>& Rx);

  /// Ends both, and closes every file.
  void StopAll(const std::optional<RxInfo>& Rx);

  /// Returns to the state of start-up. Only after StopAll.
  void Reset();

  /// Never writes to its source or to the file being played, and not at all while recording.
  bool CutWavFile(std::string_view Source, std::string_view Destination, const CutRange& Range);

  PlayRecState State() const;

  /// Of the recording, or else of the place in the played file.
  uint32_t TimeMs(std::optional<int> ChannelRate) const;

  /// The rate, in Hz, of a channel that is to play the file last read.
  int64_t RateFromFile() const;
};

}  // namespace noxa
