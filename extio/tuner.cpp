#include "extio/tuner.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace noxa::extio {
namespace {

constexpr double NcoStepsPerTurn = 0x1p32;
constexpr double LowestCorrectableLoHz = 1e6;

FpgaRegister NcoRegister(int32_t Channel) {
  if (Channel == 1) return RegisterNco1;
  return Channel == 2 || Channel == 3 ? RegisterNco2 : RegisterNco0;
}

}  // namespace

void Tuner::Reset(int32_t StoredFreqOffsetConv) {
  CurrentChannel = 0;
  FreqCorrectionOn = true;
  FreqOffsetConv = StoredFreqOffsetConv;
}

bool Tuner::SetLo(int32_t Channel, double Hz, bool VariableClock) {
  ChannelLo[Channel] = Hz;
  CurrentChannel = Channel;
  const bool WasVariable = std::exchange(PrevVariableClock, VariableClock);
  if (VariableClock) {
    const int32_t Index = SystemClock::LookupClockBand(Hz);
    if (Index != Clock.Index() && !SwitchClock(Index)) return false;
  } else if (WasVariable && SwitchClock(SystemClock::ForcedIndex)) {
    TuneChannel();
  }
  return TuneChannel();
}

bool Tuner::SetStartLo(double Hz, bool VariableClock) {
  ChannelLo[0] = Hz;
  CurrentChannel = 0;
  // On the other clock, a design for 122.88 MHz alone would run at four fifths of its rate.
  if (!VariableClock && Clock.Rate() != ClockRate::High) {
    PrevVariableClock = false;
    if (!SwitchClock(SystemClock::ForcedIndex)) return false;
  }
  return TuneChannel();
}

bool Tuner::TuneChannel() {
  if (!Clock.IsSettled() && !SwitchClock(Clock.Index())) return false;
  TuningClock = static_cast<double>(FreqCorrectionOn ? CorrectedClockHz()
                                                     : static_cast<int64_t>(Clock.Rate()));
  return Front.SelectFrontEndBand(CurrentLo()) && WriteNcoFrequency();
}

void Tuner::ReadNcoFrequency() {
  const std::optional<uint32_t> Word = Device.ReadRegister<uint32_t>(RegisterNco0);
  if (!Word) return;
  // A newly loaded FPGA has lost the word that the multiples belong to.
  if (*Word != static_cast<uint32_t>(NcoWord)) NcoWord = *Word;
  ChannelLo[0] = static_cast<double>(NcoWord) / NcoStepsPerTurn * TuningClock;
}

int32_t Tuner::CorrectionFor(int32_t OffsetHz) const {
  const double LoHz = CurrentLo();
  if (!std::isfinite(LoHz) || LoHz < LowestCorrectableLoHz) return 0;
  const double ClockHz = static_cast<int32_t>(Clock.Rate());
  const double CorrectionHz = ClockHz * (OffsetHz + LoHz) / LoHz - ClockHz;
  return static_cast<int32_t>(std::clamp<double>(CorrectionHz, INT32_MIN, INT32_MAX));
}

bool Tuner::SwitchClock(int32_t Index) {
  if (!Clock.SelectSystemClock(Index)) return false;
  Stream.RestartStream();
  return true;
}

bool Tuner::WriteNcoFrequency() {
  if (TuningClock <= 0) return false;  // the correction in the EEPROM can be anything
  const auto Word = static_cast<uint64_t>(CurrentLo() / TuningClock * NcoStepsPerTurn + 0.5);
  const FpgaRegister Register = NcoRegister(CurrentChannel);
  if (!Device.WriteRegister(Register, static_cast<uint32_t>(Word))) return false;
  if (Register == RegisterNco0) NcoWord = Word;
  return true;
}

}  // namespace noxa::extio
