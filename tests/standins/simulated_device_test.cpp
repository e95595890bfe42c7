// What the simulated receiver refuses or withholds, so that it can catch a host's mistakes.
#include <chrono>
#include <functional>

#include "tests/standins/bare_host.h"

namespace noxa::test {
namespace {

using namespace platform;
using namespace std::chrono_literals;
using sim::Bytes;
using sim::FaultKind;
using SimulatedDevice = BareHost;

// Each entry makes one mistake, and its function returns true if the receiver let it pass. Some
// entries first take correct steps, so that only the last one is wrong: the format entry loads
// design 6 and then writes 0x02, the value that a later test uses with design 0 to get its
// samples.
TEST_F(SimulatedDevice, RefusesAndNotesWhatNoCorrectHostSends) {
  const auto Control = [&](TransferHeader Header) {
    const auto Buffer = WritableBytesOf(Header);
    return Usb.Control(DriverControlTransfer, Buffer, Buffer).Error == ErrorSuccess;
  };
  const auto Bulk = [&](uint8_t Endpoint, size_t Length) {
    Transfer Block(Endpoint, Length);
    Block.Submit(Usb);
    // Submit's own result is dropped, so the verdict is what Finish reports.
    return Block.Finish().Error == ErrorSuccess;
  };
  const std::pair<const char*, std::function<bool()>> Mistakes[] = {
      {"control code", [&] { return PipeRequest(DriverCode{0x220048}); }},
      {"buffer offset",
       [&] {
         return Control({0x40, 0xFA, 0, 0, 0, 5000});
       }},
      {"direction",
       [&] {
         // A host reads 0xFF, as the test of the faults does with In; here it is written.
         return Out(0xFF, 0, 0, {0, 0});
       }},
      {"I2C address", [&] { return Out(0xBA, 230, 0x71, {0}); }},
      {"register width",
       [&] {
         return Out(0xBC, 0x0001, 2, {0, 0});
       }},
      {"read without its bit", [&] { return !In(0xBC, 0x0001, 4, 4).empty(); }},
      {"image size", [&] { return !In(0xE3, 1, 0, 1).empty(); }},
      {"start without begin", [&] { return Out(0xE4, 0, 0); }},
      {"image without start", [&] { return Bulk(OutEndpoint, 512); }},
      {"endpoint", [&] { return Bulk(0x81, 1024); }},
      {"rate without design", [&] { return Out(0xE9, 1, 0); }},
      {"format", [&] { return LoadFpga(FpgaImage(6)) && Out(0xBC, 0x2000, 1, {0x02}); }},
      {"unannounced clock", [&] { return LoadClock(), WriteClock(53, 0x80); }},
      {"clock not switched", [&] { return LoadClock(), Out(0xE8, 1, 1) && Out(0xE8, 0, 1); }},
      {"boot loader's request", [&] { return Out(0xA0, 0, 0, {0}); }},
  };
  for (const auto& [Name, Send] : Mistakes) {
    EXPECT_FALSE(Send()) << Name;
    // The count also guards the correct steps before a mistake: if one of them failed without a
    // note, Send would return false as well, but the count would be 0.
    EXPECT_EQ(Bus.Violations().size(), 1u) << Name;
    // The next entry expects a count of one again, so nothing may carry over to it.
    Replace();
  }
}

TEST_F(SimulatedDevice, DoneNeedsTheWholeImageWithItsSyncWord) {
  Bytes Image = FpgaImage(4);
  EXPECT_TRUE(LoadFpga(Image));
  EXPECT_FALSE(LoadFpga({Image.begin(), Image.end() - 1}));
  // The length and the set of bytes stay the same, so only the order of the two at 16 and 17 can
  // make this load fail.
  std::swap(Image[16], Image[17]);
  EXPECT_FALSE(LoadFpga(Image));
}

TEST_F(SimulatedDevice, TheClockNeedsEachStepOfItsLoadOnTheRightPage) {
  // Each round loses one write of the load. Without 54, 45, 47 or 49 there is no clock; without
  // the write to 0 the load still reaches 122.88 MHz.
  for (const uint16_t Register : std::array<uint16_t, 5>{54, 45, 47, 49, 0}) {
    Replace();
    // Register is captured by value, so the stored predicate does not depend on the loop variable.
    Receiver->Inject({FaultKind::Ignore, [=](auto& Sent) { return Sent.wValue == Register; }});
    LoadClock();
    EXPECT_EQ(Receiver->State().ClockHz, Register == 0 ? 122'880'000 : 0) << Register;
  }
  // The last round left the clock running. The write to 53 between the two writes to 255 lands on
  // the other page and must not disturb it.
  WriteClock(255, 1);
  WriteClock(53, 0x31);
  WriteClock(255, 0);
  EXPECT_EQ(Receiver->State().ClockHz, 122'880'000);
}

TEST_F(SimulatedDevice, StreamsOnlyWithADesignAFormatAndAClock) {
  // Without pacing, a transfer that stays empty can only be waiting for a missing condition, not
  // for its time.
  Receiver->SetStream({.Content = sim::Signal::Counter, .Paced = false});
  // This one transfer stays pending through all the steps below, and each Wait that times out
  // shows that it got no data yet.
  Transfer Block(InEndpoint, 1024);
  Block.Submit(Usb);
  LoadClock();
  Out(0xBC, 0x2000, 1, {0x02});
  EXPECT_FALSE(Block.Io.Wait(20ms));
  LoadFpga(FpgaImage(0));
  EXPECT_FALSE(Block.Io.Wait(20ms)) << "a load forgets the format";
  // Now the design and the format are both there, and 0x10 in register 230 alone holds the stream
  // back until 0x00 is written.
  WriteClock(230, 0x10);
  Out(0xBC, 0x2000, 1, {0x02});
  EXPECT_FALSE(Block.Io.Wait(20ms));
  WriteClock(230, 0x00);
  EXPECT_EQ(Block.Finish().Bytes, 1024u);
}

TEST_F(SimulatedDevice, TheEepromIgnoresWritesWhileLocked) {
  const auto Store = [&](uint8_t Value) {
    // The write is reported as a success even while locked, so only reading the byte back tells
    // whether it was stored.
    EXPECT_TRUE(Out(0xA2, 0x4020, 1, {Value}));
    return In(0xA2, 0x4020, 1, 1).at(0);
  };
  EXPECT_EQ(Store(1), 0);
  // A write of 32 bytes to 0x4050 unlocks and one of a single byte locks again. So 1 is lost, 2 is
  // stored, and the attempt with 3 still reads 2.
  Out(0xE6, 0x4050, 1, Bytes(32));
  EXPECT_EQ(Store(2), 2);
  Out(0xE6, 0x4050, 1, Bytes(1));
  EXPECT_EQ(Store(3), 2);
}

TEST_F(SimulatedDevice, TheOverloadLatchShowsInTheStreamUntilCleared) {
  Configure(5);
  Receiver->SetStream({.Content = sim::Signal::Words, .Words = {0x11, 0x20}});
  const auto FirstWords = [&] {
    const Signal Samples = Receive(128);
    // Samples are fractions of full scale; the factor 2^31 turns them back into the integer words
    // that were set.
    return std::pair(Samples[0] * 0x1p31f, Samples[1] * 0x1p31f);
  };
  Receiver->RaiseOverload();
  // The lowest bits of the first sample's two words carry the latch in place of the signal: 0x11
  // and 0x20 arrive as 0x11 and 0x21 while it is set, and as 0x10 and 0x20 once it is cleared. The
  // second sample keeps its own bits.
  EXPECT_EQ(FirstWords(), std::pair(Complex(0x11, 0x21), Complex(0x11, 0x20)));
  EXPECT_EQ(In(0xBC, 0x9000, 1, 1), Bytes{0x05});
  Out(0xFA, 0, 0);
  EXPECT_EQ(FirstWords(), std::pair(Complex(0x10, 0x20), Complex(0x11, 0x20)));
}

TEST_F(SimulatedDevice, FaultsStrikeTheChosenRequestOnly) {
  const std::pair<FaultKind, Bytes> Cases[] = {{FaultKind::Fail, {}},
                                               {FaultKind::Refuse, {}},
                                               {FaultKind::Shorten, {}},
                                               {FaultKind::Ignore, {0, 0}},
                                               {FaultKind::Corrupt, {0xFE, 2}}};
  for (const auto& [Kind, Answer] : Cases) {
    // The 1 lets one matching request pass first. So the first read of 0xFF succeeds, the write of
    // 0xEA does not count, the second read is struck and the third is well again.
    Receiver->Inject({Kind, sim::IsVendor(0xFF), 1});
    EXPECT_EQ(In(0xFF, 0, 0, 2), (Bytes{1, 2}));
    EXPECT_TRUE(Out(0xEA, 7, 0));
    EXPECT_EQ(In(0xFF, 0, 0, 2), Answer);
    EXPECT_EQ(In(0xFF, 0, 0, 2), (Bytes{1, 2}));
    EXPECT_EQ(Receiver->TakeLog().at(1), (sim::Request{sim::RequestKind::VendorOut, 0xEA, 7}));
  }
}

TEST_F(SimulatedDevice, AFailedTransferHaltsThePipeUntilItIsReset) {
  Configure(5);
  // Injected after Configure, because a fault that names no request could strike one of the
  // requests made there.
  Receiver->Inject({FaultKind::Fail});
  Transfer Block(InEndpoint, 1024);
  Block.Submit(Usb);
  EXPECT_EQ(Block.Finish().Error, ErrorGenFailure);
  // The halted pipe refuses a new transfer at once, with the error of the one that failed.
  EXPECT_EQ(Block.Submit(Usb), ErrorGenFailure);
  PipeRequest(DriverResetPipe);
  Receive(128);
}

}  // namespace
}  // namespace noxa::test
