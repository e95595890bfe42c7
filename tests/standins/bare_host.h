// The least that a host must do to hear the simulated receiver, with none of the module's code.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "common/driver_protocol.h"
#include "platform/usb_driver.h"
#include "tests/support/bus.h"
#include "tests/support/signals.h"

namespace noxa::test {

inline constexpr uint32_t FpgaImageBytes = 2'453'092;
inline constexpr uint8_t InEndpoint = 0x86, OutEndpoint = 0x02;

/// A bulk transfer with its buffers.
struct Transfer {
  Transfer(uint8_t Endpoint, size_t Bytes) : Header{.EndpointAddress = Endpoint}, Data(Bytes) {}

  platform::SystemError Submit(const platform::DeviceHandle& Usb);

  /// Waits for its end.
  platform::IoResult Finish();

  TransferHeader Header;
  sim::Bytes Data;
  platform::OverlappedIo Io;
};

/// One new receiver on the bus, opened. A test fails if it leaves violations behind.
class BareHost : public testing::Test {
 protected:
  BareHost();
  ~BareHost() override;

  /// Makes a new start with another new receiver.
  void Replace();

  bool Out(uint8_t bRequest, uint16_t wValue, uint16_t wIndex, const sim::Bytes& Data = {});

  /// Empty after a failure.
  sim::Bytes In(uint8_t bRequest, uint16_t wValue, uint16_t wIndex, size_t Length);

  bool PipeRequest(DriverCode Code);
  bool WriteClock(uint8_t Register, uint8_t Value);
  void LoadClock();
  void SwitchToLowClock();

  /// Gives DONE.
  bool LoadFpga(const sim::Bytes& Image);
  static sim::Bytes FpgaImage(uint8_t Design);

  /// Loads and sets all that a hardware configuration needs, and resets the pipe.
  void Configure(int Number);
  void Tune(double Frequency, double ClockHz = 122'880'000);

  /// The samples of one transfer.
  Signal Receive(size_t Count);

  sim::Bus& Bus = SimulatedBus();
  sim::Device* Receiver = nullptr;
  platform::DeviceHandle Usb;
  size_t WordBytes = 4;
};

}  // namespace noxa::test
