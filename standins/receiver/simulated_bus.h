// The simulated bus as tests see it. Everything here may be called from any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "build_settings.h"
#include "standins/receiver/bus_driver.h"
#include "standins/receiver/stations.h"

namespace noxa::sim {

using Bytes = std::vector<uint8_t>;

inline constexpr uint16_t RunningProductId = 0x0628;
inline constexpr uint16_t BootLoaderProductId = 0x0629;

/// The values are the driver's speed flags.
enum class UsbSpeed : uint32_t { Full = 0, High = 2, Super = 4 };

/// The down-converter that a new EEPROM describes from ZtrEepromBase on, in fields of 16, 4, 4, 1
/// and 4 bytes.
inline constexpr char AccessoryId[] = "ZTRV1 SIMULATED";
inline constexpr int32_t AccessoryFrequency = 116'000'000;  // Hz
inline constexpr bool AccessorySwap = true;

/// What a device is. A new EEPROM holds the serial number, the hardware id as its version, zeros
/// for all calibration, and the accessory.
struct DeviceSetup {
  std::string Serial = "SIM00001";  ///< Up to 32 characters.
  uint16_t VendorId = MakerVendorId;
  uint16_t ProductId = RunningProductId;  ///< While its firmware runs.
  bool StartsInBootLoader = false;
  std::array<uint8_t, 2> HardwareId = {1, 2};
  UsbSpeed Speed = UsbSpeed::Super;
  uint8_t InEndpoint = 0x86;
  uint8_t OutEndpoint = 0x02;
  std::optional<std::u16string> Path{};  ///< In place of the well-formed one.

  /// May spoil each descriptor before it is cut to the length asked for.
  std::function<void(uint16_t wValue, Bytes& Descriptor)> EditDescriptor{};
};

/// What follows a request to enter or to leave the boot loader.
enum class Restart { Works, NeverComesBack, ComesBackUnchanged };

/// Circumstances that last until they are set again.
struct Conditions {
  platform::SystemError OpenError = platform::ErrorSuccess;  ///< ErrorAccessDenied is "in use".
  Restart OnRestart = Restart::Works;
  bool ClockHasNoInput = false;
  bool ClockNeverLocks = false;
  double ClockErrorHz = 0;  ///< How far the true system clock lies above the nominal one.
  uint8_t StatusBits = 0;   ///< Set in the FPGA's status register, beside the overload bits.
};

enum class Signal {
  Band,     ///< The stations of stations.h, and noise.
  Tones,    ///< StreamSetup::Tones and nothing else.
  Words,    ///< StreamSetup::Words over and over.
  Counter,  ///< The number of each sample since the pipe was reset: see CounterValue.
};

/// The number, modulo 2^30, that a sample of Signal::Counter carries when full scale is 1.
constexpr uint32_t CounterValue(float I, float Q) {
  return static_cast<uint32_t>(I * 32768) + (static_cast<uint32_t>(Q * 32768) << 15);
}

/// In the 32-bit format the lowest bits of a transfer's first I and Q show the overload latch,
/// whatever the signal.
struct StreamSetup {
  Signal Content = Signal::Band;
  std::vector<Carrier> Tones{};
  std::vector<int32_t> Words{};  ///< I, Q, I, Q...; the 16-bit format sends the upper halves.

  /// Paced, samples come at their rate, and are dropped while no transfer is pending. Otherwise
  /// they come as fast as the host takes them, and none is dropped however slow it is.
  bool Paced = true;
};

enum class RequestKind {
  VendorOut,
  VendorIn,
  Descriptor,
  Speed,
  BulkOut,
  BulkIn,
  ResetPipe,
  AbortPipe,
};

/// A well-formed request to the driver. What its kind does not have is 0.
struct Request {
  RequestKind Kind{};
  uint8_t bRequest = 0;
  uint16_t wValue = 0;
  uint16_t wIndex = 0;
  uint32_t Length = 0;  ///< Of the data, in either direction.
  Bytes Data{};         ///< Of a VendorOut.
  uint8_t Endpoint = 0;

