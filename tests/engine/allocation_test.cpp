// The library's use of memory. On Linux it calls this program's operator new.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>

#include "primitives/kernel_set.h"
#include "tests/support/dsp_host.h"
#include "tests/support/signals.h"

namespace {

thread_local size_t Allocations = 0;
thread_local size_t LiveBytes = 0;
thread_local size_t FailingAllocation = 0;  // the value of Allocations at which one fails

void* Allocate(size_t Bytes, std::align_val_t Alignment) {
  void* Memory = nullptr;
  if (++Allocations == FailingAllocation ||
      posix_memalign(&Memory, std::max(size_t(Alignment), sizeof Memory), Bytes) != 0) {
    throw std::bad_alloc();
  }
  LiveBytes += malloc_usable_size(Memory);
  return Memory;
}

void Release(void* Memory) {
  LiveBytes -= malloc_usable_size(Memory);
  std::free(Memory);
}

}  // namespace

void* operator new(size_t Bytes) {
  return Allocate(Bytes, std::align_val_t{__STDCPP_DEFAULT_NEW_ALIGNMENT__});
}
void* operator new(size_t Bytes, std::align_val_t Alignment) { return Allocate(Bytes, Alignment); }
void operator delete(void* Memory) noexcept { Release(Memory); }
void operator delete(void* Memory, size_t) noexcept { Release(Memory); }
void operator delete(void* Memory, std::align_val_t) noexcept { Release(Memory); }
void operator delete(void* Memory, size_t, std::align_val_t) noexcept { Release(Memory); }

namespace noxa::test {
namespace {

class Memory : public testing::Test {
 protected:
  static constexpr int Rate = 384000;
  static constexpr size_t OwnBytesBound = 7u << 19;  // 3.5 MiB

  explicit Memory(size_t Channels = 1) {
    Host.StartReceiving(Rate, std::vector<int32_t>(Channels, InputBlockSamples));
  }

  /// Sends a command whose Nth allocation fails. False when it needed fewer.
  bool SendAndFail(size_t Nth, uint32_t Code, std::string Record) {
    uint32_t OutSize = 0;
    FailingAllocation = Allocations + Nth;
    Host.DecodeCmdDspLib(Code, Record.data(), &OutSize);
    return Allocations >= std::exchange(FailingAllocation, 0);
  }

  /// What opening the receiver allocates.
  size_t Open(RxTarget Target) {
    const size_t Before = LiveBytes;
    EXPECT_EQ(Host.Send(DspCmdOpenRx, OpenRxRecord{Target, 0, 0, 0}).Result, OutcomeDone);
    return LiveBytes - Before;
  }

  /// Puts the figure in the test's report, and prints it with the kernel set that the library
  /// runs: the test's own choice follows the same rule.
  static void Report(const char* Name, size_t Bytes) {
    RecordProperty(Name, std::to_string(Bytes));
    RecordProperty("KernelSet", FastestKernels().Name);
    std::printf("%s with %s kernels: %zu bytes\n", Name, FastestKernels().Name, Bytes);
  }

