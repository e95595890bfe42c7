/*
 * Checks what a running stream sends to the receiver and delivers to the callback: sample
 * conversion, order of blocks, status words, and recovery from failed transfers or an unplug. The
 * receiver sends a counter or fixed words without pacing, so a sample's value tells which transfer
 * it came from. Four transfers form a ring, and a transfer of 196608 bytes holds 24576 samples in
 * configuration 1. Tests that provoke a failure wait for the stream to end, then start again to
 * show that nothing is left over.
 */
#include <algorithm>

#include "tests/extio/extio_host.h"

namespace noxa::test {
namespace {

using Sample = std::complex<float>;
using enum sim::FaultKind;

class ExtIoStream : public ExtIoHost {
 protected:
  // Takes the log on each poll, so requests sent up to the abort are gone for a later Sent.
  bool StreamEnds() {
    return Eventually([&] {
      return std::ranges::count(Receiver->TakeLog(), sim::RequestKind::AbortPipe,
                                &sim::Request::Kind) > 0;
    });
  }
};

uint32_t Number(Sample Value) { return sim::CounterValue(Value.real(), Value.imag()); }

TEST_F(ExtIoStream, ConvertsBothWireFormatsExactly) {
  Receiver->SetStream({.Content = sim::Signal::Words,
                       .Words = {0x40000000, -0x20000000, INT32_MAX, INT32_MIN, 0x10001, -1},
                       .Paced = false});
  const std::pair<int32_t, std::vector<Sample>> Cases[] = {
      {0, {{0.5f, -0.25f}, {1, -1}, {0x10001p-31f, -0x1p-31f}}},
      {6, {{0.5f, -0.25f}, {32767 / 32768.f, -1}, {0x1p-15f, -0x1p-15f}}}};
  for (const auto& [Conf, Pattern] : Cases) {
    Prepare(Conf);
    for (const uint8_t Swap : sim::Bytes{2, 1}) {
      Command(55, {Swap});
      const Block Taken = Record(1).at(0);
      for (size_t Index = 0; Index < Taken.Samples.size(); ++Index) {
        const Sample Value = Pattern[Index % 3];
        ASSERT_EQ(Taken.Samples[Index], Swap == 1 ? Sample(Value.imag(), Value.real()) : Value);
      }
    }
  }
}

TEST_F(ExtIoStream, StartAndStopSendTheirRequestsOnce) {
  Prepare(1);
  // Keeps the transfers from completing; otherwise they would be submitted again and the log would
  // show more than four.
  Receiver->Inject({Hang, sim::IsKind(sim::RequestKind::BulkIn)});
  ASSERT_TRUE(Start(7'100'000));
  EXPECT_TRUE(Start(14e6));
  // The oscillator word is 7.1 MHz / 122.88 MHz * 2^32, rounded to 0ECAAAAB and sent low byte
  // first. The second Start succeeds without a request, so nothing of its 14 MHz appears.
  EXPECT_EQ(Sent(), (Lines{"out BC 0001 0004 ABAACA0E", "reset 86", "bulk 86 196608 x4",
                           "in BC 9000 0001 1"}));
  StopHW();
  EXPECT_EQ(Receiver->State().PendingTransfers, 0u);
  StopHW();
  EXPECT_EQ(Sent(), (Lines{"abort 86", "in BC 9000 0001 1"}));
}

TEST_F(ExtIoStream, DeliversEveryWholeTransferInOrderAndNoShortOne) {
  Prepare(1);
  Receiver->Inject({Shorten, sim::IsKind(sim::RequestKind::BulkIn), 5});
  const std::vector<Block> Blocks = Record(12);
  for (uint32_t Index = 0; Index < Blocks.size(); ++Index) {
    // The sixth transfer is the short one and is dropped whole: block 5 holds transfer 6 and
    // begins at 6 * 24576 = 147456.
    const uint32_t Transfer = Index < 5 ? Index : Index + 1;
    EXPECT_EQ(Number(Blocks[Index].Samples.front()), Transfer * 24576);
    EXPECT_EQ(Number(Blocks[Index].Samples.back()), Transfer * 24576 + 24575);
  }
}

TEST_F(ExtIoStream, AFailedTransferEndsTheStreamAndStartBeginsANewOne) {
  Prepare(1);
  for (const sim::FaultKind Kind : {Fail, BadStatus, Refuse}) {
    const int Before = BlockCount();
    Receiver->Inject({Kind, sim::IsKind(sim::RequestKind::BulkIn), 6});
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StreamEnds());
    // The configuration is refused until the stream has fully ended, so its acceptance marks the
    // point where the block count is final.
    ASSERT_TRUE(Eventually([&] { return SetHwConf(1); }));
    // The seventh transfer is submitted after the third block, and may halt the pipe from then on.
    EXPECT_GE(BlockCount() - Before, 3);
    EXPECT_LE(BlockCount() - Before, 6);
    EXPECT_EQ(Number(Record(3).at(2).Samples[0]), 2 * 24576u);
    // Empties the log, because the abort that ended Record would otherwise satisfy StreamEnds in
    // the next round.
    Sent();
  }
}

TEST_F(ExtIoStream, EachRequestOfAStartMayFailAndTheNextStartWorks) {
  Prepare(1);
  // The oscillator word, the reset of the pipe (which may fail), four transfers, the status.
  for (int Request = 6; Request >= 0; --Request) {
    SCOPED_TRACE(Request);
    Receiver->Inject({Refuse, {}, Request});
    EXPECT_EQ(Start(), Request == 1);
    if (Request == 1) StopHW();
    EXPECT_EQ(Receiver->State().PendingTransfers, 0u);
    // LastError starts a new stream to get its answer, which also proves that the next start
    // works.
    EXPECT_EQ(LastError(), Request == 0 ? 11 : 0);
  }
}

TEST_F(ExtIoStream, AnUnplugEndsTheStreamAndTheReceiverOpensAgain) {
  Prepare(2);
  ASSERT_TRUE(Start());
  ASSERT_TRUE(BlocksArrive());
  Receiver->Unplug();
  // Start returns true while a stream runs, so a false means that the stream has ended and the
  // receiver is gone.
  EXPECT_TRUE(Eventually([&] { return !Start(); }));
  EXPECT_EQ(SetHWLO(0, 60e6), 1);
  EXPECT_FALSE(OpenHW());

  Receiver->Plug();
  Prepare(2);
  EXPECT_EQ(Record(2).size(), 2u);
}

TEST_F(ExtIoStream, TheStatusRegisterShowsOnlyWhereTheStreamCarriesNoFlags) {
  const struct {
    int32_t Conf;
    uint8_t StatusBits;
    // Going from FF to F4 clears bits 0, 1 and 3, which takes 0x200 out of the status.
    int32_t Status;
  } Cases[] = {{0, 0xFF, 0}, {5, 0x0C, 0}, {6, 0xFF, 0x300}, {6, 0xF4, 0x100}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(&Case - Cases);
    Receiver->SetConditions({.StatusBits = Case.StatusBits});
    Prepare(Case.Conf);
    for (const Block& Taken : Record(3)) EXPECT_EQ(Taken.Status, Case.Status);
  }
}

TEST_F(ExtIoStream, AnOverloadShowsInTheNextStatusWordAndIsCleared) {
  Prepare(0);
  Receiver->SetConditions({.StatusBits = 0xF8});
  Receiver->RaiseOverload();
  const std::vector<Block> Blocks = Record(8);
  EXPECT_EQ(Blocks.at(0).Status, 0);      // no flags seen yet, whatever the register holds
  EXPECT_EQ(Blocks.at(1).Status, 0x100);  // from the flags in the first block
  EXPECT_EQ(Blocks.at(7).Status, 0);
  EXPECT_FALSE(Receiver->State().Overload);
}

TEST_F(ExtIoStream, AGainWaitsForTheNextPassThroughTheRingAndAnErrorForTheNextStatus) {
  Prepare(1);
  // The word is 2^26 / 2^31 = 1/32, which the factor 32 below turns into 1; the gain of 20 dB
  // makes it 10.
  Receiver->SetStream({.Content = sim::Signal::Words, .Words = {1 << 26, 0}, .Paced = false});
  std::vector<std::pair<float, int32_t>> Seen;
  OnBlock([&](Block& Taken) {
    // Both calls happen within the first block. The other three of the ring keep the old gain, so
    // the fifth is the first with the new one, and it also reports error 41 for the configuration
    // refused during the stream.
    if (Seen.empty()) {
      Command(42, BytesOf(20.0f));
      SetHwConf(0);
    }
    Seen.emplace_back(Taken.Samples[0].real() * 32, Taken.Status);
  });
  ASSERT_TRUE(Start());
  // Each call waits for two more blocks, so at least the five compared below have arrived.
  for (int Pairs = 0; Pairs < 3; ++Pairs) ASSERT_TRUE(BlocksArrive());
  StopHW();
  Seen.resize(5);
  EXPECT_EQ(Seen, (decltype(Seen){{1.f, 0}, {1.f, 0}, {1.f, 0}, {1.f, 0}, {10.f, 41}}));
}

TEST_F(ExtIoStream, RunsWithoutACallback) {
  Prepare(0);
  SetCallback(nullptr);
  ASSERT_TRUE(Start());
  // More samples than the first four transfers hold, so the ring goes on being refilled with no
  // callback set.
  EXPECT_TRUE(Eventually([&] { return Receiver->State().SamplesSent > 4 * 24576; }));
  SetCallback(Callback);
  EXPECT_TRUE(BlocksArrive());
}

}  // namespace
}  // namespace noxa::test
