// The library as a host sees it, and boot images to give it.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "noxa/fx3basic.h"
#include "tests/support/bus.h"
#include "tests/support/environment.h"

namespace noxa::test {

inline constexpr char BasicUsbFile[] = "NOXA_basic_USB_FX3.dll";

inline std::string Words(std::initializer_list<uint32_t> Values) {
  return {reinterpret_cast<const char*>(std::data(Values)), Values.size() * 4};
}

/// Bytes that repeat with no period that a chunk's length is a multiple of.
inline std::string Filler(size_t Count) {
  std::string Bytes;
  while (Bytes.size() < Count) Bytes += static_cast<char>(1 + Bytes.size() % 251);
  return Bytes;
}

inline const std::string ImageHeader = "CY\x1C\xB0";
inline constexpr uint32_t SmallImageEntry = 0x40001234;
inline const std::string SmallImage = ImageHeader + Words({1, 0x100, 7, 0, SmallImageEntry});

/// A freshly loaded library on an empty bus.
class BasicUsb : public testing::Test {
 protected:
  using Ids = std::pair<uint16_t, uint16_t>;

  BasicUsb() {
    Library.Bind(InitBasicLibUsb, "InitBasicLibUsb_fx3");
    Library.Bind(IsProcessOn, OnWindows ? "_IsDllProcessON@0" : "IsDllProcessON");
    Library.Bind(FindDeviceCount, "FindDeviceCount_fx3");
    Library.Bind(FindDeviceInfo, "FindDeviceInfo_fx3");
    Library.Bind(ReadSN, "ReadSN_fx3");
    Library.Bind(SetFwOptions, "SetFwUpdateToRamOptions_fx3");
    Library.Bind(ResetDevice, "ResetDevice_fx3");
  }

  ~BasicUsb() override {
    EXPECT_EQ(Bus.OpenHandles(), 0u);
    EXPECT_EQ(Bus.Violations(), std::vector<std::string>());
    UnloadLibrary();
  }

  int Find(int Index) { return FindDeviceInfo(Index, &Found.first, &Found.second); }

  int Read(int Index) {
    Reply.assign(Fx3SerialReplyBytes, '?');
    return ReadSN(Index, reinterpret_cast<uint8_t*>(Reply.data()));
  }

  /// One step of a host's pass: the serial text of a receiver that runs afterwards.
  std::string Visit(int Index) {
    EXPECT_EQ(Find(Index), 0);
    EXPECT_EQ(Found, Ids(MakerVendorId, 0x0628));
    EXPECT_EQ(Read(Index), 0);
    return Reply.substr(0, 32).c_str();
  }

  sim::Bus& Bus = EmptyBus();
  platform::SharedLibrary Library = LoadOnBus(BasicUsbFile);

  decltype(InitBasicLibUsb_fx3)* InitBasicLibUsb;
  decltype(IsDllProcessON)* IsProcessOn;
  decltype(FindDeviceCount_fx3)* FindDeviceCount;
  decltype(FindDeviceInfo_fx3)* FindDeviceInfo;
  decltype(ReadSN_fx3)* ReadSN;
  decltype(SetFwUpdateToRamOptions_fx3)* SetFwOptions;
  decltype(ResetDevice_fx3)* ResetDevice;

  Ids Found{1, 1};
  std::string Reply;

 private:
  /// Returns once the library is gone, so that the next test starts afresh.
  void UnloadLibrary();
};

bool IsBasicUsbLoaded();

}  // namespace noxa::test
