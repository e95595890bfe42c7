#include "standins/receiver/board.h"

#include <algorithm>
#include <utility>

#include "standins/receiver/wire.h"

namespace noxa::sim {
namespace {

enum VendorCode : uint8_t {
  RamAccess = 0xA0,
  EepromAccess = 0xA2,
  I2cWrite = 0xBA,
  I2cRead = 0xBB,
  RegisterAccess = 0xBC,
  EnterBootLoader = 0xE0,
  LoadBegin = 0xE3,
  LoadStart = 0xE4,
  LoadDone = 0xE5,
  EepromLock = 0xE6,
  ClockSwitch = 0xE8,
  RateSwitch = 0xE9,
  ControlWordHighHalf = 0xEA,
  ClearOverload = 0xFA,
  ReadHardwareId = 0xFF,
};

constexpr uint16_t RegisterReadBit = 0x8000;
constexpr uint16_t SwitchBegin = 1;
constexpr size_t UnlockBytes = 32;

struct Range {
  constexpr Range(uint32_t Only) : Range(Only, Only) {}
  constexpr Range(uint32_t First, uint32_t Last) : First(First), Last(Last) {}
  bool Holds(uint32_t Value) const { return Value >= First && Value <= Last; }

  uint32_t First, Last;
};

struct RequestForm {
  RequestKind Kind;
  VendorCode bRequest;
  Range wValue, wIndex, Length;
};

constexpr Range Any = {0, 0xFFFF};
constexpr RequestKind In = RequestKind::VendorIn, Out = RequestKind::VendorOut;

constexpr RequestForm FirmwareRequests[] = {
    {In, EepromAccess, Any, 1, Any},
    {Out, EepromAccess, Any, 1, Any},
    {Out, EepromLock, 0x4050, 1, UnlockBytes},
    {Out, EepromLock, 0x4050, 1, 1},
    {In, I2cRead, {0, 255}, 0x70, 1},
    {Out, I2cWrite, {0, 255}, 0x70, 1},
    {In, RegisterAccess, {RegisterReadBit, 0xFFFF}, Any, Any},
    {Out, RegisterAccess, {0, RegisterReadBit - 1}, Any, Any},
    {In, LoadBegin, Any, Any, 1},
    {Out, LoadStart, 0, 0, 0},
    {In, LoadDone, 0, 0, 1},
    {Out, ClockSwitch, {0, SwitchBegin}, Any, 0},
    {Out, RateSwitch, {0, SwitchBegin}, Any, 0},
    {Out, ControlWordHighHalf, Any, 0, 0},
    {Out, ClearOverload, 0, 0, 0},
    {In, ReadHardwareId, 0, 0, 2},
    {In, EnterBootLoader, 0, 0, 0},
};

bool FirmwareKnows(const Request& Sent) {
  if (Sent.bRequest == RegisterAccess && Sent.wIndex != Sent.Length) return false;
  return std::ranges::any_of(FirmwareRequests, [&](const RequestForm& Form) {
    return Form.Kind == Sent.Kind && Form.bRequest == Sent.bRequest &&
           Form.wValue.Holds(Sent.wValue) && Form.wIndex.Holds(Sent.wIndex) &&
           Form.Length.Holds(Sent.Length);
  });
}

uint32_t WideArgument(const Request& Sent) { return uint32_t{Sent.wIndex} << 16 | Sent.wValue; }

/// The control word's low half travels with its last bit first.
uint32_t Mirror16(uint32_t Value) {
  uint32_t Mirrored = 0;
  for (int Bit = 0; Bit < 16; ++Bit) Mirrored = Mirrored << 1 | (Value >> Bit & 1);
  return Mirrored;
}

}  // namespace

void Board::Boot(bool IntoBootLoader) {
  InBootLoader = IntoBootLoader;
  Chips = {};
  if (IntoBootLoader) Program = {};
}

Board::Outcome Board::Serve(const Request& Sent, std::span<uint8_t> Data, const Conditions& Now) {
  if (InBootLoader) return ServeBootLoader(Sent, Data);

  Require(FirmwareKnows(Sent), "the firmware has no such request");
  if (Sent.bRequest == EnterBootLoader) return Outcome::Restarts;
  if (Sent.Kind == In) {
    ServeIn(Sent, Data, Now);
  } else {
    ServeOut(Sent, Data);
  }
  return Outcome::Stays;
}

std::optional<StreamFormat> Board::Stream(const Conditions& Now) const {
  const int ClockHz = Chips.Clock.OutputHz();
  const Fpga& Design = Chips.Logic;
  if (ClockHz == 0 || Design.SampleRate() == 0 || Design.WordBytes() == 0) return std::nullopt;
  return StreamFormat{Design.SampleRate(), Design.WordBytes(),
                      Tuning{ClockHz + Now.ClockErrorHz, Design.ValueOf(OscillatorRegister)}};
}

DeviceState Board::State() const {
  DeviceState Now;
  Now.InBootLoader = InBootLoader;
  Now.EntryAddress = EntryAddress;
  Now.EepromUnlocked = Chips.EepromUnlocked;
  Now.ClockHz = Chips.Clock.OutputHz();
  Now.ClockRegisters = Chips.Clock.Registers();
  Now.FpgaDesign = Chips.Logic.Design();
  Now.FpgaRegisters = Chips.Logic.Registers();
  Now.ControlWord =
      uint32_t{Chips.ControlWordHigh} << 16 | Mirror16(Chips.Logic.ValueOf(ControlWordRegister));
  Now.SampleRate = Chips.Logic.SampleRate();
  Now.Overload = Chips.Logic.IsOverloaded();
  return Now;
}

Board::Outcome Board::ServeBootLoader(const Request& Sent, std::span<uint8_t> Data) {
  Require(Sent.bRequest == RamAccess, "the boot loader has no such request");
  const uint32_t Address = WideArgument(Sent);
  if (Sent.Kind == In) {
    Program.Read(Address, Data);
  } else if (!Data.empty()) {
    Program.Write(Address, Data);
  } else {
    EntryAddress = Address;
    return Outcome::Restarts;
  }
  return Outcome::Stays;
}

void Board::ServeIn(const Request& Sent, std::span<uint8_t> Data, const Conditions& Now) {
  switch (Sent.bRequest) {
    case EepromAccess:
      Parameters.Read(Sent.wValue, Data);
      break;
    case I2cRead:
      Data[0] = Chips.Clock.Read(static_cast<uint8_t>(Sent.wValue), Now);
      break;
    case RegisterAccess:
      Chips.Logic.Read(Sent.wValue ^ RegisterReadBit, Data, Now);
      break;
    case LoadBegin:
      Chips.Logic.BeginLoad(WideArgument(Sent));
      Data[0] = LoadBegin;
      break;
    case LoadDone:
      Data[0] = Chips.Logic.Design().has_value();
      break;
    case ReadHardwareId:
      std::ranges::copy(HardwareId, Data.begin());
      break;
  }
}

void Board::ServeOut(const Request& Sent, std::span<const uint8_t> Data) {
  switch (Sent.bRequest) {
    case EepromAccess:
      if (Chips.EepromUnlocked) Parameters.Write(Sent.wValue, Data);
      break;
    case EepromLock:
      // The rule for the unlock block is the maker's secret, so any block opens the lock.
      Chips.EepromUnlocked = Data.size() == UnlockBytes;
      break;
    case I2cWrite:
      WriteClock(static_cast<uint8_t>(Sent.wValue), Data[0]);
      break;
    case RegisterAccess:
      Chips.Logic.Write(Sent.wValue, Data);
      break;
    case LoadStart:
      Chips.Logic.StartProgramming();
      break;
    case ClockSwitch:
      if (Sent.wValue != SwitchBegin) return EndClockSwitch(Sent.wIndex);
      Chips.SwitchingClock = true;
      break;
    case RateSwitch:
      if (Sent.wValue != SwitchBegin) return Chips.Logic.EndRateSwitch(Sent.wIndex);
      Chips.Logic.BeginRateSwitch(Sent.wIndex);
      break;
    case ControlWordHighHalf:
      Chips.ControlWordHigh = Sent.wValue;
      break;
    case ClearOverload:
      Chips.Logic.SetOverload(false);
      break;
  }
}

void Board::WriteClock(uint8_t Register, uint8_t Value) {
  Require(Chips.SwitchingClock || !Chips.Clock.WouldRetune(Register, Value),
          "the running clock is changed outside a clock switch");
  Chips.Clock.Write(Register, Value);
}

void Board::EndClockSwitch(uint16_t ClockIndex) {
  Require(std::exchange(Chips.SwitchingClock, false), "a clock switch ends that has not begun");
  Require(Chips.Clock.OutputHz() == (ClockIndex == 1 ? LowClockHz : HighClockHz),
          "a clock switch ends at the wrong clock");
}

}  // namespace noxa::sim