  bool operator==(const Request&) const = default;
};

enum class FaultKind {
  Fail,     ///< Ends in ErrorGenFailure, without effect. A BulkIn halts its pipe until a reset.
  Refuse,   ///< Is refused at once, without effect.
  Shorten,  ///< Succeeds with half of its data, and a VendorOut has no effect. Without data: Fail.
  Ignore,   ///< Succeeds in full without effect; what it reads is zeros.
  Corrupt,  ///< Succeeds with its first data byte inverted.
  BadStatus,  ///< Like Ignore, but the driver writes an error status into the header.
  Hang,       ///< A bulk transfer stays pending until it is aborted. Any other: Fail.
  Unplug,     ///< The device leaves the bus instead of answering.
};

/// A BulkIn is matched when it is submitted and, unless refused, suffers when its turn comes.
struct Fault {
  FaultKind Kind = FaultKind::Fail;
  std::function<bool(const Request&)> Matches{};  ///< Empty matches all. Must not call the bus.
  int Skip = 0;                                   ///< Matching requests that pass first.
  int Times = 1;
};

/// For Fault::Matches: vendor requests with this code, in either direction.
inline auto IsVendor(uint8_t bRequest) {
  return [=](const Request& Sent) {
    return Sent.Kind <= RequestKind::VendorIn && Sent.bRequest == bRequest;
  };
}

inline auto IsKind(RequestKind Kind) {
  return [=](const Request& Sent) { return Sent.Kind == Kind; };
}

struct DeviceState {
  bool Present = false;
  bool InBootLoader = false;
  std::u16string Path;
  std::optional<uint32_t> EntryAddress;  ///< Where the boot loader last started firmware.

  bool EepromUnlocked = false;
  int ClockHz = 0;  ///< Nominal; 0 unless the generator is loaded, locked and switched on.
  std::array<std::array<uint8_t, 256>, 2> ClockRegisters{};  ///< By page.

  std::optional<int> FpgaDesign;               ///< The number of the image that runs.
  std::map<uint16_t, uint32_t> FpgaRegisters;  ///< Those written since the last load began.
  uint32_t ControlWord = 0;                    ///< Both halves, in the host's order of bits.
  int SampleRate = 0;
  bool Overload = false;

  size_t PendingTransfers = 0;
  uint64_t SamplesSent = 0;
  uint64_t SamplesDropped = 0;
  int FaultsFired = 0;
};

class Device {
 public:
  /// Listeners have been told when these return. Plugging in is a power-up: the EEPROM alone lasts.
  virtual void Unplug() = 0;
  virtual void Plug() = 0;

  virtual void SetConditions(const Conditions& Now) = 0;
  virtual void SetStream(const StreamSetup& Setup) = 0;
  virtual void RaiseOverload() = 0;
  virtual void Inject(const Fault& Planned) = 0;
  virtual void ClearFaults() = 0;

  /// The requests since the last call, failed ones too. Only the last 16384 are sure to be kept.
  virtual std::vector<Request> TakeLog() = 0;

  virtual DeviceState State() = 0;

  /// What has arrived since the last FPGA load began.
  virtual Bytes FpgaImage() = 0;

  /// What the boot loader was given; zeros elsewhere.
  virtual Bytes ReadRam(uint32_t Address, size_t Count) = 0;

  /// These pass by the lock and the log.
  virtual Bytes ReadEeprom(uint16_t Address, size_t Count) = 0;
  virtual void WriteEeprom(uint16_t Address, const Bytes& Data) = 0;

 protected:
  ~Device() = default;
};

class Bus : public BusDriver {
 public:
  /// Removes all devices, and forgets handles, violations and FailListing.
  virtual void Clear() = 0;

  /// Plugs a new device in. It is listed after the others, and lives until Clear.
  virtual Device& Add(const DeviceSetup& Setup = {}) = 0;

  virtual void FailListing(bool Fails) = 0;
  virtual size_t OpenHandles() = 0;

  /// What the driver or a device has had to refuse because no correct host sends it.
  virtual std::vector<std::string> Violations() = 0;

 protected:
  ~Bus() = default;
};

}  // namespace noxa::sim
