#pragma once

#include <cstdint>

#include "extio/clock_generator.h"

namespace noxa::extio {

/// The choice between the two system clocks. Each puts the edges of the converter's Nyquist zones
/// in the middle of some band, where the other one takes over.
class SystemClock {
 public:
  /// A clock index goes to the firmware as its low 16 bits. Every index but Index98 means
  /// 122.88 MHz.
  static constexpr int32_t Index122 = 0, Index98 = 1, NoBandIndex = -1;
  static constexpr int32_t ForcedIndex =
      122'880'000;  ///< No band has it, so the next one switches.

  SystemClock(const UsbDevice& Device, LastError& Error)
      : Device(Device), Error(Error), Generator(Device, Error) {}

  static int32_t LookupClockBand(double LoHz);

  int32_t Index() const { return ClockIndex; }
  ClockRate Rate() const { return ClockIndex == Index98 ? ClockRate::Low : ClockRate::High; }

  /// False after a switch that failed: the device may run on either clock.
  bool IsSettled() const { return Settled; }

  /// Brings up the generator of a device that was just opened. One that was open before comes up
  /// on the clock last chosen for it, and any other on 122.88 MHz.
  bool Load();

  bool SelectSystemClock(int32_t NewIndex);

 private:
  bool SendSwitch(bool Begin) const;

  const UsbDevice& Device;
  LastError& Error;
  ClockGenerator Generator;
  std::u16string DevicePath;
  int32_t ClockIndex = Index122;
  bool Settled = true;
};

}  // namespace noxa::extio
