#pragma once

#include "dsplib/frame/commands/command.h"
#include "dsplib/frame/dsp_library.h"

namespace noxa {

template <class Record>
void ApplyRecord(DspLibrary& Library, Command& Call, void (*Apply)(Receiver&, Record)) {
  const auto Fields = Call.Read<Record>();
  if (const auto Rx = Library.FindReceiver(Fields.Target)) Apply(*Rx, Fields);
}

/// Makes a handler of a function `void (Receiver&, Record)`: it reads the record, and calls the
/// function if the record's receiver exists.
template <auto Apply>
int OnReceiver(DspLibrary& Library, Command& Call) {
  ApplyRecord(Library, Call, Apply);
  return 0;
}

}  // namespace noxa
