#pragma once

#include <atomic>
#include <cstdint>

#include "common/device_identity.h"
#include "extio/last_error.h"
#include "extio/usb_device.h"

namespace noxa::extio {

/// The analogue front end: its control word, and the gain that calibrates each state of it.
class FrontEnd {
 public:
  FrontEnd(const UsbDevice& Device, LastError& Error, const EepromParams& Calibration)
      : Device(Device), Error(Error), Calibration(Calibration) {}

  /// Both attenuators off and input 1, on the first call only. Sends nothing.
  void SetDefaults();

  /// After a failure the id is zero.
  bool ReadHardwareId();
  const HardwareIdBytes& HardwareId() const { return Id; }

  /// These four keep the setting even if it cannot be sent; it then goes out with the next word.
  bool SetAttenuator1(bool On);
  bool SetAttenuator2(bool On);
  bool SetPreamp(bool On);
  bool SetSelector(uint8_t Input);

  bool SetFilterBits(uint8_t FilterBits);
  bool SelectHfFilter(uint8_t FilterBits);

  /// Fails for a frequency that the receiver does not cover.
  bool SelectFrontEndBand(double LoHz);

  bool WriteControlWord();
  void ComputeChannelLevels();

  /// Linear; for any thread.
  const std::atomic<float>& Gain() const { return ChannelGain; }

  bool AutoBand = false;
  bool GenericHost =
      false;  ///< Not the DSP library; such a host has a calibration term of its own.

 private:
  uint32_t Attenuator2Bit(bool On) const;
  bool IsAttenuator1On() const;
  bool IsAttenuator2On() const;
  bool DeviceHolds(uint32_t Word) const { return Word == ControlWord && !LastTransmitFailed; }

  bool SetBits(uint32_t Mask, uint32_t Bits);
  bool TransmitControlWord(uint32_t Word);

  const UsbDevice& Device;
  LastError& Error;
  const EepromParams& Calibration;
  HardwareIdBytes Id{};
  bool DefaultsSet = false;
  uint32_t ControlWord = 0;
  bool LastTransmitFailed = false;
  std::atomic<float> ChannelGain = 0;
};

}  // namespace noxa::extio
