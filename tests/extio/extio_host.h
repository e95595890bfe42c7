// A plain ExtIO host on the simulated bus.
#pragma once

#include <gtest/gtest.h>

#include <complex>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "noxa/extio.h"
#include "tests/support/bus.h"
#include "tests/support/environment.h"

namespace noxa::test {

/// Requests as text, in hexadecimal: "out CODE VALUE INDEX DATA" and "in CODE VALUE INDEX LENGTH".
/// Bulk transfers have their length in decimal, and equal ones in a row are counted.
using Lines = std::vector<std::string>;
Lines Describe(const std::vector<sim::Request>& Log);
Lines operator+(Lines A, const Lines& B);
std::string Hex(unsigned Value, int Digits);

template <class T>
sim::Bytes BytesOf(const T& Value) {
  sim::Bytes Data(sizeof Value);
  std::memcpy(Data.data(), &Value, sizeof Value);
  return Data;
}

/// A serial number as the EEPROM holds it.
sim::Bytes SerialBytes(const std::string& Text);

struct Block {
  int32_t Status;
  std::vector<std::complex<float>> Samples;
};

/// The block's content at one frequency, as an amplitude.
double AmplitudeAt(const Block& Taken, double Hz, double Rate);

struct Reply {
  bool Ok;
  int32_t Length;
  sim::Bytes Data;
};

/// Each test gets a newly loaded module and a bus with one receiver. It must leave no violation of
/// the device's protocol, and CloseHW must leave no handle and no transfer.
class ExtIoHost : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void Load();

  /// Takes the receiver off the bus and adds this one.
  void Replace(const sim::DeviceSetup& Setup);

  /// Opens, selects the configuration and empties the log.
  void Prepare(int32_t Conf);
  bool Start(double LoHz = 7e6) { return StartHW(&LoHz); }
  Lines Sent() { return Describe(Receiver->TakeLog()); }

  /// Length is the size of Data unless given.
  Reply Command(int32_t Code, sim::Bytes Data = {}, std::optional<int32_t> Length = {});
  template <class T>
  T Query(int32_t Code) {
    T Value{};
    int32_t Length = sizeof Value;
    EXPECT_TRUE(Cmd_ExtIO(Code, &Value, &Length)) << "command " << Code;
    return Value;
  }

  /// Starts the stream, and stops it from the callback after this many blocks.
  std::vector<Block> Record(size_t Count, double LoHz = 7e6);

  /// The next block of a running stream.
  Block NextBlock();

  /// The module's last error, which only the stream tells.
  int LastError() { return Record(1).at(0).Status & 0xFF; }

  /// Runs in the callback of every block from now on.
  static void OnBlock(std::function<void(Block&)> Action);
  static int BlockCount();
  static bool BlocksArrive();
  static int32_t NOXA_CDECL Callback(int32_t Count, int32_t Status, float IqOffset, void* Iq);

  sim::Bus& Bus = EmptyBus();
  sim::Device* Receiver = nullptr;
  platform::SharedLibrary Module;

  decltype(&::InitHW) InitHW;
  decltype(&::OpenHW) OpenHW;
  decltype(&::StartHW) StartHW;
  decltype(&::StopHW) StopHW;
  decltype(&::CloseHW) CloseHW;
  decltype(&::SetHWLO) SetHWLO;
  decltype(&::GetHWLO) GetHWLO;
  decltype(&::GetHWSR) GetHWSR;
  decltype(&::SetCallback) SetCallback, SetCallbackNoxa, SetCallbackNoGui;
  decltype(&::Cmd_ExtIO) Cmd_ExtIO;
  decltype(&::GetHwConfNum) GetHwConfNum;
  decltype(&::SetHwConf) SetHwConf;
  decltype(&::GetHwConf) GetHwConf;
  decltype(&::GetHwConfInfo) GetHwConfInfo;
};

}  // namespace noxa::test
