#include "tests/system/live_receiver.h"

#include <algorithm>

namespace noxa::test {

uint32_t LiveReceiver::Open(const char* Serial) {
  InitDspLib(nullptr, MakerVendorId, ProductIdMirux, Serial, 0, 0, 0);
  return Send(DspCmdGetHwStatus).As<uint32_t>();
}

void LiveReceiver::Configure(uint32_t Conf, uint32_t LoFrequency) {
  Send(DspCmdCloseChannel, 0);
  if (Send(DspCmdGetHwConfDesc, Conf).Result != 0 || Send(DspCmdSelectHwConf, Conf).Result != 0 ||
      Send(DspCmdOpenChannel, OpenChannelRecord{0, 0}).Result != OutcomeDone ||
      Send(DspCmdOpenRx, OpenRxRecord{{0, 0}, 0, 0, 0}).Result != OutcomeDone) {
    throw std::runtime_error("the receiver cannot be configured");
  }
  Send(DspCmdSetHwLo, HwLoRecord{0, LoFrequency});
}

void LiveReceiver::TuneFm(RxTarget Rx, int32_t Offset) {
  Send(DspCmdSetTuningFrequency, Rx, Offset);
  Send(DspCmdSetDemodMode, Rx, DemodModeWbfm);
  Send(DspCmdSetBandWidth, Rx, 180000);
  Send(DspCmdSetWBFmRds, Rx, true);
}

double LiveReceiver::PeakOffset() {
  const double Rate = Send(DspCmdGetInputSampleRate, 0).As<float>();
  const auto Bins = Send(DspCmdGetChannelSpectrum, 0).As<std::array<double, SpectrumBins>>();
  return (double(std::ranges::max_element(Bins) - Bins.begin()) / double(Bins.size()) - 0.5) * Rate;
}

std::string LiveReceiver::StationName(RxTarget Rx) {
  const Reply Station = Send(DspCmdGetWBFMStationRds, Rx);
  std::string Name;
  for (uint32_t At = 0; At < Station.As<uint32_t>(2); At += 2) Name += Station.Bytes.at(6 + At);
  return Name;
}

}  // namespace noxa::test
