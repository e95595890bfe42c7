/*
 * Drives the module through its exported functions, turns the requests logged by the simulated bus
 * into text and hands the streamed blocks to the test. SetUp adds a receiver, loads the module and
 * registers Callback, which counts each block and passes a copy to the action set by OnBlock.
 * Record and NextBlock are built on that action and wait for an atomic flag. The action and the
 * count live in one Listener for the whole program, because a C callback carries no fixture
 * pointer.
 */
#include "tests/extio/extio_host.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <numbers>

namespace noxa::test {
namespace {

// Never destroyed, since one test leaves its stream running when the program ends.
struct Listener {
  // Guards Action only; Blocks is atomic and is read without the lock.
  std::mutex Lock;
  std::function<void(Block&)> Action;
  std::atomic<int> Blocks = 0;
}& Current = *new Listener;

// Data carries its own leading space, so a vendor request without data ends after its index: bytes
// AB AA give " ABAA", none give nothing.
std::string DescribeOne(const sim::Request& Sent) {
  using enum sim::RequestKind;
  const std::string Arguments = Hex(Sent.wValue, 4) + " " + Hex(Sent.wIndex, 4);
  std::string Data;
  for (const uint8_t Byte : Sent.Data) Data += (Data.empty() ? " " : "") + Hex(Byte, 2);
  switch (Sent.Kind) {
    case VendorOut:
      return "out " + Hex(Sent.bRequest, 2) + " " + Arguments + Data;
    case VendorIn:
      return "in " + Hex(Sent.bRequest, 2) + " " + Arguments + " " + Hex(Sent.Length, 1);
    case Descriptor:
      return "descriptor " + Arguments + " " + Hex(Sent.Length, 1);
    case Speed:
      return "speed";
    case BulkOut:
    case BulkIn:
      return "bulk " + Hex(Sent.Endpoint, 2) + " " + std::to_string(Sent.Length);
    default:
      return (Sent.Kind == ResetPipe ? "reset " : "abort ") + Hex(Sent.Endpoint, 2);
  }
}

}  // namespace

std::string Hex(unsigned Value, int Digits) {
  char Text[16];
  std::snprintf(Text, sizeof Text, "%0*X", Digits, Value);
  return Text;
}

Lines Describe(const std::vector<sim::Request>& Log) {
  Lines Text;
  for (size_t First = 0, End = 0; First < Log.size(); First = End) {
    // First stays on the opening request of a run while End moves past its equals, so four equal
    // bulk transfers become one line ending in "x4". Other kinds are not merged, which keeps a
    // repeated control request visible.
    Text.push_back(DescribeOne(Log[End++]));
    while (Text.back().starts_with("bulk") && End < Log.size() && Log[End] == Log[First]) ++End;
    if (End - First > 1) Text.back() += " x" + std::to_string(End - First);
  }
  return Text;
}

Lines operator+(Lines A, const Lines& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

// The rest of the 32 bytes stays zero; a text of 32 characters fills them with no terminator.
sim::Bytes SerialBytes(const std::string& Text) {
  sim::Bytes Data(32);
  Text.copy(reinterpret_cast<char*>(Data.data()), Data.size());
  return Data;
}

// Turns the samples back by the given frequency and averages them. A tone of amplitude 0.5 at
// exactly Hz becomes a constant and yields 0.5, while other tones largely cancel out. The block
// must not be empty.
double AmplitudeAt(const Block& Taken, double Hz, double Rate) {
  const std::complex<double> Step = std::polar(1.0, -2 * std::numbers::pi * Hz / Rate);
  std::complex<double> Sum = 0, Phasor = 1;
  for (const std::complex<double> Sample : Taken.Samples) {
    Sum += Sample * Phasor;
    Phasor *= Step;
  }
  return std::abs(Sum) / static_cast<double>(Taken.Samples.size());
}

void ExtIoHost::SetUp() {
  Replace({});
  Load();
  InitHW(nullptr, nullptr, nullptr);
  SetCallback(Callback);
}

// CloseHW comes first, so that the counts below are final, and Unload last, because the bound
// pointers lead into the module.
void ExtIoHost::TearDown() {
  CloseHW();
  OnBlock({});
  EXPECT_EQ(Bus.OpenHandles(), 0u);
  EXPECT_EQ(Receiver->State().PendingTransfers, 0u);
  EXPECT_EQ(Bus.Violations(), Lines());
  Module.Unload();
}

void ExtIoHost::Load() {
  Module = LoadOnBus("ExtIOmc_NOXA_MIRUX.dll");
  const auto Bind = [&](auto& Entry, const char* Name) {
    if (!Module.Bind(Entry, Name)) throw std::runtime_error(std::string("No export ") + Name);
  };
  Bind(InitHW, "InitHW");
  Bind(OpenHW, "OpenHW");
  Bind(StartHW, "StartHW");
  Bind(StopHW, "StopHW");
  Bind(CloseHW, "CloseHW");
  Bind(SetHWLO, "SetHWLO");
  Bind(GetHWLO, "GetHWLO");
  Bind(GetHWSR, "GetHWSR");
  Bind(SetCallback, "SetCallback");
  Bind(SetCallbackNoxa, "SetCallbackNoxa");
  Bind(SetCallbackNoGui, "SetCallbackNoGui");
  Bind(Cmd_ExtIO, "Cmd_ExtIO");
  Bind(GetHwConfNum, "GetHwConfNum");
  Bind(SetHwConf, "SetHwConf");
  Bind(GetHwConf, "GetHwConf");
  Bind(GetHwConfInfo, "GetHwConfInfo");
}

void ExtIoHost::Replace(const sim::DeviceSetup& Setup) {
  if (Receiver) Receiver->Unplug();
  Receiver = &Bus.Add(Setup);
  Receiver->SetStream({.Content = sim::Signal::Counter, .Paced = false});
}

void ExtIoHost::Prepare(int32_t Conf) {
  EXPECT_TRUE(OpenHW());
  EXPECT_TRUE(SetHwConf(Conf));
  Receiver->TakeLog();
}

// Data is both input and output: the command may write into this copy, and Size returns as the
// length it reported. Empty data is passed as a null pointer.
Reply ExtIoHost::Command(int32_t Code, sim::Bytes Data, std::optional<int32_t> Length) {
  int32_t Size = Length.value_or(static_cast<int32_t>(Data.size()));
  const bool Ok = Cmd_ExtIO(Code, Data.empty() ? nullptr : Data.data(), &Size);
  return {Ok, Size, Data};
}

std::vector<Block> ExtIoHost::Record(size_t Count, double LoHz) {
  std::vector<Block> Blocks;
  std::atomic<bool> Done = false;
  OnBlock([&](Block& Taken) {
    Blocks.push_back(std::move(Taken));
    if (Blocks.size() < Count) return;
    StopHW();
    Done = true;
  });
  EXPECT_TRUE(Start(LoHz) && Eventually([&] { return Done.load(); }));
  // Needed although the action has already stopped the stream: it waits for that callback to
  // return, and ends the stream after a timeout, before the locals captured by reference go away.
  StopHW();
  OnBlock({});
  return Blocks;
}

Block ExtIoHost::NextBlock() {
  struct Handover {
    Block Taken{};
    std::atomic<bool> Done = false;
  };
  // Shared, because Callback runs a copy of the action outside the lock, and that copy may still
  // be running after OnBlock has replaced it.
  const auto Shared = std::make_shared<Handover>();
  OnBlock([Shared](Block& Taken) {
    if (Shared->Done) return;
    Shared->Taken = std::move(Taken);
    Shared->Done = true;
  });
  EXPECT_TRUE(Eventually([&] { return Shared->Done.load(); }));
  OnBlock({});
  return Shared->Taken;
}

void ExtIoHost::OnBlock(std::function<void(Block&)> Action) {
  const std::lock_guard Guard(Current.Lock);
  Current.Action = std::move(Action);
}

int ExtIoHost::BlockCount() { return Current.Blocks; }

bool ExtIoHost::BlocksArrive() {
  // Before is taken once, when the lambda is made, so two further callbacks must begin.
  return Eventually([Before = BlockCount()] { return BlockCount() > Before + 1; });
}

int32_t NOXA_CDECL ExtIoHost::Callback(int32_t Count, int32_t Status, float IqOffset, void* Iq) {
  EXPECT_EQ(IqOffset, 0);
  ++Current.Blocks;
  std::unique_lock Guard(Current.Lock);
  // Copied under the lock and run without it, so that an action may itself call OnBlock or wait
  // for another thread that does.
  const auto Action = Current.Action;
  Guard.unlock();
  if (Action) {
    const auto* Samples = static_cast<const std::complex<float>*>(Iq);
    Block Taken{Status, {Samples, Samples + Count}};
    Action(Taken);
  }
  return 0;
}

}  // namespace noxa::test
