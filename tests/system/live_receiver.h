#pragma once

#include "tests/support/bus.h"
#include "tests/support/dsp_exports.h"

namespace noxa::test {

/// The DSP library and the real hardware module on the simulated bus.
class LiveReceiver : public DspExports {
 public:
  /// Gives the hardware status.
  uint32_t Open(const char* Serial = "SIM00001");

  /// Selects a configuration, tunes channel 0, and adds it with its first receiver.
  void Configure(uint32_t Conf, uint32_t LoFrequency);

  /// Sets a receiver up for wide FM with RDS.
  void TuneFm(RxTarget Rx, int32_t Offset);

  /// Hz from the centre to the strongest bin of channel 0.
  double PeakOffset();

  /// The RDS name that a receiver has heard so far.
  std::string StationName(RxTarget Rx);

 private:
  platform::SharedLibrary Module = LoadOnBus("ExtIOmc_NOXA_MIRUX.dll");
};

}  // namespace noxa::test
