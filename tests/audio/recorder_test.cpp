/*
 * Records IQ and audio through a Studio host and compares the files with the samples fed in. IQ is
 * buffered and handed on for writing in groups of blocks, by default three of 64 ms, so a
 * recording that is stopped can leave blocks unwritten. Finish returns a Report of why the
 * recording ended, how many blocks were left out and how many were written; audio blocks do not
 * count in it.
 */
#include "tests/audio/studio.h"

namespace noxa::test {
namespace {

namespace fs = std::filesystem;
using Report = Studio::Report;

// A block of 12288 samples at 6 bytes each takes 73728 bytes; 1048576 / 73728 = 14.2, and a file
// holds whole blocks.
constexpr size_t IqBlocksPerMiB = 14;

Signal IqBlocks(size_t Count, unsigned Seed = 1) {
  return Noise(Count * InputBlockSamples, 0.1, Seed);
}

class Recording : public testing::Test {
 protected:
  Recording() { Host.StartReceiving(); }

  /// Makes each block a hand-off, and each file one block long.
  void LimitToSingleBlocks(uint32_t Files) {
    Host.Send(DspCmdSetIqWriterBufferMs, uint16_t{0});
    Host.Limit(Files, 0);
  }

  Studio Host;
};

TEST_F(Recording, IqComesBackFromChainedFilesToTheLastBit) {
  fs::create_directory("rec");
  const Signal Samples = IqBlocks(32);
  Host.Send(DspCmdSetNoiseBlanker, NoiseBlankerRecord{0, 1, 1000});
  Host.Limit(0, 1);
  ASSERT_EQ(Host.Record(RecTypeIq, "rec/x000.wav"), 0);
  // This is answered with 0, yet the first recording goes on and no second one starts.
  EXPECT_EQ(Host.Record(RecTypeIq, "other000.wav"), 0);
  const std::string EarlyTuning = Host.Tune(1000, 3000, DemodModeLsb);
  Host.Feed(Samples);
  // A file gets the tuning in force when it ends. Waiting for 30 blocks makes sure that x001.wav
  // has ended with the early tuning before the tuning changes.
  ASSERT_TRUE(Eventually([&] { return Host.TimeMs() == 30 * 64; }));
  EXPECT_EQ(Host.State(), PlayRecRecording);
  EXPECT_EQ(Host.CurrentName(), u"x002.wav");
  const std::string LateTuning = Host.Tune(2000, 6000, DemodModeAm);
  // Ten hand-offs of three blocks fill files of 14, 14 and 2; the other 2 of the 32 blocks are
  // left out.
  EXPECT_EQ(Host.Finish(), (Report{0, 2, 30}));

  const Wav First("rec/x000.wav"), Second("rec/x001.wav"), Last("rec/x002.wav");
  EXPECT_TRUE(First.Holds(IqBlocksPerMiB * IqBlockBytes));
  EXPECT_TRUE(Second.Holds(IqBlocksPerMiB * IqBlockBytes));
  EXPECT_TRUE(Last.Holds(2 * IqBlockBytes));
  EXPECT_TRUE(SameBytes(First.Data() + Second.Data() + Last.Data(),
                        IqBytes(Samples).substr(0, 30 * IqBlockBytes)));
  EXPECT_EQ(First.Next() + "," + Second.Next() + "," + Last.Next(), "x001.wav,x002.wav,");
  EXPECT_EQ(Second.StartTime(), First.StopTime());
  EXPECT_EQ(Second.Tuning(), EarlyTuning);
  EXPECT_EQ(Last.Tuning(), LateTuning);
  EXPECT_FALSE(fs::exists("other000.wav"));
}

TEST_F(Recording, EndsByItselfWithItsLastFileComplete) {
  LimitToSingleBlocks(2);
  Host.Record(RecTypeIq, "x000.wav");
  // These limits count for the next recording. The one that runs keeps its own and still ends
  // after two files.
  Host.Limit(0, 0);
  Host.Feed(IqBlocks(2));
  ASSERT_TRUE(Host.BecomesIdle());
  EXPECT_TRUE(Wav("x001.wav").Holds(IqBlockBytes));
  EXPECT_EQ(Wav("x001.wav").Next(), "");
  EXPECT_FALSE(fs::exists("x002.wav"));
  EXPECT_EQ(Host.Finish(), (Report{RecorderFileLimit, 0, 2}));
  EXPECT_EQ(Host.Finish(), (Report{0, 0, 0}));

  // A directory at the second file's name makes opening it fail.
  fs::create_directory("y001.wav");
  Host.Record(RecTypeIq, "y000.wav");
  Host.Feed(IqBlocks(1));
  ASSERT_TRUE(Host.BecomesIdle());
  EXPECT_TRUE(Wav("y000.wav").Holds(IqBlockBytes));
  EXPECT_EQ(Host.Finish(), (Report{RecorderOpenFailed, 0, 1}));
}

// Another file that comes to stand at a name that the recording could not have is not its own.
TEST(RecordingThatCannotMoveOn, NamesNoFileThatItDidNotMake) {
  // The streams open their next files in turn. A failure at the first leaves both chains without a
  // next name; one at the second comes when xchan0_001.wav has already been made, so
  // xchan0_000.wav does name it.
  const struct {
    ProductId Model;
    std::string Blocked;
    std::vector<std::pair<std::string, std::string>> Chains;  // first file, the next name in it
  } Cases[] = {{ProductIdDrimo, "x001.wav", {{"x000.wav", ""}}},
               {ProductIdGanto, "xchan0_001.wav", {{"xchan0_000.wav", ""}, {"xchan1_000.wav", ""}}},
               {ProductIdGanto,
                "xchan1_001.wav",
                {{"xchan0_000.wav", "xchan0_001.wav"}, {"xchan1_000.wav", ""}}}};
  for (const auto& Case : Cases) {
    Studio Host(Case.Model);
    const size_t Streams = Case.Chains.size();
    Host.StartReceiving(192000, std::vector<int32_t>(Streams, InputBlockSamples));
    Host.Send(DspCmdSetIqWriterBufferMs, uint16_t{0});
    Host.Limit(0, 0);
    fs::create_directory(Case.Blocked);
    ASSERT_EQ(Host.Record(RecTypeIq, "x000.wav"), 0);
    Host.Push(IqBlocks(Streams));
    ASSERT_TRUE(Host.BecomesIdle());
    EXPECT_EQ(Host.Finish(), (Report{RecorderOpenFailed, 0, 1})) << Case.Blocked;

    fs::remove(Case.Blocked);
    // A playable file now stands at the name. Had a chain named it, playback would give more audio
    // and store the new tuning in it.
    const std::string Unrelated = MakeFile(Case.Blocked, IqBlockBytes);
    Host.StartPump();
    Host.OpenRx();
    Host.Tune(300, 2000, DemodModeUsb);
    for (const auto& [First, Next] : Case.Chains) {
      const Wav File(First);
      EXPECT_TRUE(File.Holds(IqBlockBytes)) << First;
      EXPECT_EQ(File.Next(), Next) << First;
      EXPECT_EQ(Host.Hear(First).size(), AudioBlockFrames) << First;
    }
    EXPECT_TRUE(SameBytes(ReadFile(Case.Blocked), Unrelated)) << Case.Blocked;
  }
}

TEST_F(Recording, IsFinishedAfterStopAndByShutdownAndStartUp) {
  const std::function<void()> Endings[] = {
      [&] {
        Host.Send(DspCmdStop);
        EXPECT_EQ(fs::file_size("x000.wav"), HeaderBytes + 3 * IqBlockBytes);
        EXPECT_EQ(Host.Finish(), (Report{0, 1, 3}));
      },
      [&] { Host.Send(DspCmdShutdown); }, [&] { Host.Init(); }};
  for (const auto& End : Endings) {
    // The fixture has started the receiving for the first ending; the others follow an ending that
    // stopped it.
    if (&End != Endings) Host.StartReceiving();
    ASSERT_EQ(Host.Record(RecTypeIq, "x000.wav"), 0);
    Host.Feed(IqBlocks(4));
    End();
    EXPECT_EQ(Host.State(), PlayRecIdle);
    EXPECT_TRUE(Wav("x000.wav").Holds(3 * IqBlockBytes));
    EXPECT_EQ(Host.Info("x000.wav").Check, FileCheckOwn);
  }
}

TEST_F(Recording, KeepsItsBlocksAndHeaderWhateverFollows) {
  MakeFile("other.wav", StereoBlockBytes, StereoAudio);
  const Signal Samples = IqBlocks(10);
  // The callbacks before the recording set its block size: here 24576 samples, twice
  // InputBlockSamples. The later callbacks of three input blocks do not change it. The ten input
  // blocks fed make five such blocks, of which four are written, hence 8 * IqBlockBytes, and one
  // is left out.
  Host.Push(std::span(Samples).first(24576));
  Host.Send(DspCmdSetRecHeader, '\0', 5000, std::string(63, '\0'));
  Host.Limit(4, 512);
  Host.Record(RecTypeIq, "x000.wav");

  // None of the commands from here to the feeding may reach the running recording. It keeps what
  // it began with, such as the rate of 192000 at byte 24 and the 5000 at byte 76.
  Host.Send(DspCmdSetIqWriterBufferMs, uint16_t{5000});
  Host.Limit(1, 0);
  Host.Send(DspCmdSetRecHeader, '\1', 6000, std::string(63, '\0'));
  Host.Info("other.wav");
  Host.Send(DspCmdSetNoiseBlanker, NoiseBlankerRecord{0, 1, 1000});
  Host.Send(DspCmdSetNotch1, NotchRecord{0, 1, 1000, 5000});
  Host.Feed(std::span(Samples).first(9 * InputBlockSamples), 3 * InputBlockSamples);
  Host.Feed(std::span(Samples).last(InputBlockSamples));
  EXPECT_EQ(Host.Finish(), (Report{0, 1, 4}));

  const Wav File("x000.wav");
  EXPECT_TRUE(File.Holds(8 * IqBlockBytes));
  EXPECT_TRUE(SameBytes(File.Data(), IqBytes(Samples).substr(0, 8 * IqBlockBytes)));
  EXPECT_EQ(Unpack<uint32_t>(File.Bytes, 24), 192000u);
  EXPECT_EQ(Unpack<uint32_t>(File.Bytes, 76), 5000u);
}

TEST_F(Recording, NeverOverwritesItsFirstFileOrOverrunsTheNextName) {
  LimitToSingleBlocks(3);
  const Signal Samples = IqBlocks(3);
  // With "000.wav" these names have 95 and 96 characters. The header's name field has 96 bytes and
  // needs a closing zero, so the longer name is left out of it, while the recording still goes on
  // to its third file.
  const std::string Fits(88, 'f'), TooLong(89, 't');
  for (const std::string& Name : {std::string("x001.wav"), Fits + "000.wav", TooLong + "000.wav"}) {
    ASSERT_EQ(Host.Record(RecTypeIq, Name), 0);
    Host.Feed(Samples);
    EXPECT_EQ(Host.Finish(), (Report{RecorderFileLimit, 0, 3}));
  }
  // Numbering goes on from the first file's own number; a second file numbered 001 would write
  // over the first.
  EXPECT_EQ(Wav("x001.wav").Next(), "x002.wav");
  EXPECT_TRUE(SameBytes(Wav("x001.wav").Data() + Wav("x002.wav").Data() + Wav("x003.wav").Data(),
                        IqBytes(Samples)));
  EXPECT_EQ(Wav(Fits + "000.wav").Next(), Fits + "001.wav");
  EXPECT_EQ(Wav(TooLong + "000.wav").Bytes.substr(112, 100), std::string(96, '\0') + "noxa");
}

TEST_F(Recording, RefusalsAndWildLimitsHarmNothing) {
  fs::create_directory("a folder");
  // "00.wav" has six characters, one fewer than a number and extension such as "000.wav", so a
  // file number would run into the folder's part of the path.
  EXPECT_EQ(Host.Record(RecTypeIq, "a folder/00.wav"), -1);
  EXPECT_EQ(Host.Record(RecTypeIq, "a folder\\00.wav"), -1);
  EXPECT_EQ(Host.Record(RecTypeIq, "nowhere/x000.wav"), -2);
  WriteFile("x000.wav", "precious");
  EXPECT_EQ(Host.Send(DspCmdStartRecording, '\2', std::string(67, 0), u"x000.wav").Result, 0);
  EXPECT_EQ(Host.State(), PlayRecIdle);

  Host.Send(DspCmdSetRecHeader, RecHeaderRecord{});
  Host.Send(DspCmdCloseChannel, 0);
  EXPECT_EQ(Host.Limit(4, 512), -1);
  EXPECT_EQ(Host.Record(RecTypeIq, "x000.wav"), -1);
  EXPECT_EQ(ReadFile("x000.wav"), "precious");
  EXPECT_TRUE(fs::is_empty("a folder"));

  // A minute at this rate would be 9 GB a half.
  Host.Reopen(24'576'000);
  // Such extreme settings have to be brought down to a buffer that can be had. Two blocks do not
  // fill a hand-off of it, so both are left out and none is written.
  Host.Send(DspCmdSetIqWriterBufferMs, uint16_t{65535});
  EXPECT_EQ(Host.Limit(~0u, ~0u), 0);
  EXPECT_EQ(Host.Record(RecTypeIq, "x000.wav"), 0);
  Host.Feed(IqBlocks(2));
  EXPECT_EQ(Host.Finish(), (Report{0, 2, 0}));
}

TEST_F(Recording, AudioIsMonoOrStereoByModeAndFollowsTheFileLimitAtOnce) {
  for (const auto& [Mode, Channels] : {std::pair(DemodModeAm, 1), std::pair(DemodModeWbfm, 2)}) {
    Host.Tune(0, 6000, Mode);
    Host.Limit(4, 0);
    ASSERT_EQ(Host.Record(RecTypeAudio, "x000.wav"), 0);
    // Unlike IQ, an audio recording takes up a new file limit while it runs: two files of one
    // block hold 128 ms, and the third block ends it.
    Host.Limit(2, 0);
    Host.Feed(IqBlocks(2));
    EXPECT_EQ(Host.TimeMs(), 128u);
    Host.Feed(IqBlocks(1));
    EXPECT_EQ(Host.State(), PlayRecIdle);
    EXPECT_EQ(Host.Finish(), (Report{0, 0, 0}));

    const Wav First("x000.wav"), Last("x001.wav");
    // Bytes 22 to 35 are the channels, rate, bytes per second, frame size and bits per sample; in
    // mono, 48000 * 2 = 96000 bytes per second.
    EXPECT_EQ(First.Bytes.substr(22, 14), Pack(uint16_t(Channels), 48000, 96000 * Channels,
                                               uint16_t(2 * Channels), uint16_t{16}));
    EXPECT_EQ(First.Bytes[269], 2);
    EXPECT_EQ(First.Next() + "," + Last.Next(), "x001.wav,");
    EXPECT_TRUE(Last.Holds(6144 * Channels));
    EXPECT_FALSE(fs::exists("x002.wav"));
  }
}

TEST(TwoStreamRecording, IqGoesToTwoChainsAndAudioToOneFile) {
  Studio Host(ProductIdGanto);
  Host.StartReceiving(192000, {12288, 12288});
  const Signal A = IqBlocks(3, 1), B = IqBlocks(3, 2);
  const auto Feed = [&] {
    // A callback carries one block of A and then one of B, matching the two lengths given to
    // StartReceiving.
    for (size_t At = 0; At < A.size(); At += InputBlockSamples) {
      Signal Callback(&A[At], &A[At] + InputBlockSamples);
      Callback.insert(Callback.end(), &B[At], &B[At] + InputBlockSamples);
      Host.Push(Callback);
    }
  };
  ASSERT_EQ(Host.Record(RecTypeAudio, "a000.wav"), 0);
  Feed();
  Host.Finish();
  EXPECT_TRUE(Wav("a000.wav").Holds(3 * 6144));

  Host.Send(DspCmdSetRecHeader, RecHeaderRecord{});
  Host.Limit(0, 0);
  ASSERT_EQ(Host.Record(RecTypeIq, "x000.wav"), 0);
  Feed();
  // Blocks are counted per stream, and three make a full hand-off, so none is left out.
  EXPECT_EQ(Host.Finish(), (Report{0, 0, 3}));
  for (const auto& [First, Samples] : {std::pair("xchan0_000.wav", A), {"xchan1_000.wav", B}}) {
    std::string Data;
    for (std::string Name = First; !Name.empty(); Name = Wav(Name).Next()) Data += Wav(Name).Data();
    EXPECT_TRUE(SameBytes(Data, IqBytes(Samples))) << First;
  }

  // The directory stands where the second stream's first file would go, so the recording is
  // refused although the first stream's name is free.
  fs::create_directory("ychan1_000.wav");
  EXPECT_EQ(Host.Record(RecTypeIq, "y000.wav"), -4);
  EXPECT_EQ(Host.Record(RecTypeIq, "caf\xE9 000.wav"), 0);
  // The single byte E9 has become U+00E9, and the stream's chan0_ goes in ahead of the number.
  EXPECT_EQ(Host.CurrentName(), u"caf\u00E9 chan0_000.wav");
}

}  // namespace
}  // namespace noxa::test
