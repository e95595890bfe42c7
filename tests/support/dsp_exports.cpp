/*
 * Binds the DSP library's three exports, passes commands through one buffer that serves as both
 * record and reply, and shuts the library down before unloading it.
 */
#include "tests/support/dsp_exports.h"

namespace noxa::test {

DspExports::DspExports(const std::filesystem::path& Folder) : Library(Folder / "NOXA_DspLib.dll") {
  // 32-bit stdcall names end in the bytes of their arguments: @28 stands for seven of four bytes.
  if (!Library.Bind(InitDspLib, OnWindows ? "_InitDspLib@28" : "InitDspLib") ||
      !Library.Bind(DecodeCmdDspLib, OnWindows ? "_DecodeCmdDspLib@12" : "DecodeCmdDspLib") ||
      !Library.Bind(GetIppError, OnWindows ? "_GetIppError@0" : "GetIppError")) {
    throw std::runtime_error("the DSP library does not load");
  }
}

DspExports::~DspExports() {
  Send(DspCmdShutdown);
  Library.Unload();
}

Reply DspExports::SendBytes(uint32_t Code, std::string Record) {
  // The reply overwrites the record, so the buffer must have room for the longest one even if the
  // record is short.
  Record.resize(std::max<size_t>(Record.size(), DspMaxReplyBytes), Filler);
  // A size that the library never sets stays at the largest value and fails the check below.
  uint32_t OutSize = ~0u;
  const int32_t Result = DecodeCmdDspLib(Code, Record.data(), &OutSize);
  if (OutSize > Record.size()) throw std::length_error("OutSize is unset or beyond the buffer");
  return {Result, Record.substr(0, OutSize)};
}

}  // namespace noxa::test
