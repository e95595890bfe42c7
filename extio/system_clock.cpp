#include "extio/system_clock.h"

#include <chrono>
#include <thread>
#include <utility>

namespace noxa::extio {

using namespace std::chrono_literals;

int32_t SystemClock::LookupClockBand(double LoHz) {
  static constexpr struct {
    double BelowHz;
    int32_t Index;
  } Bands[] = {{0, NoBandIndex},        {54'000'001, Index122}, {68'880'001, Index98},
               {108'000'000, Index122}, {136'975'001, Index98}, {500'000'000, Index122}};
  for (const auto& Band : Bands) {
    if (LoHz < Band.BelowHz) return Band.Index;
  }
  return NoBandIndex;
}

bool SystemClock::Load() {
  if (std::exchange(DevicePath, Device.Path) != Device.Path) ClockIndex = Index122;
  Settled = Generator.ProgramClockGenerator(Rate());
  return Settled;
}

bool SystemClock::SelectSystemClock(int32_t NewIndex) {
  ClockIndex = NewIndex;
  Settled = false;
  if (SendSwitch(true)) {
    std::this_thread::sleep_for(1ms);
    if (Generator.SwitchClockGenerator(Rate())) {
      std::this_thread::sleep_for(11ms);
      Settled = SendSwitch(false);
    }
  }
  return Settled || Error.Fail(ExtIoErrorClockOrRateSwitch);
}

bool SystemClock::SendSwitch(bool Begin) const {
  return VendorRequestOut(Device.Handle,
                          {RequestClockSwitch, Begin, static_cast<uint16_t>(ClockIndex)});
}

}  // namespace noxa::extio
