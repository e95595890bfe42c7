// Long runs at the highest rate, for scripts/soak. They need a machine with nothing else to do.
#include <gtest/gtest.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "tests/support/dsp_host.h"
#include "tests/system/live_receiver.h"

namespace noxa::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr uint32_t WidestConf = 6;
constexpr uint64_t WidestRate = 24576000;
constexpr uint64_t CallbackSamples = 196608;

struct Resources {
  static Resources Now() {
    const auto Entries = [](const char* Folder) {
      return std::ranges::distance(std::filesystem::directory_iterator(Folder));
    };
    malloc_trim(0);  // the allocator keeps freed pages, or not, as it happens
    double AllPages = 0, ResidentPages = 0;
    std::ifstream("/proc/self/statm") >> AllPages >> ResidentPages;
    return {double(mallinfo2().uordblks + mallinfo2().hblkhd) / (1 << 20), ResidentPages / 256,
            Entries("/proc/self/fd") + std::ptrdiff_t(SimulatedBus().OpenHandles()),
            Entries("/proc/self/task")};
  }

  /// A file may be between two opens, and the allocator may keep a few pages more.
  void ExpectFlatSince(const Resources& First) const {
    EXPECT_LT(HeapMiB, First.HeapMiB + 0.25);
    EXPECT_LT(ResidentMiB, First.ResidentMiB + 8);
    EXPECT_LE(Handles, First.Handles + 1);
    EXPECT_EQ(Threads, First.Threads);
    std::printf("heap %.2f MiB, resident %.1f MiB, %td handles, %td threads\n", HeapMiB,
                ResidentMiB, Handles, Threads);
    std::fflush(stdout);
  }

  double HeapMiB, ResidentMiB;
  std::ptrdiff_t Handles, Threads;
};

/// Follows a recording of sim::Signal::Counter, and removes each file that it has checked.
class ChainChecker {
 public:
  /// While the recording runs, a file is complete once the next one exists.
  void CheckCompleteFiles(bool Ended) {
    while (std::filesystem::exists(Name(Ended ? Files : Files + 1))) {
      Check(Name(Files));
      std::filesystem::remove(Name(Files++));
    }
  }

  int Files = 0;
  uint64_t Samples = 0, Gaps = 0;

 private:
  static std::string Name(int Number) {
    char Text[32];
    std::snprintf(Text, sizeof Text, "iq%03d.wav", Number);
    return Text;
  }

  /// The 15 bits that a 24-bit value was made from.
  static uint32_t Bits(const unsigned char* Value) {
    return ((Value[0] | Value[1] << 8 | Value[2] << 16) + 128) >> 8;
  }

  void Check(const std::string& Path) {
    std::ifstream File(Path, std::ios::binary);
    File.seekg(316);
    unsigned char Frames[InputBlockSamples][6];
    while (File.read(reinterpret_cast<char*>(Frames), sizeof Frames)) {
      for (const auto& Frame : Frames) {
        const uint32_t Number = Bits(Frame) + (Bits(Frame + 3) << 15);
        Gaps += Samples++ > 0 && Number != Expected;
        Expected = (Number + 1) % (1 << 30);
      }
    }
  }

  uint32_t Expected = 0;
};

class Soak : public testing::Test {
 protected:
  Soak() { Device.SetStream({.Content = sim::Signal::Counter}); }

  /// Four receivers in four modes on the sound card, and an IQ recording.
  void Start() {
    constexpr DemodMode Modes[] = {DemodModeUsb, DemodModeWbfm, DemodModeSam, DemodModeCwNarrow};
    ASSERT_EQ(Dsp.Open(), 0u);
    Dsp.Configure(WidestConf, 14'000'000);
    for (uint32_t RxIdx = 0; RxIdx < DspMaxReceivers; ++RxIdx) {
      Dsp.Send(DspCmdOpenRx, OpenRxRecord{{0, RxIdx}, 0, 0, 0});
      Dsp.Send(DspCmdSetDemodMode, RxIntRecord{{0, RxIdx}, Modes[RxIdx]});
      Dsp.Send(DspCmdSetAgc, AgcRecord{{0, RxIdx}, 1, AgcMedium});
    }
    ASSERT_EQ(Dsp.Send(DspCmdStart, StartRecord{1, 0, 0, 1, AudioStreamOff}).Result, 0);
    ASSERT_EQ(Dsp.Send(DspCmdSetRecFileLimits, RecFileLimitsRecord{0, 0, 128}).Result, 0);
    ASSERT_EQ(Dsp.Send(DspCmdStartRecording, RecHeaderRecord{}, u"iq000.wav").Result, 0);
  }

