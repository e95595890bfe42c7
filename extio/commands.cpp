#include "extio/commands.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

namespace noxa::extio {
namespace {

constexpr char InfoText[ExtIoTextBytes] =
    "ExtIO_NOXAmc_MIRUX_v0_18beta.dll\n"
    "122.88MHz/98.304MHz variable system clock oscillator for group A, group B implementations\n"
    "\t at rates 1x192kS, 1x384kS, 1x1536kS, 1x3072kS, 1x6144kS\n"
    "122.88MHz fixed system clock oscillator for group C, D implementations\n"
    "\t at rates 1x12288kS, 1x24576kS\n";
constexpr std::array<uint8_t, 3> ModuleVersion = {0, 0, 18};

/// The host's buffer, which may lie at any address.
struct Command {
  std::span<std::byte> Bytes(size_t Count, size_t Offset = 0) const {
    if (!Data) throw std::invalid_argument("The command needs a buffer");
    return {static_cast<std::byte*>(Data) + Offset, Count};
  }

  template <class T>
  T Read() const {
    T Value;
    std::memcpy(&Value, Bytes(sizeof Value).data(), sizeof Value);
    return Value;
  }

  bool Flag() const { return Read<uint8_t>() != 0; }

  template <class T>
  CommandReply Answer(const T& Value) const {
    std::memcpy(Bytes(sizeof Value).data(), &Value, sizeof Value);
    return {true, sizeof Value};
  }

