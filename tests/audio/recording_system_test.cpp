// What needs the operating system's help: full and stuck disks, a killed process, another reader
// of the files, and a sound card that keeps time.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <thread>

#include "tests/audio/studio.h"

namespace noxa::test {
namespace {

namespace fs = std::filesystem;
using namespace std::literals;
using Report = Studio::Report;

/// While it exists, no file of this process grows beyond a size.
class FullDisk {
 public:
  // Only the soft limit drops. The hard one stays as it was, or an unprivileged process could not
  // raise the limit again in the destructor.
  explicit FullDisk(rlim_t Bytes) {
    // By default a write beyond the limit kills the process with this signal. Once it is ignored,
    // the write fails with EFBIG instead.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &Before);
    const rlimit Limit = {Bytes, Before.rlim_max};
    setrlimit(RLIMIT_FSIZE, &Limit);
  }
  ~FullDisk() { setrlimit(RLIMIT_FSIZE, &Before); }

 private:
  rlimit Before;
};

/// Whoever creates a file of this name waits for as long as the object exists.
class StuckFile {
 public:
  // Opening a FIFO for writing blocks until someone opens it for reading.
  explicit StuckFile(const char* Name) : Name(Name) { mkfifo(Name, 0600); }
  // Opening a FIFO for both reading and writing does not block on Linux, and it lets a writer
  // waiting in its own open call get through.
  ~StuckFile() { std::fstream Reader(Name); }

 private:
  const char* Name;
};

class RecordingOnDisk : public testing::Test {
 protected:
  RecordingOnDisk() { Host.StartReceiving(); }

  void Feed(size_t FirstBlock, size_t Count) {
    Host.Feed(
        std::span(Samples).subspan(FirstBlock * InputBlockSamples, Count * InputBlockSamples));
  }

  std::string BytesOf(size_t FirstBlock, size_t Count) const {
    return IqBytes(Samples).substr(FirstBlock * IqBlockBytes, Count * IqBlockBytes);
  }

  /// Leaves the writer waiting for its second file, after one block.
  void RecordUntilStuck() {
    Host.Send(DspCmdSetIqWriterBufferMs, uint16_t{64});
    // With limits of 0 the first block already ends x000.wav, and the writer goes on to create
    // x001.wav. A StuckFile of that name must exist before this.
    Host.Limit(0, 0);
    Host.Record(RecTypeIq, "x000.wav");
    Feed(0, 1);
  }