  /// What a host does for each picture of its display, with a user who keeps tuning.
  void PollAndRetune(uint32_t Picture) {
    const RxTarget Rx = {0, Picture % DspMaxReceivers};
    Dsp.Send(DspCmdGetChannelSpectrumScaled, ChannelSpanRecord{0, {-9'000'000, 9'000'000, 2000}});
    Dsp.Send(DspCmdGetRxAudioSpectrumScaled, RxSpanRecord{Rx, {0, 5000, 500}});
    Dsp.Send(DspCmdGetRxBasebandSpectrum, Rx);
    Dsp.Send(DspCmdSetTuningFrequency, RxIntRecord{Rx, int32_t(Picture * 7919 % 9'000'000)});
    Dsp.Send(DspCmdSetBandWidth, RxIntRecord{Rx, int32_t(500 + Picture % 2000)});
    if (Picture % 25 == 0) Dsp.Send(DspCmdSetHwLo, HwLoRecord{0, Picture * 104729 % 108'000'000});
    Device.TakeLog();
    std::this_thread::sleep_for(40ms);
  }

  void FinishAndExpectNoLoss(ChainChecker& Chain, const StopRecordingReply& Stopped) {
    Dsp.Send(DspCmdShutdown);
    Chain.CheckCompleteFiles(true);
    EXPECT_EQ(Stopped.RecorderStatus, 0u);
    EXPECT_GT(Chain.Samples, 0u);
    EXPECT_EQ(Chain.Samples, Stopped.BlocksWritten * CallbackSamples);
    EXPECT_EQ(Chain.Gaps, 0u);
    EXPECT_EQ(Device.State().SamplesDropped, 0u);
  }

  sim::Device& Device = EmptyBus().Add();
  ScratchFolder Folder;
  LiveReceiver Dsp;
};

TEST_F(Soak, OneRunLosesNoSampleAndDoesNotGrow) {
  const char* const Wanted = std::getenv("SOAK_SECONDS");
  const std::chrono::seconds Duration(Wanted ? std::atoi(Wanted) : 600);
  Start();
  ChainChecker Chain;
  std::jthread Checker([&](std::stop_token Stop) {
    for (; !Stop.stop_requested(); std::this_thread::sleep_for(50ms))
      Chain.CheckCompleteFiles(false);
  });

  const Clock::time_point Began = Clock::now();
  std::optional<Resources> First;
  uint32_t Picture = 0;
  for (int Tenth = 1; Tenth <= 10; ++Tenth) {
    while (Clock::now() - Began < Duration * Tenth / 10) PollAndRetune(Picture++);
    if (!First) First = Resources::Now();
    Resources::Now().ExpectFlatSince(*First);
  }

  const auto Stopped = Dsp.Send(DspCmdStopRecording).As<StopRecordingReply>();
  Checker = {};
  FinishAndExpectNoLoss(Chain, Stopped);
  EXPECT_GT(Chain.Samples, (Duration.count() - 1) * WidestRate);
  std::printf("%ju samples in %d files, %u pictures\n", Chain.Samples, Chain.Files, Picture);
}

TEST_F(Soak, AHundredCyclesLoseNoSampleAndLeaveNothingBehind) {
  std::optional<Resources> First;
  for (int Cycle = 1; Cycle <= 100 && !HasFailure(); ++Cycle) {
    Start();
    for (uint32_t Picture = 0; Picture < 12; ++Picture) PollAndRetune(Picture);
    ChainChecker Chain;
    FinishAndExpectNoLoss(Chain, Dsp.Send(DspCmdStopRecording).As<StopRecordingReply>());
    Device.TakeLog();
    if (Cycle == 10) First = Resources::Now();
    if (Cycle % 10 == 0) Resources::Now().ExpectFlatSince(*First);
  }
}

}  // namespace
}  // namespace noxa::test