  void* Data;
  int32_t Size;
};

using Handler = CommandReply(HardwareModule&, const Command&);

CommandReply Outcome(bool Ok, size_t Length) {
  return Ok ? CommandReply{true, static_cast<int32_t>(Length)} : CommandReply{};
}

template <auto Value>
CommandReply Constant(HardwareModule&, const Command& Call) {
  return Call.Answer(Value);
}

template <int32_t Length>
CommandReply NoEffect(HardwareModule&, const Command&) {
  return {true, Length};
}

CommandReply ReservedWithCount(HardwareModule&, const Command& Call) {
  return {true, static_cast<int32_t>(Call.Read<uint32_t>() + 8)};
}

CommandReply GetValue49(HardwareModule&, const Command& Call) {
  Call.Answer(int32_t{1});
  return {};
}

CommandReply SelectDevice(HardwareModule& Module, const Command& Call) {
  Module.Selection = Call.Read<DeviceSelection>();
  return {true, sizeof(DeviceSelection)};
}

CommandReply GetOpenError(HardwareModule& Module, const Command& Call) {
  return Call.Answer(int32_t{Module.SearchResult});
}

CommandReply GetModuleInfo(HardwareModule&, const Command& Call) { return Call.Answer(InfoText); }

CommandReply ReadHwId(HardwareModule& Module, const Command& Call) {
  return Module.Front.ReadHardwareId() ? Call.Answer(Module.Front.HardwareId()) : CommandReply{};
}

CommandReply GetAdcSampleRate(HardwareModule& Module, const Command& Call) {
  return Call.Answer(static_cast<int32_t>(Module.Tuning.CorrectedClockHz()));
}

CommandReply GetVariableClock(HardwareModule& Module, const Command& Call) {
  const HwConfRecord* Conf = Module.Design.Conf();
  return Conf && Call.Size == 1 ? Call.Answer(uint8_t{Conf->VariableClock}) : CommandReply{};
}

template <Handler* Run>
CommandReply NeedsFpga(HardwareModule& Module, const Command& Call) {
  return Module.Design.IsLoaded() ? Run(Module, Call) : CommandReply{true, 1};
}

template <auto Setter>
CommandReply SetFrontEnd(HardwareModule& Module, const Command& Call) {
  return Outcome((Module.Front.*Setter)(Call.Read<uint8_t>()), 1);
}

CommandReply SetAutoBand(HardwareModule& Module, const Command& Call) {
  Module.Front.AutoBand = Call.Flag();
  return Outcome(Module.Front.SelectFrontEndBand(Module.Tuning.CurrentLo()), 1);
}

CommandReply SetHfFilter(HardwareModule& Module, const Command& Call) {
  const auto Record = Call.Read<HfFilterRecord>();
  if (!Record.ViaRegister) return Outcome(Module.Front.SetFilterBits(Record.FilterBits), 1);
  Module.Front.SelectHfFilter(Record.FilterBits);
  return {true, 1};
}

CommandReply SetIqSwap(HardwareModule& Module, const Command& Call) {
  Module.Stream.IqSwap = Call.Read<uint8_t>() == 1;
  return {true, 1};
}

CommandReply SetFpgaCtrl4(HardwareModule& Module, const Command&) {
  Fpga& Design = Module.Design;
  return Outcome(Design.IsLoaded() && Design.WriteFrontEndRegister(Fpga::DefaultFpgaCtrlValue), 1);
}

template <int Bit>
CommandReply SetFpgaCtrlBit(HardwareModule& Module, const Command& Call) {
  const int Value = (Module.Design.FpgaCtrlValue() & ~(1 << Bit)) | Call.Flag() << Bit;
  return Outcome(Module.Design.WriteFrontEndRegister(static_cast<uint8_t>(Value)), 1);
}

CommandReply SetEepromWriteEnable(HardwareModule& Module, const Command& Call) {
  const bool Enable = Call.Read<uint8_t>() & 1;
  Module.Memory.EepromWriteEnable = Enable;
  return {!Module.DeviceOpen() || Module.Memory.SetEepromWriteLock(Enable), 1};
}

template <EepromParam Param>
CommandReply WriteParam(HardwareModule& Module, const Command& Call) {
  return Outcome(Module.Memory.WriteEepromParam(Param, Call.Bytes(Param.Size)), Param.Size);
}

template <EepromParam Param>
CommandReply ReadParam(HardwareModule& Module, const Command& Call) {
  const bool Valid = Module.Memory.ReadEepromParams();
  std::ranges::copy(BytesOf(Module.Memory.Cached()).subspan(Param.Offset, Param.Size),
                    Call.Bytes(Param.Size).begin());
  return Outcome(Valid, Param.Size);
}

CommandReply WriteSerialBlock(HardwareModule& Module, const Command& Call) {
  const CommandReply Reply = WriteParam<SerialNumberParam>(Module, Call);
  return Reply.Ok ? WriteParam<SerialCopyParam>(Module, Call) : Reply;
}

CommandReply WriteFreqOffset(HardwareModule& Module, const Command& Call) {
  if (!WriteParam<FreqOffsetParam>(Module, Call).Ok) return {};
  const int32_t Correction = Module.Tuning.CorrectionFor(Call.Read<int32_t>());
  Module.Tuning.FreqOffsetConv = Correction;
  return Outcome(Module.Memory.WriteEepromParam(FreqOffsetConvParam, BytesOf(Correction)),
                 sizeof Correction);
}

CommandReply ReadFreqOffset(HardwareModule& Module, const Command& Call) {
  const bool Valid = Module.Memory.ReadEepromParams();
  const EepromParams& Params = Module.Memory.Cached();
  if (Valid) Module.Tuning.FreqOffsetConv = Params.FreqOffsetConv;
  return {Valid, Call.Answer(std::array{Params.FreqOffset, Params.FreqOffsetConv}).Length};
}

CommandReply SetFreqCorrectionOn(HardwareModule& Module, const Command& Call) {
  Module.Tuning.FreqCorrectionOn = Call.Read<uint8_t>() & 1;
  Module.Tuning.TuneChannel();
  return {true, 1};
}

template <size_t Term>
CommandReply SetOffsetValue(HardwareModule& Module, const Command& Call) {
  Module.Memory.SetOffsetValue(Term, Call.Read<float>());
  Module.Front.ComputeChannelLevels();
  return {true, sizeof(float)};
}

template <auto Access>
CommandReply AccessEepromRange(HardwareModule& Module, const Command& Call) {
  const auto Range = Call.Read<EepromRange>();
  const int32_t Length = int32_t{sizeof Range} + Range.Count;
  const bool Fits = Range.Count <= ExtIoMaxRawBytes && Call.Size >= Length;
  return {Fits && (Module.Memory.*Access)(Range.Address, Call.Bytes(Range.Count, sizeof Range)),
          Length};
}

CommandReply WriteEepromRaw(HardwareModule& Module, const Command& Call) {
  if (!Module.Memory.EepromWriteEnable) return {};
  return AccessEepromRange<&Eeprom::WriteEepromRaw>(Module, Call);
}

CommandReply GetEepromParamBlock(HardwareModule& Module, const Command& Call) {
  struct Block {
    EepromParams Params;
    int32_t Valid;
  };
  if (!Module.Memory.ReadEepromParams() || Call.Size < int32_t{sizeof(EepromParams)}) {
    return {false, sizeof Block::Valid};
  }
  return Call.Answer(Block{Module.Memory.Cached(), 1});
}

struct CommandEntry {
  int32_t Code;
  Handler* Run;
};

constexpr CommandEntry CommandTable[] = {
    {ExtIoCmdSelectDevice, SelectDevice},
    {ExtIoCmdGetOpenError, GetOpenError},
    {ExtIoCmdGetModuleInfo, GetModuleInfo},
    {ExtIoCmdGetModuleVersion, Constant<ModuleVersion>},
    {ExtIoCmdReadHwId, ReadHwId},
    {ExtIoCmdGetAdcSampleRate, GetAdcSampleRate},
    {ExtIoCmdGetVariableClock, GetVariableClock},

    {ExtIoCmdSetAutoBand, NeedsFpga<SetAutoBand>},
    {ExtIoCmdSetAttenuator1, NeedsFpga<SetFrontEnd<&FrontEnd::SetAttenuator1>>},
    {ExtIoCmdSetAttenuator2, NeedsFpga<SetFrontEnd<&FrontEnd::SetAttenuator2>>},
    {ExtIoCmdSetPreamp, SetFrontEnd<&FrontEnd::SetPreamp>},
    {ExtIoCmdSetFrontEndSelector, SetFrontEnd<&FrontEnd::SetSelector>},
    {ExtIoCmdSetHfFilter, NeedsFpga<SetHfFilter>},
    {ExtIoCmdSetIqSwap, SetIqSwap},
    {ExtIoCmdSetFpgaCtrl4, SetFpgaCtrl4},
    {ExtIoCmdSetFpgaCtrlBit1, SetFpgaCtrlBit<1>},
    {ExtIoCmdSetFpgaCtrlBit3, SetFpgaCtrlBit<3>},

    {ExtIoCmdSetEepromWriteEnable, SetEepromWriteEnable},
    {ExtIoCmdWriteSerialBlock, WriteSerialBlock},
    {ExtIoCmdReadSerialBlock, ReadParam<SerialNumberParam>},
    {ExtIoCmdWriteHwVersion, WriteParam<HwVersionParam>},
    {ExtIoCmdReadHwVersion, ReadParam<HwVersionParam>},
    {ExtIoCmdWriteFreqOffset, WriteFreqOffset},
    {ExtIoCmdReadFreqOffset, ReadFreqOffset},
    {ExtIoCmdSetFreqCorrectionOn, SetFreqCorrectionOn},
    {ExtIoCmdWriteEepromRaw, WriteEepromRaw},
    {ExtIoCmdReadEepromRaw, AccessEepromRange<&Eeprom::ReadEeprom>},
    {ExtIoCmdGetEepromParamBlock, GetEepromParamBlock},

    {ExtIoCmdWriteOffsetValue0, WriteParam<OffsetValueParam(0)>},
    {ExtIoCmdReadOffsetValue0, ReadParam<OffsetValueParam(0)>},
    {ExtIoCmdSetOffsetValue0, SetOffsetValue<0>},
    {ExtIoCmdWriteOffsetValue1, WriteParam<OffsetValueParam(1)>},
    {ExtIoCmdReadOffsetValue1, ReadParam<OffsetValueParam(1)>},
    {ExtIoCmdSetOffsetValue1, SetOffsetValue<1>},
    {ExtIoCmdWriteOffsetValue2, WriteParam<OffsetValueParam(2)>},
    {ExtIoCmdReadOffsetValue2, ReadParam<OffsetValueParam(2)>},
    {ExtIoCmdSetOffsetValue2, SetOffsetValue<2>},
    {ExtIoCmdWriteOffsetValue3, WriteParam<OffsetValueParam(3)>},
    {ExtIoCmdReadOffsetValue3, ReadParam<OffsetValueParam(3)>},
    {ExtIoCmdSetOffsetValue3, SetOffsetValue<3>},
    {ExtIoCmdWriteOffsetValue4, WriteParam<OffsetValueParam(4)>},
    {ExtIoCmdReadOffsetValue4, ReadParam<OffsetValueParam(4)>},
    {ExtIoCmdSetOffsetValue4, SetOffsetValue<4>},
    {ExtIoCmdWriteOffsetValue5, WriteParam<OffsetValueParam(5)>},
    {ExtIoCmdReadOffsetValue5, ReadParam<OffsetValueParam(5)>},
    {ExtIoCmdSetOffsetValue5, SetOffsetValue<5>},
    {ExtIoCmdWriteOffsetValue6, WriteParam<OffsetValueParam(6)>},
    {ExtIoCmdReadOffsetValue6, ReadParam<OffsetValueParam(6)>},
    {ExtIoCmdSetOffsetValue6, SetOffsetValue<6>},
    {ExtIoCmdWriteOffsetValue7, WriteParam<OffsetValueParam(7)>},
    {ExtIoCmdReadOffsetValue7, ReadParam<OffsetValueParam(7)>},
    {ExtIoCmdSetOffsetValue7, SetOffsetValue<7>},
    {ExtIoCmdWriteOffsetValue8, WriteParam<OffsetValueParam(8)>},
    {ExtIoCmdReadOffsetValue8, ReadParam<OffsetValueParam(8)>},
    {ExtIoCmdSetOffsetValue8, SetOffsetValue<8>},

    {ExtIoCmdGetValue1, Constant<uint8_t{0}>},
    {ExtIoCmdSetValue2, Constant<uint8_t{0}>},
    {ExtIoCmdGetStreamCounters, Constant<std::array<int32_t, 2>{}>},
    {ExtIoCmdGetValue5, Constant<int32_t{80}>},
    {ExtIoCmdGetTaps, Constant<int32_t{4096}>},
    {ExtIoCmdGetValue49, GetValue49},
    {ExtIoCmdReadRegisterReply, Constant<uint8_t{0}>},
    {ExtIoCmdWriteRegister, NoEffect<2>},
    {ExtIoCmdReserved57, NoEffect<4>},
    {ExtIoCmdReserved58, ReservedWithCount},
    {ExtIoCmdReserved59, ReservedWithCount},
    {ExtIoCmdGetFrequency, NoEffect<4>},
    {ExtIoCmdReserved61, NoEffect<1>},
    {ExtIoCmdGetData16, NoEffect<16>},
    {ExtIoCmdSetData16, NoEffect<16>},
    {ExtIoCmdGetTransceiverType, NoEffect<2>},
    {ExtIoCmdGetStatusWord, NoEffect<2>},
};

}  // namespace

CommandReply RunCommand(HardwareModule& Module, int32_t Code, void* Data, int32_t Size) {
  const CommandEntry* Entry = std::ranges::find(CommandTable, Code, &CommandEntry::Code);
  return Entry != std::end(CommandTable) ? Entry->Run(Module, {Data, Size}) : CommandReply{};
}

}  // namespace noxa::extio
