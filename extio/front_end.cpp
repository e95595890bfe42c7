#include "extio/front_end.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace noxa::extio {
namespace {

constexpr uint32_t FilterBits0To6 = 0x7F;
constexpr uint32_t FilterBit7 = 0x100;
constexpr uint32_t HfBand = 0x200;
constexpr uint32_t Attenuator2 = 0x400;
constexpr uint32_t Selector1 = 0x800;
constexpr uint32_t Selector2 = 0x1000;
constexpr uint32_t Attenuator1Off = 0x2000;
constexpr uint32_t FmBand = 0x4000;
constexpr uint32_t Preamp = 0x10000;

constexpr HardwareIdBytes IdWithInvertedAttenuator2 = {2, 1};

/// The indexes of EepromParams::OffsetValue.
enum CalibrationTerm {
  TermBase,
  TermHfBand,
  TermHfAttenuator1,
  TermFmBand,
  TermGenericHost,
  TermHfAttenuator2,
  TermAttenuator1,
  TermAttenuator2,
  TermPreamp
};

std::optional<uint32_t> LookupBandBits(double LoHz) {
  static constexpr struct {
    double BelowHz;
    std::optional<uint32_t> Bits;
  } Bands[] = {{0, std::nullopt}, {54e6, HfBand}, {74e6, 0}, {108e6, FmBand}, {500e6, 0}};
  for (const auto& Band : Bands) {
    if (LoHz < Band.BelowHz) return Band.Bits;
  }
  return std::nullopt;
}

uint16_t ReverseLow16Bits(uint32_t Word) {
  uint32_t Reversed = 0;
  for (int Bit = 0; Bit < 16; ++Bit) Reversed = Reversed << 1 | (Word >> Bit & 1);
  return static_cast<uint16_t>(Reversed);
}

}  // namespace

void FrontEnd::SetDefaults() {
  if (std::exchange(DefaultsSet, true)) return;
  ControlWord = Attenuator1Off | Attenuator2Bit(false) | Selector1;
}

bool FrontEnd::ReadHardwareId() {
  const std::optional<HardwareIdBytes> Answer = noxa::ReadHardwareId(Device.Handle);
  Id = Answer.value_or(HardwareIdBytes());
  return Answer || Error.Fail(ExtIoErrorHardwareId);
}

bool FrontEnd::SetAttenuator1(bool On) { return SetBits(Attenuator1Off, On ? 0 : Attenuator1Off); }

bool FrontEnd::SetAttenuator2(bool On) { return SetBits(Attenuator2, Attenuator2Bit(On)); }

bool FrontEnd::SetPreamp(bool On) {
  return SetBits(Preamp, On && !IsAttenuator1On() && !IsAttenuator2On() ? Preamp : 0);
}

bool FrontEnd::SetSelector(uint8_t Input) {
  return SetBits(Selector1 | Selector2,
                 (Input == 1 ? Selector1 : 0) | (Input == 2 ? Selector2 : 0));
}

bool FrontEnd::SetFilterBits(uint8_t FilterBits) {
  const uint32_t Word = (ControlWord & ~(FilterBits0To6 | FilterBit7)) |
                        (FilterBits & FilterBits0To6) | (FilterBits & 0x80 ? FilterBit7 : 0);
  return DeviceHolds(Word) || TransmitControlWord(Word) || Error.Fail(ExtIoErrorBandSwitch);
}

bool FrontEnd::SelectHfFilter(uint8_t FilterBits) {
  return Device.WriteRegister(RegisterHfFilter, std::array<uint8_t, 3>{FilterBits, 0, 0}) ||
         Error.Fail(ExtIoErrorHfFilter);
}

bool FrontEnd::SelectFrontEndBand(double LoHz) {
  const std::optional<uint32_t> BandBits = LookupBandBits(LoHz);
  if (!BandBits) return Error.Fail(ExtIoErrorFrontEnd);
  const uint32_t Word = (ControlWord & ~(HfBand | FmBand)) | (AutoBand ? *BandBits : 0);
  if (DeviceHolds(Word)) return true;
  if (!TransmitControlWord(Word)) return Error.Fail(ExtIoErrorBandSwitch);
  ComputeChannelLevels();
  return true;
}

bool FrontEnd::WriteControlWord() {
  if (!TransmitControlWord(ControlWord)) return Error.Fail(ExtIoErrorFrontEnd);
  ComputeChannelLevels();
  return true;
}

void FrontEnd::ComputeChannelLevels() {
  double LevelDb = 0;
  const auto Add = [&](CalibrationTerm Term) {
    // A blank EEPROM reads as NaN.
    if (std::isfinite(Calibration.OffsetValue[Term])) LevelDb += Calibration.OffsetValue[Term];
  };
  const bool InHfBand = ControlWord & HfBand;
  Add(TermBase);
  if (GenericHost) Add(TermGenericHost);
  if (ControlWord & Preamp) Add(TermPreamp);
  if (InHfBand) Add(TermHfBand);
  if (ControlWord & FmBand) Add(TermFmBand);
  if (IsAttenuator1On()) Add(InHfBand ? TermHfAttenuator1 : TermAttenuator1);
  if (IsAttenuator2On()) Add(InHfBand ? TermHfAttenuator2 : TermAttenuator2);

  constexpr double LargestGain = std::numeric_limits<float>::max();
  ChannelGain = static_cast<float>(std::min(std::pow(10.0, LevelDb / 20), LargestGain));
}

uint32_t FrontEnd::Attenuator2Bit(bool On) const {
  return On != (Id == IdWithInvertedAttenuator2) ? Attenuator2 : 0;
}

bool FrontEnd::IsAttenuator1On() const { return (ControlWord & Attenuator1Off) == 0; }

bool FrontEnd::IsAttenuator2On() const {
  return (ControlWord & Attenuator2) == Attenuator2Bit(true);
}

bool FrontEnd::SetBits(uint32_t Mask, uint32_t Bits) {
  const uint32_t Word = (ControlWord & ~Mask) | Bits;
  if (DeviceHolds(Word)) return true;
  ControlWord = Word;
  return WriteControlWord();
}

bool FrontEnd::TransmitControlWord(uint32_t Word) {
  const bool LowSent = Device.WriteRegister(RegisterControlWord, ReverseLow16Bits(Word));
  const bool HighSent =
      VendorRequestOut(Device.Handle, {RequestControlWordHigh, static_cast<uint16_t>(Word >> 16)});
  const bool Sent = LowSent && HighSent;
  if (Sent) ControlWord = Word;
  LastTransmitFailed = !Sent;
  return Sent;
}

}  // namespace noxa::extio
