#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "dsplib/audio/wav_facts.h"

namespace noxa {

/// What the host is told of "the current file": the header, the check and the name that the
/// recorder, the player or the cut has shown last. No file is ever written from it. Any thread.
class FileReport {
 public:
  void ShowHeader(const WavHeader& Header);
  void ShowRxInfo(const RxInfo& Rx);

  /// An unreadable file leaves the header that was shown before.
  void ShowFacts(const WavFacts& Facts);

  void ShowName(std::string_view FullFileName);

  WavFileInfo Info() const;
  std::string FileDisplayName() const;

 private:
  mutable std::mutex Mutex;
  WavFacts Shown;
  std::string Name;
};

}  // namespace noxa
