/*
 * Holds the facts and the name of the file shown last, and hands out copies of them. One mutex
 * guards both, but for a single call at a time, so a reader may come between ShowHeader and
 * ShowName.
 */
#include "dsplib/audio/file_report.h"

#include "dsplib/audio/file_names.h"

namespace noxa {

void FileReport::ShowHeader(const WavHeader& Header) {
  const std::lock_guard Lock(Mutex);
  Shown.Header = Header;
}

void FileReport::ShowRxInfo(const RxInfo& Rx) {
  const std::lock_guard Lock(Mutex);
  Shown.Header.SetRxInfo(Rx);
}

void FileReport::ShowFacts(const WavFacts& Facts) {
  const std::lock_guard Lock(Mutex);
  if (Facts.Check == FileCheckUnreadable) {
    // Assigning Facts here would replace the header shown before.
    Shown.SetUnreadable();
  } else {
    Shown = Facts;
  }
}

void FileReport::ShowName(std::string_view FullFileName) {
  const std::lock_guard Lock(Mutex);
  Name = FilePart(FullFileName);
}

WavFileInfo FileReport::Info() const {
  const std::lock_guard Lock(Mutex);
  // The duration is cut to 32 bits, enough for about 49 days.
  return {.Check = static_cast<uint8_t>(Shown.Check),
          .SampleRate = Shown.Header.SampleRate,
          .DurationMs = static_cast<uint32_t>(Shown.DurationMs),
          .Auxi = Shown.Header.Auxi,
          .Maker = Shown.Header.Maker};
}

std::string FileReport::FileDisplayName() const {
  const std::lock_guard Lock(Mutex);
  return Name;
}

}  // namespace noxa
