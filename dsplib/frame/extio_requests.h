// The Cmd_ExtIO requests that the library sends, each with the type of its data.
#pragma once

#include <array>
#include <cstdint>

#include "noxa/dsplib/hardware.h"
#include "noxa/extio.h"

namespace noxa {

// A request that hands a value to the module. T fixes the type that Send accepts, and with it the
// default count for success.
template <class T>
struct ExtIoWrite {
  ExtIoCommand Code;
  int32_t Length = sizeof(T);  // the count that means success
  // Some requests announce their size on entry; the others start from 0, and the module has to set
  // the count itself.
  int32_t Preset = 0;          // the count on entry
};

// A request that fetches a value. It succeeds only if the module sets the count to exactly
// sizeof(T).
template <class T>
struct ExtIoRead {
  ExtIoCommand Code;
  // When set, only a result of 1 is a success. A result of 2 passes for an ordinary request but
  // fails for this kind.
  bool OnlyOneIsTrue = false;
};

using BytePair = std::array<uint8_t, 2>;
using Data16 = std::array<uint8_t, 16>;
using SerialBlock = std::array<char, 32>;
using ModuleInfo = std::array<char, ExtIoTextBytes>;

// With the defaults, a one-byte request enters with count 0 and must come back with 1.
inline constexpr ExtIoWrite<uint8_t> ExtIoSetValue2{ExtIoCmdSetValue2};
inline constexpr ExtIoWrite<uint8_t> ExtIoSetAutoBand{ExtIoCmdSetAutoBand};
inline constexpr ExtIoWrite<uint8_t> ExtIoSetAttenuator1{ExtIoCmdSetAttenuator1};
inline constexpr ExtIoWrite<uint8_t> ExtIoSetAttenuator2{ExtIoCmdSetAttenuator2};
inline constexpr ExtIoWrite<uint8_t> ExtIoSetFreqCorrectionOn{ExtIoCmdSetFreqCorrectionOn};
inline constexpr ExtIoWrite<uint8_t> ExtIoSetEepromWriteEnable{ExtIoCmdSetEepromWriteEnable};
inline constexpr ExtIoWrite<uint8_t> ExtIoSetIqSwap{ExtIoCmdSetIqSwap};
inline constexpr ExtIoWrite<uint8_t> ExtIoSetValue68{ExtIoCmdSetValue68};
inline constexpr ExtIoWrite<uint8_t> ExtIoSetPreamp{ExtIoCmdSetPreamp};
inline constexpr ExtIoWrite<uint8_t> ExtIoSetFrontEndSelector{ExtIoCmdSetFrontEndSelector};
inline constexpr ExtIoWrite<uint8_t> ExtIoSetFpgaCtrlBit1{ExtIoCmdSetFpgaCtrlBit1};
inline constexpr ExtIoWrite<uint8_t> ExtIoSetFpgaCtrlBit3{ExtIoCmdSetFpgaCtrlBit3};
inline constexpr ExtIoWrite<int32_t> ExtIoWriteFreqOffset{ExtIoCmdWriteFreqOffset};
inline constexpr ExtIoWrite<BytePair> ExtIoWriteHwVersion{ExtIoCmdWriteHwVersion};
inline constexpr ExtIoWrite<Data16> ExtIoSetData16{ExtIoCmdSetData16};
// Success is a count of 1 here, whatever the size of the record.
inline constexpr ExtIoWrite<HfFilterRecord> ExtIoSetHfFilter{ExtIoCmdSetHfFilter, 1};
// The count is 32 on entry and must still be 32 afterwards, so a module that leaves it alone
// passes this part of the test.
inline constexpr ExtIoWrite<SerialBlock> ExtIoWriteSerialBlock{ExtIoCmdWriteSerialBlock, 32, 32};
inline constexpr ExtIoWrite<DeviceSelection> ExtIoSelectDevice{ExtIoCmdSelectDevice, 36, 36};

inline constexpr ExtIoRead<uint8_t> ExtIoGetValue1{ExtIoCmdGetValue1};
inline constexpr ExtIoRead<uint8_t> ExtIoGetValue67{ExtIoCmdGetValue67};
// Asked after OpenHW has failed, to learn the reason.
inline constexpr ExtIoRead<int32_t> ExtIoGetOpenError{ExtIoCmdGetOpenError};
inline constexpr ExtIoRead<int32_t> ExtIoGetValue5{ExtIoCmdGetValue5};
inline constexpr ExtIoRead<int32_t> ExtIoGetTaps{ExtIoCmdGetTaps};
inline constexpr ExtIoRead<uint32_t> ExtIoGetAdcSampleRate{ExtIoCmdGetAdcSampleRate};
inline constexpr ExtIoRead<uint32_t> ExtIoGetFrequency{ExtIoCmdGetFrequency};
inline constexpr ExtIoRead<BytePair> ExtIoReadHwVersion{ExtIoCmdReadHwVersion};
inline constexpr ExtIoRead<BytePair> ExtIoReadHwId{ExtIoCmdReadHwId};
inline constexpr ExtIoRead<BytePair> ExtIoGetTransceiverType{ExtIoCmdGetTransceiverType};
inline constexpr ExtIoRead<BytePair> ExtIoGetStatusWord{ExtIoCmdGetStatusWord};
inline constexpr ExtIoRead<Data16> ExtIoGetData16{ExtIoCmdGetData16};
inline constexpr ExtIoRead<SerialBlock> ExtIoReadSerialBlock{ExtIoCmdReadSerialBlock};
// The module must report the full ExtIoTextBytes, even for a shorter text.
inline constexpr ExtIoRead<ModuleInfo> ExtIoGetModuleInfo{ExtIoCmdGetModuleInfo};
// The one read here that insists on a result of exactly 1.
inline constexpr ExtIoRead<HwFreqOffsetReply> ExtIoReadFreqOffset{ExtIoCmdReadFreqOffset, true};

/// A serial text, or none, cut or padded to its block.
inline SerialBlock ToSerialBlock(const char* Text) {
  // Starting from zeros pads a short text: "A12" leaves 29 zero bytes. A text of 32 characters or
  // more fills the block and leaves no terminator, so readers must go by the block's size.
  SerialBlock Block{};
  for (size_t Index = 0; Text && Index < Block.size() && Text[Index]; ++Index) {
    Block[Index] = Text[Index];
  }
  return Block;
}

}  // namespace noxa
