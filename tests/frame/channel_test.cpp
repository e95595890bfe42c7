/*
 * Checks the life of channels and receivers and the choice of a hardware configuration, by sending
 * commands to the library while a scripted module plays the hardware. A receiver needs its channel
 * to be open, and stopping and shutting down undo different layers. A configuration is described
 * and selected by its index.
 */
#include <gtest/gtest.h>

#include "tests/support/dsp_host.h"

namespace noxa::test {
namespace {

using namespace std::literals;

TEST(Channels, ComeAndGoWithTheirOutcomes) {
  const auto Rx = [](uint32_t Channel, uint32_t Slot) {
    return Pack(OpenRxRecord{{Channel, Slot}, 0, 0, 0});
  };
  const auto Channel = [](uint32_t Index) { return Pack(OpenChannelRecord{Index, 0}); };
  const struct {
    uint32_t Code;
    std::string Record;
    int8_t Outcome;
  } Steps[] = {{114, Channel(4), -1}, {116, Rx(1, 0), -2},   {116, Rx(4, 0), -3},
               {117, Rx(1, 0), -2},   {117, Rx(~0u, 0), -3}, {115, Channel(1), 0},
               {114, Channel(1), 1},  {114, Channel(1), 0},  {116, Rx(1, 4), -1},
               {116, Rx(1, 3), 1},    {116, Rx(1, 3), 0},    {117, Rx(1, 4), -1},
               {117, Rx(1, 2), 0},    {117, Rx(1, 3), 1},    {116, Rx(1, 3), 1},
               {115, Channel(4), -1}, {115, Channel(1), 1},  {117, Rx(1, 3), -2}};
  DspHost Host;
  Host.Init();
  // The steps share one host, so each outcome depends on those before: 1 is done, 0 nothing to do,
  // -1 an index out of range, and for receivers -2 a channel that isn't open and -3 one that
  // doesn't exist. Closing slot 3 gives 1 while it is open and -2 once its channel is closed.
  for (const auto& Step : Steps) {
    SCOPED_TRACE(&Step - Steps);
    const Reply Answer = Host.Send(Step.Code, Step.Record);
    EXPECT_EQ(Answer.Result, Step.Outcome);
    EXPECT_EQ(Answer.Bytes, Pack(Step.Outcome));
  }
}

TEST(Channels, StopRemovesTheReceiversAndShutdownTheChannels) {
  DspHost Host;
  Host.StartReceiving(384000);
  Host.Send(DspCmdStop);
  EXPECT_EQ(Host.Send(DspCmdCloseRx, Rx0).Result, OutcomeNothingToDo);
  EXPECT_EQ(Host.Send(DspCmdGetInputSampleRate, 0).As<float>(), 384000);
  Host.Send(DspCmdShutdown);
  EXPECT_EQ(Host.Send(DspCmdGetInputSampleRate, 0).As<float>(), 0);
}

TEST(Channels, TakeOnlyRatesWhoseBlocksAddUp) {
  DspHost Host;
  Host.Init();
  // 768000 and 24576000 are 4 and 128 times 192000 and are taken. 576000 is 3 times and 49152000
  // is 256 times, and both are refused.
  for (const int Rate : {0, -192000, 96000, 250000, 576000, 768000, 24576000, 49152000}) {
    Host.Hardware.Rate = Rate;
    EXPECT_EQ(Host.Send(DspCmdOpenChannel, OpenChannelRecord{0, 0}).Result,
              Rate == 768000 || Rate == 24576000 ? 1 : -1)
        << Rate;
    // Closed each time, or the next rate would find the channel open and get 0.
    Host.Send(DspCmdCloseChannel, 0);
  }
}

TEST(Configurations, AreListedAndSelected) {
  DspHost Host;
  Host.Hardware.Confs = {{12288, 12288}, std::vector<int32_t>(16, 12288)};
  Host.Init();
  const Reply Count = Host.Send(DspCmdGetHwConfCount);
  EXPECT_EQ(Count.Result, 2);
  EXPECT_EQ(Count.Bytes, Pack(2));
  EXPECT_EQ(Host.Send(DspCmdGetHwConfDesc, 0).Bytes, Pack(2, "scripted"));

  Host.Hardware.Calls.clear();
  for (const int Refused : {1, 2, 128, -1}) {
    const Reply Answer = Host.Send(DspCmdGetHwConfDesc, Refused);
    EXPECT_EQ(Answer.Result, -1);
    EXPECT_EQ(Answer.Bytes, "");
  }
  EXPECT_EQ(Host.Send(DspCmdSelectHwConf, 1).Result, -1) << "sixteen channels";
  EXPECT_EQ(Host.Send(DspCmdSelectHwConf, 128).Result, -1);
  EXPECT_TRUE(Host.Hardware.Calls.empty());

  Host.Hardware.SetConfResult = false;
  EXPECT_EQ(Host.Send(DspCmdSelectHwConf, 0).Result, -1);
}

// Under AddressSanitizer this finds a read beyond the callback's samples.
TEST(Configurations, ARefusedChangeWhileStreamingReadsNoFurtherThanTheCallback) {
  DspHost Host;
  Host.StartReceiving();
  const std::vector<Complex> Block(12288);
  Host.Push(Block, 0x105);
  Host.Hardware.Confs = {{196608}};
  Host.Hardware.SetConfResult = false;
  Host.Send(DspCmdGetHwConfDesc, 0);
  // Had the refused share of 196608 samples been taken over, the next callback of 12288 would be
  // read to sixteen times its length.
  EXPECT_EQ(Host.Send(DspCmdSelectHwConf, 0).Result, -1);
  Host.Push(Block, 0x129);
  EXPECT_EQ(Host.Send(DspCmdGetHwCallbackStatus).Bytes, Pack(0x129, 0, 0));
}

}  // namespace
}  // namespace noxa::test
