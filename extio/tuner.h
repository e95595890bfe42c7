#pragma once

#include <array>
#include <cstdint>

#include "extio/front_end.h"
#include "extio/stream_worker.h"
#include "extio/system_clock.h"

namespace noxa::extio {

/// Turns a frequency into a system clock, a front-end band and an oscillator word.
class Tuner {
 public:
  Tuner(const UsbDevice& Device, SystemClock& Clock, FrontEnd& Front, StreamWorker& Stream)
      : Device(Device), Clock(Clock), Front(Front), Stream(Stream) {}

  /// For a device that was just opened, with the correction from its EEPROM.
  void Reset(int32_t StoredFreqOffsetConv);

  /// With VariableClock the frequency chooses the clock.
  bool SetLo(int32_t Channel, double Hz, bool VariableClock);

  /// Tunes channel 0 on the present clock, if the configuration can run on that.
  bool SetStartLo(double Hz, bool VariableClock);

  /// Tunes the current channel again, on the present clock.
  bool TuneChannel();

  double Lo(int32_t Channel) const { return ChannelLo[Channel]; }
  double CurrentLo() const { return ChannelLo[CurrentChannel]; }

  /// Replaces the frequency of channel 0 by the one that the FPGA runs on, if it can be read.
  void ReadNcoFrequency();

  /// The clock correction that removes an error of OffsetHz at the current frequency.
  int32_t CorrectionFor(int32_t OffsetHz) const;
  int64_t CorrectedClockHz() const { return static_cast<int64_t>(Clock.Rate()) + FreqOffsetConv; }

  int32_t CurrentChannel = 0;
  bool FreqCorrectionOn = true;
  int32_t FreqOffsetConv = 0;  ///< Hz; in use from the next tuning on.

 private:
  bool SwitchClock(int32_t Index);
  bool WriteNcoFrequency();

  const UsbDevice& Device;
  SystemClock& Clock;
  FrontEnd& Front;
  StreamWorker& Stream;
  std::array<double, ExtIoMaxChannels> ChannelLo{};
  bool PrevVariableClock = false;
  double TuningClock = 0;

  /// Of channel 0. The FPGA takes the low half; the high half counts whole multiples of the clock.
  uint64_t NcoWord = 0;
};

}  // namespace noxa::extio