  DspHost Host;
};

class MemoryOfAllChannels : public Memory {
 protected:
  MemoryOfAllChannels() : Memory(DspMaxChannels) {}
};

// The tables that all receivers share (transforms and fixed filters) are counted apart, once: as
// the difference between a receiver that makes them and one that finds them. Those that the
// library's spectrum analyser holds from the start are in neither figure.
TEST_F(Memory, NothingIsAllocatedOnTheBlockPathAndAReceiverStaysSmall) {
  Host.Send(DspCmdCloseRx, Rx0);
  const size_t Without = LiveBytes;
  const size_t Alone = Open(Rx0);
  ASSERT_GT(Alone, 100000u) << "the library's allocations are seen";
  Host.Send(DspCmdCloseRx, Rx0);
  EXPECT_EQ(LiveBytes, Without) << "the last receiver frees the shared tables";

  Open({0, 1});
  const size_t Others = LiveBytes;
  const size_t Own = Open(Rx0);
  const size_t Shared = Alone > Own ? Alone - Own : 0;

  constexpr uint8_t On = 1;
  for (const uint32_t Code :
       {DspCmdSetNrOn, DspCmdSetAutoNotchOn, DspCmdSetSquelchOn, DspCmdSetWBFmRds}) {
    Host.Send(Code, Rx0, On);
  }
  Host.Send(DspCmdSetAgc, Rx0, On, AgcFast);
  Host.Send(DspCmdSetCwResonator, Rx0, On, 50);
  Host.Send(DspCmdSetEqualizer, Rx0, On, std::array<float, EqualizerBands>{});
  Host.Send(DspCmdSetNoiseBlanker, 0, On, 500);
  Host.Send(DspCmdSetNotch1, 0, On, 20000, 100);
  Host.Send(DspCmdSetNotch2, 0, On, -20000, 100);

  size_t Largest = 0;
  for (int Mode = DemodModeCw; Mode <= DemodModeEcss; ++Mode) {
    Host.Send(DspCmdSetDemodMode, Rx0, Mode);
    Largest = std::max(Largest, LiveBytes - Others);
    const Signal Input = Noise(2 * InputBlockSamples, 0.1);
    for (const int Plot : {IFPlotUnfiltered, IFPlotFiltered, IFPlotMultiplex}) {
      Host.Send(DspCmdSetIFPlotSpectType, Rx0, Plot);
      const size_t Before = Allocations;
      Host.Feed(Input);
      EXPECT_EQ(Allocations, Before) << "mode " << Mode;
    }
  }
  Report("ReceiverBytes", Largest);
  Report("SharedTableBytes", Shared);
  EXPECT_LE(Largest, OwnBytesBound);
}

TEST_F(MemoryOfAllChannels, SixteenReceiversShareOneSetOfTables) {
  Host.Send(DspCmdCloseRx, Rx0);
  for (uint32_t Channel = 1; Channel < DspMaxChannels; ++Channel) {
    ASSERT_EQ(Host.Send(DspCmdOpenChannel, OpenChannelRecord{Channel, 0}).Result, OutcomeDone);
  }
  const size_t Without = LiveBytes;
  std::vector<size_t> Bytes;
  for (uint32_t Channel = 0; Channel < DspMaxChannels; ++Channel) {
    for (uint32_t Slot = 0; Slot < DspMaxReceivers; ++Slot) Bytes.push_back(Open({Channel, Slot}));
  }
  Report("SixteenReceiverBytes", LiveBytes - Without);
  // The first makes the tables, and is the one with a DRM decoder.
  for (size_t Later = 2; Later < Bytes.size(); ++Later) {
    EXPECT_NEAR(double(Bytes[Later]), double(Bytes[1]), 4096) << Later;
  }
}

// Each of its allocations fails in turn: first while Rx0 holds the shared tables, then while the
// refused receiver is the one that makes them.
TEST_F(Memory, AReceiverThatCannotBeCreatedIsRefusedAndLeavesNothing) {
  const std::string Record = Pack(OpenRxRecord{{0, 1}, 0, 0, 0});
  for (const bool TablesExist : {true, false}) {
    if (!TablesExist) Host.Send(DspCmdCloseRx, Rx0);
    const size_t Before = LiveBytes;
    size_t Nth = 0;
    int32_t Result = OutcomeRefused;
    for (bool Failed = true; Failed;) {
      std::string Buffer = Record;
      FailingAllocation = Allocations + ++Nth;
      Result = Host.DecodeCmdDspLib(DspCmdOpenRx, Buffer.data(), nullptr);
      Failed = Allocations >= std::exchange(FailingAllocation, 0);
      if (Failed) {
        EXPECT_EQ(Result, OutcomeRefused) << Nth;
        EXPECT_EQ(LiveBytes, Before) << Nth;
      }
    }
    EXPECT_EQ(Result, OutcomeDone) << "once there was memory";
    EXPECT_GT(Nth, 100u) << "every allocation of a receiver failed once";
    Host.Send(DspCmdCloseRx, RxTarget{0, 1});
    EXPECT_EQ(LiveBytes, Before) << TablesExist;
  }
}

TEST_F(Memory, AModeChangeThatRunsOutOfMemoryChangesNothing) {
  const Signal Input = Tone(4 * InputBlockSamples, 1000, Rate, 0.3);
  for (const DemodMode Mode : {DemodModeWbfm, DemodModeEcss}) {
    Host.Send(DspCmdSetDemodMode, Rx0, DemodModeUsb);
    size_t Nth = 1;
    for (; SendAndFail(Nth, DspCmdSetDemodMode, Pack(Rx0, Mode)); ++Nth) {
      EXPECT_NEAR(ToneAmplitude(Left(Host.Listen(Input)), 1000), 0.42, 0.01) << Nth;
    }
    EXPECT_GT(Nth, 1u);
  }
}

}  // namespace
}  // namespace noxa::test
