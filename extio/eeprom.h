#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "common/eeprom_layout.h"
#include "extio/last_error.h"
#include "extio/usb_device.h"

namespace noxa::extio {

/// One field of the parameter block, with the codes of its two ways to fail.
struct EepromParam {
  size_t Offset;
  size_t Size;
  ExtIoError WriteError;
  ExtIoError ReadBackError;
};

inline constexpr EepromParam SerialCopyParam = {offsetof(EepromParams, SerialCopy), 32,
                                                ExtIoErrorSerialWrite, ExtIoErrorSerialReadBack};
inline constexpr EepromParam SerialNumberParam = {offsetof(EepromParams, SerialNumber), 32,
                                                  ExtIoErrorSerialWrite, ExtIoErrorSerialReadBack};
inline constexpr EepromParam FreqOffsetParam = {
    offsetof(EepromParams, FreqOffset), 4, ExtIoErrorFreqOffsetWrite, ExtIoErrorFreqOffsetReadBack};
inline constexpr EepromParam FreqOffsetConvParam = {offsetof(EepromParams, FreqOffsetConv), 4,
                                                    ExtIoErrorFreqOffsetConvWrite,
                                                    ExtIoErrorFreqOffsetConvReadBack};
inline constexpr EepromParam HwVersionParam = {
    offsetof(EepromParams, HwVersion), 2, ExtIoErrorHwVersionWrite, ExtIoErrorHwVersionReadBack};

constexpr EepromParam OffsetValueParam(size_t Term) {
  return {offsetof(EepromParams, OffsetValue) + Term * sizeof(float), sizeof(float),
          ExtIoErrorOffsetValueWrite, ExtIoErrorOffsetValueReadBack};
}

/// The receiver's EEPROM, its write lock, and a cache of its parameter block.
class Eeprom {
 public:
  Eeprom(const UsbDevice& Device, LastError& Error) : Device(Device), Error(Error) {}

  /// What was last read or written; zeros for a device whose block was never read.
  const EepromParams& Cached() const { return Cache; }
  void ClearCache();

  /// Changes a calibration term until the block is next read.
  void SetOffsetValue(size_t Term, float Db) { Cache.OffsetValue[Term] = Db; }

  /// True when the cache is valid; reads the block if it was not.
  bool ReadEepromParams();

  /// True when the device holds the value afterwards.
  bool WriteEepromParam(const EepromParam& Param, std::span<const std::byte> Value);

  bool ReadEeprom(uint16_t Address, std::span<std::byte> Data);
  bool WriteEepromRaw(uint16_t Address, std::span<const std::byte> Data);

  /// While this is set the device stays unlocked; otherwise only for the length of each write.
  bool EepromWriteEnable = false;
  bool SetEepromWriteLock(bool Unlock);

 private:
  bool WriteEeprom(uint16_t Address, std::span<const std::byte> Data);

  const UsbDevice& Device;
  LastError& Error;
  EepromParams Cache{};
  bool CacheValid = false;
};

}  // namespace noxa::extio