  Studio Host;
  const Signal Samples = Noise(9 * InputBlockSamples, 0.1);
};

TEST_F(RecordingOnDisk, SoxReadsIqAndAudio) {
  const auto Sox = [](const std::string& Arguments) {
    EXPECT_EQ(std::system(("sox " + Arguments + " >out 2>complaints").c_str()), 0);
    EXPECT_EQ(ReadFile("complaints"), "");
    return ReadFile("out");
  };
  // Rate, channels, bits and samples per channel, in the order of "rcbs" below. Three blocks last
  // 192 ms, which is 36864 samples at 192000 Hz and 9216 at 48000 Hz.
  const struct {
    RecType Type;
    DemodMode Mode;
    const char* Facts;
  } Cases[] = {{RecTypeIq, DemodModeAm, "192000\n2\n24\n36864\n"},
               {RecTypeAudio, DemodModeAm, "48000\n1\n16\n9216\n"},
               {RecTypeAudio, DemodModeWbfm, "48000\n2\n16\n9216\n"}};
  for (const auto& Case : Cases) {
    Host.Tune(0, 6000, Case.Mode);
    Host.Record(Case.Type, "x000.wav");
    Feed(0, 3);
    Host.Finish();
    std::string Facts;
    for (const char Fact : "rcbs"sv) Facts += Sox("--info -"s + Fact + " x000.wav");
    EXPECT_EQ(Facts, Case.Facts);
    // IQ is compared with the samples fed in. Audio is compared with the file's own bytes after
    // the header, which shows that sox finds the data at the same place.
    EXPECT_TRUE(SameBytes(Sox("x000.wav -t raw -"),
                          Case.Type == RecTypeIq ? BytesOf(0, 3) : Wav("x000.wav").Data()));
  }
}

TEST_F(RecordingOnDisk, FullDiskIsReportedAndCostsOnlyWhatDidNotFit) {
  Host.Record(RecTypeIq, "x000.wav");
  {
    // Four blocks fit, and 1000 bytes of the fifth. So the time stands at 256 ms although six
    // blocks were fed.
    const FullDisk Full(HeaderBytes + 4 * IqBlockBytes + 1000);
    Feed(0, 6);
    ASSERT_TRUE(Eventually([&] { return Host.TimeMs() == 4 * 64; }));
  }
  Feed(6, 3);
  // The seven are blocks 0 to 3 and 6 to 8. The two refused ones are not counted as left
  // unwritten, and no part of them may stay in the file.
  EXPECT_EQ(Host.Finish(), (Report{RecorderWriteError, 0, 7}));
  EXPECT_TRUE(Wav("x000.wav").Holds(7 * IqBlockBytes));
  EXPECT_TRUE(SameBytes(Wav("x000.wav").Data(), BytesOf(0, 4) + BytesOf(6, 3)));

  const FullDisk Full(HeaderBytes + 2 * 6144 + 1000);
  Host.Record(RecTypeAudio, "a000.wav");
  Feed(0, 4);
  EXPECT_EQ(Host.Finish(), (Report{RecorderWriteError, 0, 0}));
  EXPECT_TRUE(Wav("a000.wav").Holds(2 * 6144));
  // The limit of 316 + 12288 + 1000 = 13604 bytes still holds and is less than one IQ block, so
  // the cut cannot be written.
  EXPECT_EQ(Host.Cut("x000.wav", "cut.wav", 0, 100), -1);

  // /dev/full can be opened, but writing to it fails with ENOSPC. So Record still gives 0 and the
  // error shows only in the report.
  fs::create_symlink("/dev/full", "header000.wav");
  EXPECT_EQ(Host.Record(RecTypeAudio, "header000.wav"), 0);
  EXPECT_EQ(Host.Finish(), (Report{RecorderWriteError, 0, 0}));
}

TEST_F(RecordingOnDisk, KilledProcessLeavesAnOwnFileWithEveryBlock) {
  for (const RecType Type : {RecTypeAudio, RecTypeIq}) {
    const auto RecordAndDie = [&] {
      Host.Record(Type, "x000.wav");
      Feed(0, 6);
      Eventually([&] { return Host.TimeMs() == 6 * 64; });
      std::raise(SIGKILL);
    };
    // The statement runs in a child process, so the kill ends only that one and the test can look
    // at the file it left.
    EXPECT_EXIT(RecordAndDie(), testing::KilledBySignal(SIGKILL), "");
    // The data size at byte 312 is still 0 because no stop filled it in, so the 384 ms below have
    // to come from the file's length.
    EXPECT_EQ(Unpack<uint32_t>(Wav("x000.wav").Bytes, 312), 0u);
    const WavFileInfo Info = Host.Info("x000.wav");
    EXPECT_EQ(Info.Check, FileCheckOwn);
    EXPECT_EQ(uint32_t{Info.DurationMs}, 6u * 64);
  }
  // Both passes use the same name, so this holds only because IQ is the last type in the loop.
  EXPECT_TRUE(SameBytes(Wav("x000.wav").Data(), BytesOf(0, 6)));
  Host.StartPump();
  Host.OpenRx();
  EXPECT_EQ(Host.Hear("x000.wav").size(), 6 * AudioBlockFrames);
}

TEST_F(RecordingOnDisk, StuckDiskLosesAHalfAfterTenSecondsAndSaysSo) {
  {
    const StuckFile Stuck("x001.wav");
    RecordUntilStuck();
    Feed(1, 1);
  }
  // The FIFO is released by now, so the stop reports the lost blocks and not RecorderStopTimeout,
  // as it does in the next test.
  EXPECT_EQ(Host.Finish(), (Report{RecorderBlocksLost | RecorderOpenFailed, 0, 1}));
}

TEST_F(RecordingOnDisk, StuckDiskHoldsUpAStopForTenSecondsOnly) {
  {
    const StuckFile Stuck("x001.wav");
    RecordUntilStuck();
    const Reply Stopped = Host.Send(DspCmdStopRecording);
    EXPECT_EQ(Stopped.Result, -1);
    EXPECT_EQ(Stopped.As<Report>(), (Report{RecorderStopTimeout, 0, 1}));
    EXPECT_EQ(Host.State(), PlayRecIdle);
    EXPECT_TRUE(Wav("x000.wav").Holds(IqBlockBytes));
  }
  EXPECT_EQ(Host.Record(RecTypeIq, "y000.wav"), 0);
}

TEST(TwoStreamRecording, FullDiskOfOneStreamCostsTheOtherNothing) {
  Studio Host(ProductIdGanto);
  Host.StartReceiving(192000, {12288, 12288});
  fs::create_symlink("/dev/full", "xchan1_000.wav");
  ASSERT_EQ(Host.Record(RecTypeIq, "x000.wav"), 0);
  // Each step carries one block for each of the two streams, so six blocks make three per stream.
  Host.Feed(Signal(6 * InputBlockSamples), 2 * InputBlockSamples);
  EXPECT_EQ(Host.Finish(), (Report{RecorderWriteError2, 0, 3}));
  EXPECT_TRUE(Wav("xchan0_000.wav").Holds(3 * IqBlockBytes));
}

TEST(Pump, SleepsWhileIdle) {
  Studio Host;
  Host.StartPump();
  Host.OpenRx();
  const std::clock_t Before = std::clock();
  std::this_thread::sleep_for(500ms);
  // The clock counts the processor time of all threads, so a spinning pump shows up while this
  // thread sleeps. The bound is 25 ms of the 500.
  EXPECT_LT(std::clock() - Before, CLOCKS_PER_SEC / 40);
}

TEST(Pump, SoundCardSetsThePaceAndGetsEveryBlockOnce) {
  Studio Host;
  setenv("NOXA_SOUND_CARD_FOLDER", ".", 1);
  const std::string Stereo =
      MakeFile("a.wav", 30 * StereoBlockBytes, {48000, 2, 4, 2, 1, "b.wav"}).substr(HeaderBytes);
  const std::string Mono = MakeFile("b.wav", 8 * 6144, {48000, 1, 2, 2}).substr(HeaderBytes);
  Host.Send(DspCmdSetSoundCardBufferSize, 130);
  Host.StartPump(true);
  Host.Info("a.wav");
  Host.OpenRx();
  Host.Send(DspCmdSetRxOutVolume, RxOutVolumeRecord{Rx0, 0, 1, 1});

  const auto Start = std::chrono::steady_clock::now();
  ASSERT_EQ(Host.Play("a.wav"), 0);
  ASSERT_TRUE(Eventually([&] { return Host.TimeMs() >= 3 * 64; }));
  Host.Send(DspCmdPausePlayback);
  const size_t BlocksPlayed = Host.TimeMs() / 64;
  // Blocks 27 to 29 of a.wav remain, then the 8 of b.wav. After 3 blocks before the pause, the
  // least time is (3 + 3 + 8 - 2) * 64 = 768 ms.
  Host.Send(DspCmdSetPlaybackPosition, 27 * 64);
  Host.Send(DspCmdResumePlayback);
  ASSERT_TRUE(Host.BecomesIdle());
  // The card's two buffers are ahead of the clock.
  EXPECT_GE(std::chrono::steady_clock::now() - Start, (BlocksPlayed + 3 + 8 - 2) * 64ms);

  std::string Expected =
      Stereo.substr(0, BlocksPlayed * StereoBlockBytes) + Stereo.substr(27 * StereoBlockBytes);
  for (size_t At = 0; At < Mono.size(); At += 2)
    Expected += Mono.substr(At, 2) + Mono.substr(At, 2);
  const std::string Played = ReadFile("card0-0.wav").substr(44);
  ASSERT_EQ(Played.size(), 2 * Expected.size());
  for (size_t At = 0; At < Expected.size(); At += 2) {
    // -32768 / 32767 lies just below -1, hence the clamp. The card's samples have 32 bits, so
    // offsets double, and 256 is one part in 2^23 of full scale.
    const double Value = std::max(Unpack<int16_t>(Expected, At) / 32767.0, -1.0);
    ASSERT_NEAR(Unpack<int32_t>(Played, 2 * At), Value * 2147483647, 256) << At;
  }
}

}  // namespace
}  // namespace noxa::test
