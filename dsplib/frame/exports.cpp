/*
 * Gives the host its entry points and the hardware module its callback, all working on one
 * process-wide DspLibrary. Each piece of library work passes through Enter, so a caller sees a
 * failure as a status or result and not as an exception. InitDspLib returns the same value in
 * either case and leaves its outcome in HwStatus.
 */
#include <cstdio>

#include "dsplib/frame/commands/command_table.h"
#include "dsplib/frame/dsp_library.h"
#include "noxa/dsplib.h"
#include "primitives/flush_denormals.h"

namespace noxa {
namespace {

constexpr int32_t InitResult = 0;

platform::ProcessWide<DspLibrary> Library;

/// Runs the library's code on a thread that is someone else's: in our floating-point mode, and
/// without letting an exception out. False when there was one.
bool Enter(auto&& Work) noexcept {
  const FlushDenormals Mode;
  try {
    Work();
    return true;
  } catch (...) {
    return false;
  }
}

int32_t NOXA_CDECL HwDataCallback(int32_t Count, int32_t Status, float /*IqOffset*/, void* Iq) {
  // A null pointer or a count of zero or less becomes an empty block, which still carries its
  // status to the pipeline.
  const std::span Samples(static_cast<const Complex*>(Iq), Iq && Count > 0 ? Count : 0);
  Enter([&] { Library->Pipeline.HwDataCallback(Samples, Status); });
  return Status;
}

}  // namespace
}  // namespace noxa

using namespace noxa;

int32_t NOXA_API InitDspLib(char* VersionText, uint16_t HwVendorId, uint16_t HwModel,
                            const char* SerialNumber, uint8_t NoHardware, uint8_t EepromWriteEnable,
                            uint8_t /*Reserved*/) {
  if (VersionText) std::snprintf(VersionText, DspVersionTextBytes, "%d.%d.%d", 2, 0, 3);
  const WantedHardware Wanted = {HwVendorId, HwModel, ToSerialBlock(SerialNumber),
                                 EepromWriteEnable != 0};
  if (!Enter([&] { Library->DspStartup(Wanted, NoHardware != 0, HwDataCallback); })) {
    Library->HwStatus = HwStatusInitFailed;
  }
  return InitResult;
}

int32_t NOXA_API DecodeCmdDspLib(uint32_t Code, void* Data, uint32_t* OutSize) {
  Command Call(Data);
  // Stays -1 if the command throws, and the reply size is then 0 even if part of a reply was
  // written.
  int32_t Result = -1;
  const bool Finished = Enter([&] { Result = RunCommand(Code, *Library, Call); });
  if (OutSize) *OutSize = Finished ? Call.GetReplySize() : 0;
  return Result;
}

int32_t NOXA_API GetIppError() { return InitResult; }
