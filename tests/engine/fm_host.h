#pragma once

#include <string>

#include "standins/signals/fm_transmitter.h"
#include "tests/support/dsp_host.h"
#include "tests/support/signals.h"

namespace noxa::test {

/// The transmitter's next input blocks.
inline Signal Broadcast(signals::FmTransmitter& Transmitter, size_t Blocks, double Offset = 0) {
  Signal Band(Blocks * InputBlockSamples);
  Transmitter.AddTo(Band, 0.5f, Offset);
  return Band;
}

/// The library with Rx0 in wide FM, 180 kHz wide, and RDS on.
class FmHost : public DspHost {
 public:
  explicit FmHost(int Rate) {
    StartReceiving(Rate);
    Send(DspCmdSetDemodMode, Rx0, int32_t{DemodModeWbfm});
    Send(DspCmdSetBandWidth, Rx0, 180000);
    Send(DspCmdSetWBFmRds, Rx0, uint8_t{1});
  }

  bool SeesPilot() { return Send(DspCmdGetWBFmStereo, Rx0).Bytes == "\1"; }
  std::string StationRds() { return Send(DspCmdGetWBFMStationRds, Rx0).Bytes; }
};

inline std::string CountedText(const std::u16string& Text) {
  return Pack(uint32_t(2 * Text.size()), Text);
}

}  // namespace noxa::test
