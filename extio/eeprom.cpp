#include "extio/eeprom.h"

#include <algorithm>
#include <vector>

#include "extio/unlock_block.h"

namespace noxa::extio {

void Eeprom::ClearCache() {
  Cache = {};
  CacheValid = false;
}

bool Eeprom::ReadEepromParams() {
  if (!CacheValid) {
    CacheValid =
        VendorRequestIn(Device.Handle, EepromRequest(EepromParamsAddress), WritableBytesOf(Cache));
  }
  return CacheValid;
}

bool Eeprom::WriteEepromParam(const EepromParam& Param, std::span<const std::byte> Value) {
  const auto Address = static_cast<uint16_t>(EepromParamsAddress + Param.Offset);
  std::vector<std::byte> ReadBack(Param.Size);
  const bool Written = WriteEeprom(Address, Value);
  if (Written && ReadEeprom(Address, ReadBack) && std::ranges::equal(ReadBack, Value)) {
    std::ranges::copy(Value, WritableBytesOf(Cache).subspan(Param.Offset).begin());
    return true;
  }
  // The device may hold the old value, the new one, or some of each.
  CacheValid = false;
  return Error.Fail(Written ? Param.ReadBackError : Param.WriteError);
}

bool Eeprom::ReadEeprom(uint16_t Address, std::span<std::byte> Data) {
  return VendorRequestIn(Device.Handle, EepromRequest(Address), Data) ||
         Error.Fail(ExtIoErrorEepromRequest);
}

bool Eeprom::WriteEepromRaw(uint16_t Address, std::span<const std::byte> Data) {
  CacheValid = false;
  return WriteEeprom(Address, Data);
}

bool Eeprom::SetEepromWriteLock(bool Unlock) {
  const VendorRequest Request = {RequestEepromLock, SerialNumberAddress, EepromIndex};
  if (!Unlock) return VendorRequestOut(Device.Handle, Request, BytesOf(RelockByte));
  return ReadEepromParams() &&
         VendorRequestOut(Device.Handle, Request, BytesOf(ComputeUnlockBlock(Cache.SerialNumber)));
}

bool Eeprom::WriteEeprom(uint16_t Address, std::span<const std::byte> Data) {
  const bool Written = (EepromWriteEnable || SetEepromWriteLock(true)) &&
                       VendorRequestOut(Device.Handle, EepromRequest(Address), Data);
  const bool Relocked = EepromWriteEnable || SetEepromWriteLock(false);
  return (Written && Relocked) || Error.Fail(ExtIoErrorEepromRequest);
}

}  // namespace noxa::extio
