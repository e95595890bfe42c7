/*
 * Checks that the exports may be called from the callback, from several threads and during an
 * unload without a deadlock, a lost stop or a late block. InCallback runs an action inside the
 * first callback of a new stream, and AnyExport makes one random call for the mixed load. StopHW
 * and CloseHW from another thread must wait for a running callback, while the same calls inside
 * the callback must return. The tests judge this by block counts, pending transfers and open
 * handles.
 */
#include <atomic>
#include <random>
#include <thread>

#include "tests/extio/extio_host.h"

namespace noxa::test {
namespace {

class ExtIoThreads : public ExtIoHost {
 protected:
  /// Starts the stream, and returns when its first callback has run the action.
  void InCallback(const std::function<void()>& Action) {
    // Shared with the stored action, which stays installed and is called for later blocks after
    // this function has returned; they leave at the check of Done.
    const auto Done = std::make_shared<std::atomic<bool>>(false);
    OnBlock([=](Block&) {
      if (*Done) return;
      Action();
      *Done = true;
    });
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Eventually([&] { return Done->load(); }));
  }

  // Results are ignored, since another thread may have changed the state in between. Start fills
  // three of the twelve places to keep a stream running most of the time, and a full reopen
  // happens in about one call of 96. Each caller brings its own generator, as the class is not
  // meant for unguarded sharing.
  void AnyExport(std::minstd_rand& Random) {
    const std::function<void()> Calls[] = {[&] { Start(); },
                                           [&] { Start(); },
                                           [&] { Start(); },
                                           [&] { StopHW(); },
                                           [&] { SetHWLO(0, 7e6); },
                                           [&] { SetHWLO(0, Random() % 8 ? 14e6 : 60e6); },
                                           [&] { GetHWLO(0); },
                                           [&] { SetHwConf(static_cast<int32_t>(Random() % 2)); },
                                           [&] { Command(55, {1}); },
                                           [&] { Command(42, BytesOf(1.0f)); },
                                           [&] { SetCallback(Callback); },
                                           [&] {
                                             if (Random() % 8 != 0) return;
                                             CloseHW();
                                             OpenHW();
                                             SetHwConf(0);
                                           }};
    Calls[Random() % std::size(Calls)]();
  }
};

TEST_F(ExtIoThreads, NoStopIsLostInHundredsOfCycles) {
  Prepare(1);
  for (int Cycle = 0; Cycle < (OnWindows ? 10 : 300); ++Cycle) {
    const int Before = BlockCount();
    ASSERT_TRUE(Start());
    // Even cycles wait for a block; odd ones stop at once, perhaps before the first block has
    // come.
    ASSERT_TRUE(Cycle % 2 || Eventually([&] { return BlockCount() > Before; }));
    StopHW();
    const int After = BlockCount();
    ASSERT_EQ(Receiver->State().PendingTransfers, 0u);
    ASSERT_TRUE(SetHwConf(1));
    // No block may be counted once StopHW has returned, not even after the next successful export.
    ASSERT_EQ(BlockCount(), After);
  }
}

TEST_F(ExtIoThreads, TheCallbackMayStopAndClose) {
  Prepare(1);
  for (const auto End : {StopHW, CloseHW}) {
    const int Before = BlockCount();
    InCallback([&] {
      End();
      EXPECT_EQ(Receiver->State().PendingTransfers, 0u);
    });
    EXPECT_EQ(Bus.OpenHandles(), End == StopHW ? 1u : 0u);
    EXPECT_EQ(SetHwConf(1), End == StopHW);
    // Exactly one more: the block whose callback made the call is the last of its stream.
    EXPECT_EQ(BlockCount(), Before + 1);
  }
}

TEST_F(ExtIoThreads, TheCallbackMaySwitchTheClockAndReopen) {
  Prepare(1);
  InCallback([&] { EXPECT_EQ(SetHWLO(0, 60e6), 0); });
  EXPECT_TRUE(BlocksArrive());
  EXPECT_EQ(Receiver->State().ClockHz, 98'304'000);
  StopHW();

  InCallback([&] { EXPECT_TRUE(OpenHW() && SetHwConf(3) && Start()); });
  // Configuration 3 delivers 49152 samples a block, twice the 24576 of configuration 1, so this
  // block comes from the stream started inside the callback.
  EXPECT_EQ(NextBlock().Samples.size(), 49152u);
}

TEST_F(ExtIoThreads, AStopWaitsForTheCallbackWhichCannotUndoIt) {
  Prepare(1);
  std::atomic<bool> Entered = false, Left = false;
  OnBlock([&](Block&) {
    Entered = true;
    // Start returns true while the stream runs undisturbed. Its first false shows that a stop has
    // been requested, and only then are the calls below a test of one in progress.
    EXPECT_TRUE(Eventually([&] { return !Start(); }));  // until the stops are under way
    EXPECT_EQ(SetHWLO(0, 60e6), 0);
    StopHW();
    EXPECT_FALSE(SetHwConf(0));
    EXPECT_FALSE(Start());
    CloseHW();
    // Set as the last act of the callback, so a stop that returned too early would find it false
    // in either thread.
    Left = true;
  });
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Eventually([&] { return Entered.load(); }));
  const std::jthread Other([&] {
    CloseHW();
    EXPECT_TRUE(Left);
  });
  StopHW();
  EXPECT_TRUE(Left);
}

