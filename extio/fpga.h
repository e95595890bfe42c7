#pragma once

#include <cstdint>

#include "extio/hw_conf.h"
#include "extio/last_error.h"
#include "extio/usb_device.h"

namespace noxa::extio {

/// Which design the FPGA holds, and at which rate it runs.
class Fpga {
 public:
  static constexpr uint8_t DefaultFpgaCtrlValue = 4;

  Fpga(const UsbDevice& Device, LastError& Error) : Device(Device), Error(Error) {}

  /// For a device that was just opened: no design and no configuration.
  void Reset() { State = {}; }

  /// The configuration last asked for, even if that failed.
  int32_t CurrentHwConf() const { return State.CurrentHwConf; }
  const HwConfRecord* Conf() const { return FindHwConf(State.CurrentHwConf); }

  bool IsLoaded() const { return State.FpgaLoaded; }
  int32_t StatusPeriod() const { return State.StatusPeriod; }

  /// Whether going to this configuration takes a new image.
  bool NeedsImage(int32_t NewConf) const;

  /// Loads the image and switches the rate as far as needed, then writes the design's registers.
  bool Configure(int32_t NewConf);

  uint8_t FpgaCtrlValue() const { return State.FpgaCtrlValue; }
  bool WriteFrontEndRegister(uint8_t Value);

 private:
  bool LoadFpgaImage(std::span<const std::byte> Image);
  bool SwitchSampleRate(uint16_t RateIndex);

  const UsbDevice& Device;
  LastError& Error;
  struct {
    int32_t CurrentHwConf = ExtIoNoHwConf;
    bool FpgaLoaded = false;
    std::optional<uint16_t> RateIndex;  ///< The one that the device has confirmed.
    int32_t StatusPeriod = 1;           ///< Of the configuration that the image was loaded for.
    uint8_t FpgaCtrlValue = DefaultFpgaCtrlValue;
  } State;
};

}  // namespace noxa::extio
