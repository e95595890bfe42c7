// Each of these sits out one of the library's time limits.
#include "tests/fx3basic/basic_usb.h"

namespace noxa::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST_F(BasicUsb, GivesUpOnFirmwareThatNeverArrives) {
  Bus.Add({.StartsInBootLoader = true}).SetConditions({.OnRestart = sim::Restart::NeverComesBack});
  Bus.Add({.Serial = "B"});  // an arrival of the right kind, but too early
  const auto Start = Clock::now();
  EXPECT_EQ(Find(0), -1);
  EXPECT_GE(Clock::now() - Start, 10s);
  EXPECT_LT(Clock::now() - Start, 20s);
  EXPECT_EQ(Visit(0), "B");
}

TEST_F(BasicUsb, GivesUpOnABootLoaderThatNeverArrives) {
  Bus.Add().SetConditions({.OnRestart = sim::Restart::NeverComesBack});
  EXPECT_EQ(ResetDevice(0, "SIM00001"), -1);
}

TEST_F(BasicUsb, GivesUpOnCallsOutOfTurn) {
  Bus.Add({.Serial = "A"});
  EXPECT_EQ(Visit(0), "A");
  EXPECT_EQ(Read(0), -1);
  EXPECT_EQ(Find(0), 0);
  EXPECT_EQ(Find(0), -1);
  EXPECT_EQ(Read(0), 0);
}

}  // namespace
}  // namespace noxa::test