TEST_F(ExtIoThreads, AnExceptionFromTheCallbackEndsTheStream) {
  if (OnWindows) GTEST_SKIP() << "each module there has an exception runtime of its own";
  Prepare(0);
  OnBlock([](Block&) { throw 1; });
  ASSERT_TRUE(Start());
  // Accepted only once the stream has ended, which here nobody but the exception has caused.
  EXPECT_TRUE(Eventually([&] { return SetHwConf(0); }));
  EXPECT_EQ(Record(2).size(), 2u);
}

TEST_F(ExtIoThreads, OpeningOrInitialisingAgainLeavesNothingBehind) {
  for (const bool ByInit : {false, true}) {
    Prepare(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(BlocksArrive());
    EXPECT_TRUE(ByInit ? InitHW(nullptr, nullptr, nullptr) : OpenHW());
    EXPECT_EQ(Bus.OpenHandles(), ByInit ? 0u : 1u);
    EXPECT_EQ(Receiver->State().PendingTransfers, 0u);
    // Both ways drop the selected configuration, so Start fails even where OpenHW has left a
    // handle open.
    EXPECT_FALSE(Start());
  }
}

TEST_F(ExtIoThreads, AStreamOutlivesAnUnloadAndAnIdleModuleDoesNot) {
  Prepare(1);
  ASSERT_TRUE(Start());
  Module.Unload();
  EXPECT_TRUE(BlocksArrive());
  Load();
  // The stream has kept the module in memory, so the newly bound StopHW reaches the stream started
  // before the unload. Once that is idle, the next Unload closes the handle.
  StopHW();
  Module.Unload();
  EXPECT_EQ(Bus.OpenHandles(), 0u);
  // TearDown calls CloseHW through the bound pointers, which need a loaded module.
  Load();
}

TEST_F(ExtIoThreads, ExportsMayComeFromSeveralThreadsAndTheCallbackAtOnce) {
  Prepare(0);
  std::minstd_rand CallbackRandom(99);
  OnBlock([&](Block&) { AnyExport(CallbackRandom); });
  {
    // The threads join at the end of this scope, so that only the callback can still be making
    // calls when CloseHW runs.
    std::vector<std::jthread> Hosts;
    for (unsigned Seed = 1; Seed <= 3; ++Seed) {
      Hosts.emplace_back([this, Seed] {
        std::minstd_rand Random(Seed);
        for (int Call = 0; Call < (OnWindows ? 20 : 300); ++Call) {
          AnyExport(Random);
          std::this_thread::sleep_for(std::chrono::milliseconds(Random() % 8));
        }
      });
    }
  }
  CloseHW();
  Prepare(0);
  EXPECT_EQ(Record(2).size(), 2u);
}

}  // namespace
}  // namespace noxa::test
