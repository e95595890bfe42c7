// The library's use of memory. On Linux it calls this program's operator new.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <new>
#include <optional>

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

  Memory() { Host.StartReceiving(Rate); }

  /// Sends a command whose Nth allocation fails. False when it needed fewer.
  bool SendAndFail(size_t Nth, uint32_t Code, std::string Record) {
    uint32_t OutSize = 0;
    FailingAllocation = Allocations + Nth;
    Host.DecodeCmdDspLib(Code, Record.data(), &OutSize);
    return Allocations >= std::exchange(FailingAllocation, 0);
  }

  DspHost Host;
};

TEST_F(Memory, NothingIsAllocatedOnTheBlockPathAndAReceiverStaysSmall) {
  Host.Send(DspCmdCloseRx, Rx0);
  const size_t Without = LiveBytes;
  Host.Send(DspCmdOpenRx, OpenRxRecord{Rx0, 0, 0, 0});
  ASSERT_GT(LiveBytes, Without + 100000) << "the library's allocations are seen";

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
    Largest = std::max(Largest, LiveBytes - Without);
    const Signal Input = Noise(2 * InputBlockSamples, 0.1);
    for (const int Plot : {IFPlotUnfiltered, IFPlotFiltered, IFPlotMultiplex}) {
      Host.Send(DspCmdSetIFPlotSpectType, Rx0, Plot);
      const size_t Before = Allocations;
      Host.Feed(Input);
      EXPECT_EQ(Allocations, Before) << "mode " << Mode;
    }
  }
  RecordProperty("ReceiverBytes", std::to_string(Largest));
  EXPECT_LE(Largest, 4u << 20);
}

TEST_F(Memory, AReceiverThatCannotBeCreatedIsRefusedAndLeavesNothing) {
  const std::string Record = Pack(OpenRxRecord{{0, 1}, 0, 0, 0});
  for (const size_t Nth : {1, 2, 20}) {
    std::string Buffer = Record;
    const size_t Before = LiveBytes;
    FailingAllocation = Allocations + Nth;
    EXPECT_EQ(Host.DecodeCmdDspLib(DspCmdOpenRx, Buffer.data(), nullptr), OutcomeRefused) << Nth;
    EXPECT_EQ(LiveBytes, Before) << Nth;
  }
  EXPECT_EQ(Host.Send(DspCmdOpenRx, Record).Result, OutcomeDone);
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
