// A program of its own: it passes only if the process then ends, and without a crash.
#include <gtest/gtest.h>

#include "tests/system/live_receiver.h"

namespace noxa::test {
namespace {

LiveReceiver* volatile Abandoned;  // kept in memory, where the leak checker finds it

TEST(CarelessHost, ExitsWithEverythingRunning) {
  EmptyBus().Add();
  LoadOnBus("NOXA_basic_USB_FX3.dll");
  const ScratchFolder Folder;
  Abandoned = new LiveReceiver;
  LiveReceiver& Dsp = *Abandoned;
  Dsp.Open();
  Dsp.Configure(0, 7'250'000);
  Dsp.Send(DspCmdOpenRx, OpenRxRecord{{0, 1}, 1, 0, RxOutIq48k});
  ASSERT_EQ(Dsp.Send(DspCmdStart, StartRecord{1, 0, 0, 1, 0}).Result, 0);
  ASSERT_EQ(Dsp.Send(DspCmdStartRecording, RecHeaderRecord{}, u"iq000.wav").Result, 0);
  EXPECT_TRUE(Eventually([&] { return Dsp.Send(DspCmdGetPlayRecTime).As<uint32_t>() > 0; }));
}

}  // namespace
}  // namespace noxa::test
