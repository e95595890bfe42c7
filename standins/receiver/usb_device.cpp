/*
 * Plays one device on the bus: its comings and goings, its answers to requests and its sample
 * stream. Submit shows each request to Watch, which may name a fault, and then either serves it at
 * once through Conclude or queues it in Transfers. The bus thread asks NextWork for a time and
 * calls Work when it comes, to finish a restart or fill the front transfer. The public controls
 * take the shared lock themselves, while the other methods expect the caller to hold it.
 */
#include "standins/receiver/usb_device.h"

#include <algorithm>
#include <utility>

#include "standins/receiver/descriptors.h"
#include "standins/receiver/wire.h"

namespace noxa::sim {
namespace {

using std::chrono::steady_clock;

// How long a device stays away between leaving for a restart and arriving again.
constexpr std::chrono::milliseconds RestartTime{20};

size_t CopyWhatFits(std::span<const uint8_t> From, std::span<uint8_t> To) {
  const size_t Count = std::min(From.size(), To.size());
  std::copy_n(From.begin(), Count, To.begin());
  return Count;
}

void InvertFirst(std::span<uint8_t> Data) {
  if (!Data.empty()) Data[0] ^= 0xFF;
}

template <class Action>
size_t MoveCorrupted(const DriverCall& Call, Action Move) {
  if (Call.HostSendsData()) {
    // The device must receive the altered byte while the host's own buffer stays as it was, hence
    // the copy. Incoming data is altered in place after the move.
    Bytes Arriving(Call.Data.begin(), Call.Data.end());
    InvertFirst(Arriving);
    return Move(Arriving);
  }
  const size_t Moved = Move(Call.Data);
  InvertFirst(Call.Data);
  return Moved;
}

}  // namespace

UsbDevice::UsbDevice(Hub& Shared, const DeviceSetup& Setup, unsigned Port)
    : Shared(Shared), Setup(Setup), Port(Port), Hardware(Setup) {
  // Arrive notes news in Shared, so whoever constructs a device must hold the lock and announce
  // afterwards, as UsbBus::Add does.
  Arrive(Setup.StartsInBootLoader);
}

void UsbDevice::Unplug() {
  {
    const std::scoped_lock Guard(Shared.Lock);
    // This also calls off a restart in progress, so the device stays away until Plug.
    Leave();
  }
  Shared.Announce();
}

void UsbDevice::Plug() {
  {
    const std::scoped_lock Guard(Shared.Lock);
    // A device that is present is left alone. One that is away for a restart arrives at once, and
    // Arrive drops the pending return.
    if (!Present) Arrive(Setup.StartsInBootLoader);
  }
  Shared.Announce();
}

void UsbDevice::SetConditions(const Conditions& Now) {
  const std::scoped_lock Guard(Shared.Lock);
  Circumstances = Now;
}

void UsbDevice::SetStream(const StreamSetup& Wanted) {
  const std::scoped_lock Guard(Shared.Lock);
  // A new object is made instead of changing the old one, which FillTransfer may be reading
  // without the lock. The new pointer also tells SampleSource to start the signal afresh.
  Stream = std::make_shared<StreamSetup>(Wanted);
  Shared.Wake.notify_one();
}

void UsbDevice::RaiseOverload() {
  const std::scoped_lock Guard(Shared.Lock);
  Hardware.Logic().SetOverload(true);
}

void UsbDevice::Inject(const Fault& Planned) {
  const std::scoped_lock Guard(Shared.Lock);
  Watch.Inject(Planned);
}

void UsbDevice::ClearFaults() {
  const std::scoped_lock Guard(Shared.Lock);
  Watch.ClearFaults();
}

std::vector<Request> UsbDevice::TakeLog() {
  const std::scoped_lock Guard(Shared.Lock);
  return Watch.TakeLog();
}

DeviceState UsbDevice::State() {
  const std::scoped_lock Guard(Shared.Lock);
  DeviceState Now = Hardware.State();
  // Hardware gives the base of the report, and the fields it shares with the bus side are set over
  // it.
  Now.Present = Present;
  Now.Path = Path();
  Now.FaultsFired = Watch.FaultsFired();
  Transfers.Report(Now);
  return Now;
}

Bytes UsbDevice::FpgaImage() {
  const std::scoped_lock Guard(Shared.Lock);
  return Hardware.Logic().Image();
}

Bytes UsbDevice::ReadRam(uint32_t Address, size_t Count) {
  const std::scoped_lock Guard(Shared.Lock);
  Bytes Data(Count);
  Hardware.ProgramMemory().Read(Address, Data);
  return Data;
}

Bytes UsbDevice::ReadEeprom(uint16_t Address, size_t Count) {
  const std::scoped_lock Guard(Shared.Lock);
  Bytes Data(Count);
  Hardware.NonVolatileMemory().Read(Address, Data);
  return Data;
}

void UsbDevice::WriteEeprom(uint16_t Address, const Bytes& Data) {
  const std::scoped_lock Guard(Shared.Lock);
  Hardware.NonVolatileMemory().Write(Address, Data);
}

std::optional<unsigned> UsbDevice::Stay() const {
  return Present ? std::optional(Stays) : std::nullopt;
}

std::u16string UsbDevice::Path() const { return InterfacePath(Setup, ProductId(), Port); }

uint16_t UsbDevice::ProductId() const {
  return Hardware.IsInBootLoader() ? BootLoaderProductId : Setup.ProductId;
}

void UsbDevice::Arrive(bool InBootLoader) {
  // Booting comes before the arrival is noted, since Path depends on whether the boot loader runs.
  Hardware.Boot(InBootLoader);
  Transfers.Reset();
  Expected.reset();
  Present = true;
  // Handles opened during an earlier stay no longer match, and UsbBus::Submit refuses them.
  ++Stays;
  Shared.NoteArrival(Path());
}

void UsbDevice::Leave() {
  // Done even if the device is already away, because that is when a restart is pending. The
  // exchange below keeps a second call from noting another removal.
  Expected.reset();
  if (!std::exchange(Present, false)) return;
  Transfers.FailAll(platform::ErrorDeviceNotConnected);
  Shared.NoteRemoval(Path());
}

void UsbDevice::BeginRestart() {
  // Must come before Expected is set, since Leave clears it.
  Leave();
  if (Circumstances.OnRestart == Restart::NeverComesBack) return;
  const bool Changes = Circumstances.OnRestart == Restart::Works;
  // The comparison flips the mode only if Changes is true. From running firmware, false != true
  // gives the boot loader, and false != false gives the firmware again.
  Expected = {steady_clock::now() + RestartTime, Hardware.IsInBootLoader() != Changes};
}

// Ends a call, with its fault if it has one. Move does the real transfer on the span it is given
// and returns the number of bytes moved, so a branch that skips it leaves the device unaffected.
template <class Action>
void UsbDevice::Conclude(const DriverCall& Call, std::optional<FaultKind> Suffers, Action Move) {
  if (!Suffers) return Call.Succeed(Move(Call.Data));

  switch (*Suffers) {
    case FaultKind::Shorten:
      if (Call.Data.empty()) break;
      // Reports half without calling Move: 64 bytes sent count as 32, and the device sees none of
      // them.
      if (Call.Sent.Kind == RequestKind::VendorOut) return Call.Succeed(Call.Data.size() / 2);
      // A bulk transfer really moves its first half, in either direction.
      if (Call.IsBulk()) return Call.Succeed(Move(Call.Data.first(Call.Data.size() / 2)));
      // Other requests are served with their full buffer, and only the reported count is halved.
      return Call.Succeed(Move(Call.Data) / 2);
    case FaultKind::Corrupt:
      return Call.Succeed(MoveCorrupted(Call, Move));
    case FaultKind::BadStatus:
      Call.MarkBad();
      [[fallthrough]];
    case FaultKind::Ignore:
      if (!Call.HostSendsData()) std::ranges::fill(Call.Data, 0);
      return Call.Succeed(Call.Data.size());
    case FaultKind::Unplug:
      // The call being concluded is not in the queue, so Leave fails the others and this one is
      // failed separately.
      Leave();
      return Call.Fail(platform::ErrorDeviceNotConnected);
    default:
      break;
  }
  // Reached by Fail, by Shorten without data, and by Hang on a request that is not bulk.
  Call.Fail(platform::ErrorGenFailure);
}

platform::SystemError UsbDevice::Submit(Handle Owner, const DriverCall& Call) {
  // Comes first, so that refused and failing requests are logged too. A request counts against the
  // faults once, here, and a queued transfer carries its fault along.
  const std::optional<FaultKind> Suffers = Watch.Observe(Call.Sent);
  if (Suffers == FaultKind::Refuse) return platform::ErrorGenFailure;
  try {
    // An outgoing transfer waits only when it hangs, and then no stream is running to be held up.
    if (Call.Sent.Kind == RequestKind::BulkIn || (Call.IsBulk() && Suffers == FaultKind::Hang)) {
      return Enqueue({Owner, Call, Suffers});
    }
    Conclude(Call, Suffers, [&](std::span<uint8_t> Data) { return Serve(Call.Sent, Data); });
  } catch (const Violation& Broken) {
    // The host learns of a violation through the call's completion, which is why the return value
    // is still ErrorIoPending, as it is for calls already concluded.
    Shared.NoteViolation(std::string(Broken.what()) + ": " + Describe(Call.Sent));
    Call.Fail(platform::ErrorGenFailure);
  }
  return platform::ErrorIoPending;
}

platform::SystemError UsbDevice::Enqueue(const PendingTransfer& Transfer) {
  const Request& Sent = Transfer.Call.Sent;
  if (Sent.Kind == RequestKind::BulkIn) {
    Require(Sent.Endpoint == Setup.InEndpoint, "there is no such endpoint");
    Require(Sent.Length % PacketBytes(Setup.Speed) == 0, "a transfer ends within a packet");
    // A halted pipe refuses at once and queues nothing.
    if (Transfers.IsHalted()) return platform::ErrorGenFailure;
  }
  const std::optional<StreamFormat> Format = Hardware.Stream(Circumstances);
  // A rate of 0 is passed when no stream runs or when it is not paced.
  Transfers.Submit(Transfer, Format && Stream->Paced ? Format->SampleRate : 0);
  return platform::ErrorIoPending;
}

size_t UsbDevice::Serve(const Request& Sent, std::span<uint8_t> Data) {
  switch (Sent.Kind) {
    case RequestKind::VendorOut:
    case RequestKind::VendorIn:
      // A restart makes the device leave while Conclude is still inside Move, so the request that
      // caused it is reported as a success after the removal is noted.
      if (Hardware.Serve(Sent, Data, Circumstances) == Board::Outcome::Restarts) BeginRestart();
      break;
    case RequestKind::Descriptor:
      return CopyWhatFits(Descriptor(Setup, ProductId(), Sent), Data);
    case RequestKind::Speed:
      WriteLittleEndian(Data, static_cast<uint32_t>(Setup.Speed));
      break;
    case RequestKind::BulkOut:
      Require(Sent.Endpoint == Setup.OutEndpoint, "there is no such endpoint");
      Hardware.Logic().Program(Data);
      break;
    default:
      // Left for this branch are ResetPipe and AbortPipe, since Submit queues each BulkIn that it
      // does not refuse.
      ClearPipe(Sent);
  }
  return Data.size();
}

void UsbDevice::ClearPipe(const Request& Sent) {
  const bool Inbound = Sent.Endpoint == Setup.InEndpoint;
  Require(Inbound || Sent.Endpoint == Setup.OutEndpoint, "there is no such endpoint");
  if (Inbound && Sent.Kind == RequestKind::ResetPipe) return Transfers.Reset();
  // Hanging outgoing transfers share the queue with incoming ones, so only those of the named
  // endpoint are aborted. A reset of the outgoing pipe does no more than that.
  Transfers.FailIf(platform::ErrorOperationAborted, [&](const PendingTransfer& Transfer) {
    return Transfer.Call.Sent.Endpoint == Sent.Endpoint;
  });
}

std::optional<Time> UsbDevice::NextWork() {
  if (Expected) return Expected->When;
  const PendingTransfer* Front = Transfers.Front();
  const std::optional<StreamFormat> Format = Hardware.Stream(Circumstances);
  // Only the front transfer counts, so one that hangs holds up those behind it until it is
  // aborted. An empty result leaves the device idle until something wakes the bus thread.
  if (!Front || Front->Suffers == FaultKind::Hang || !Format) return std::nullopt;
  return Stream->Paced ? Transfers.DueTime(*Format) : steady_clock::now();
}

void UsbDevice::Work(std::unique_lock<std::mutex>& Lock) {
  // KeepTime calls this under the same hold of the lock in which NextWork gave a time, so either a
  // return is expected or a transfer and a stream are there.
  if (Expected) return Arrive(Expected->InBootLoader);
  FillTransfer(Lock);
}

void UsbDevice::FillTransfer(std::unique_lock<std::mutex>& Lock) {
  const StreamFormat Format = *Hardware.Stream(Circumstances);
  const std::shared_ptr<const StreamSetup> Content = Stream;
  // All that Make needs is copied before the lock is released, and the revision is kept to notice
  // changes to the queue meanwhile.
  const uint64_t Revision = Transfers.Revision(), Position = Transfers.Position();
  const size_t Count = Transfers.FrontSamples(Format);

  Lock.unlock();
  const std::span<uint8_t> Samples = Source.Make(Content, Format, Position, Count);
  Lock.lock();
  // The front transfer may have been aborted or the pipe reset. The samples are then dropped and
  // nothing is popped, and KeepTime decides again what is due.
  if (Transfers.Revision() != Revision) return;

  // The latch is read after the lock is taken again, so an overload raised while the samples were
  // being made still shows in them.
  ShowOverload(Samples, Format, Hardware.Logic().IsOverloaded());
  Deliver(Transfers.Pop(Format), Samples);
}

void UsbDevice::Deliver(const PendingTransfer& Transfer, std::span<const uint8_t> Samples) {
  // The fault chosen at submission strikes only now. With Shorten, Data is half the host's buffer
  // and takes just the first samples.
  Conclude(Transfer.Call, Transfer.Suffers,
           [&](std::span<uint8_t> Data) { return CopyWhatFits(Samples, Data); });
  // Later incoming transfers are then refused by Enqueue while the halt lasts.
  if (Transfer.Suffers == FaultKind::Fail) Transfers.Halt();
}

}  // namespace noxa::sim
