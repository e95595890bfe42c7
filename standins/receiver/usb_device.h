// A board on a port of the bus: whether it is there, and what becomes of each request.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "standins/receiver/board.h"
#include "standins/receiver/driver_call.h"
#include "standins/receiver/hub.h"
#include "standins/receiver/in_pipe.h"
#include "standins/receiver/request_watch.h"
#include "standins/receiver/sample_source.h"
#include "standins/receiver/simulated_bus.h"

namespace noxa::sim {

/// What Device declares takes the hub's lock; all else needs it held.
class UsbDevice final : public Device {
 public:
  /// Plugged in.
  UsbDevice(Hub& Shared, const DeviceSetup& Setup, unsigned Port);

  void Unplug() override;
  void Plug() override;
  void SetConditions(const Conditions& Now) override;
  void SetStream(const StreamSetup& Wanted) override;
  void RaiseOverload() override;
  void Inject(const Fault& Planned) override;
  void ClearFaults() override;
  std::vector<Request> TakeLog() override;
  DeviceState State() override;
  Bytes FpgaImage() override;
  Bytes ReadRam(uint32_t Address, size_t Count) override;
  Bytes ReadEeprom(uint16_t Address, size_t Count) override;
  void WriteEeprom(uint16_t Address, const Bytes& Data) override;

  /// Counts the device's stays on the bus; a handle is good for one. Nothing while it is away.
  std::optional<unsigned> Stay() const;
  std::u16string Path() const;
  platform::SystemError OpenError() const { return Circumstances.OpenError; }
  void Leave();

  platform::SystemError Submit(Handle Owner, const DriverCall& Call);
  InPipe& Pipe() { return Transfers; }

  /// When Work has something to do.
  std::optional<Time> NextWork();

  /// Comes back from a restart, or fills one transfer. For the bus's thread; lets go of the lock
  /// while it makes samples.
  void Work(std::unique_lock<std::mutex>& Lock);

 private:
  struct Comeback {
    Time When;
    bool InBootLoader;
  };

  uint16_t ProductId() const;
  void Arrive(bool InBootLoader);
  void BeginRestart();
  platform::SystemError Enqueue(const PendingTransfer& Transfer);
  size_t Serve(const Request& Sent, std::span<uint8_t> Data);
  void ClearPipe(const Request& Sent);
  void FillTransfer(std::unique_lock<std::mutex>& Lock);
  void Deliver(const PendingTransfer& Transfer, std::span<const uint8_t> Samples);

  /// Ends a call in the way that its fault says. Move carries it out on the data that it is given,
  /// and returns how much it has moved.
  template <class Action>
  void Conclude(const DriverCall& Call, std::optional<FaultKind> Suffers, Action Move);

  Hub& Shared;
  const DeviceSetup Setup;
  const unsigned Port;
  Conditions Circumstances;
  Board Hardware;
  RequestWatch Watch;
  InPipe Transfers;
  bool Present = false;
  unsigned Stays = 0;
  std::optional<Comeback> Expected;

  // The bus's thread uses these two without the lock, so a new setup replaces the old one whole.
  std::shared_ptr<const StreamSetup> Stream = std::make_shared<StreamSetup>();
  SampleSource Source;
};

}  // namespace noxa::sim
