/*
 * Plays, seeks and cuts WAV files through a Studio host, and checks the audio, the positions, the
 * replies and the bytes left on disk. Tests make their files in the working directory, send
 * commands, and open a receiver when blocks are to flow; without one the playback time stands
 * still, which lets the seek test name exact times. An IQ block lasts 64 ms at 192 kHz and 32 ms
 * at 384 kHz, and a mono audio block of 64 ms takes 6144 bytes.
 */
#include <thread>

#include "tests/audio/studio.h"

namespace noxa::test {
namespace {

namespace fs = std::filesystem;

class Playback : public testing::Test {
 protected:
  Playback() { Host.StartPump(); }

  size_t BlocksHeard(std::string_view Name) { return Host.Hear(Name).size() / AudioBlockFrames; }

  Studio Host;
};

TEST_F(Playback, ChainIsHeardThroughTheReceiverAtEachFilesRate) {
  fs::create_directory("rec");
  WriteFile("rec/a.wav", HeaderOf({.Next = "empty.wav"}) +
                             IqBytes(Tone(5 * InputBlockSamples, 21000, 192000, 0.1)));
  MakeFile("rec/empty.wav", 100, {.Next = "b.wav"});
  WriteFile("rec/b.wav",
            HeaderOf({.Rate = 384000}) + IqBytes(Tone(10 * InputBlockSamples, 21700, 384000, 0.1)));
  Host.OpenRx();
  const std::string Tuning = Host.Tune(20000, 3000, DemodModeUsb);

  const std::vector<float> Audio = Host.Hear("rec/a.wav");
  // Five blocks of 64 ms and ten of 32 ms last 320 ms each, which makes ten audio blocks. The 100
  // bytes of empty.wav are no whole block and add nothing, but the chain goes on past them.
  ASSERT_EQ(Audio.size(), 10 * AudioBlockFrames);
  // Tuned to 20000 Hz, the tones are heard at 21000 - 20000 = 1000 Hz and 21700 - 20000 = 1700 Hz.
  // Each is measured in its file's last audio block, well after the signal has changed.
  EXPECT_GT(SinadDb(std::span(Audio).subspan(4 * AudioBlockFrames, AudioBlockFrames), 1000), 30);
  EXPECT_GT(SinadDb(std::span(Audio).last(AudioBlockFrames), 1700), 30);
  EXPECT_EQ(Host.ChannelRate(), 384000);
  EXPECT_EQ(Host.CurrentName(), u"b.wav");
  EXPECT_EQ(Wav("rec/a.wav").Tuning(), Tuning);
  EXPECT_EQ(Wav("rec/b.wav").Tuning(), Tuning);
}

TEST_F(Playback, ChainEndsWhereItCannotBeTrusted) {
  fs::create_directories("rec/sub");
  const std::string Unterminated(96, 'n');
  // These files exist, so a chain that stops short of them does so because of the name and not for
  // want of a file.
  for (const char* Name : {"up.wav", "rec/next.wav", "rec/sub/down.wav"}) {
    MakeFile(Name, IqBlockBytes);
  }
  MakeFile("rec/" + Unterminated, IqBlockBytes);
  // The name field has 96 bytes, which Unterminated fills without a closing zero, and the header
  // goes on with "noxa". A reader that ran past the field would find this file.
  MakeFile("rec/" + Unterminated + "noxa", IqBlockBytes);
  MakeFile("rec/foreign.wav", IqBlockBytes, {.Valid = 0});
  MakeFile("rec/slow.wav", IqBlockBytes, {.Rate = 1000});
  MakeFile("rec/loop1.wav", 0, {.Next = "loop2.wav"});
  MakeFile("rec/loop2.wav", 0, {.Next = "loop1.wav"});
  const struct {
    std::string Next;
    size_t Blocks = 1;
    int Check = FileCheckOwn;
  } Cases[] = {{"next.wav", 2},
               {"../up.wav"},
               {"sub/down.wav"},
               {"sub\\down.wav"},
               {"Z:next.wav"},
               {".."},
               {Unterminated},
               {"slow.wav"},
               {"loop1.wav"},
               {"missing.wav", 1, FileCheckUnreadable},
               {"foreign.wav", 1, FileCheckForeign}};
  Host.OpenRx();
  for (const auto& Case : Cases) {
    MakeFile("rec/first.wav", IqBlockBytes, {.Next = Case.Next});
    EXPECT_EQ(BlocksHeard("rec/first.wav"), Case.Blocks) << Case.Next;
    EXPECT_EQ(Host.Status().File.Check, Case.Check) << Case.Next;
  }
}

TEST_F(Playback, EndsAtAShortRead) {
  MakeFile("a.wav", 4 * IqBlockBytes);
  Host.Record(RecTypeAudio, "heard000.wav");
  ASSERT_EQ(Host.Play("a.wav"), 0);
  // Play comes first, so that playback starts on a file of four blocks and then finds only two and
  // 10 bytes. The receiver opens last, so that no block is read before the file has shrunk.
  fs::resize_file("a.wav", HeaderBytes + 2 * IqBlockBytes + 10);
  Host.OpenRx();
  ASSERT_TRUE(Host.PlaybackEnds());
  Host.Finish();
  EXPECT_TRUE(Wav("heard000.wav").Holds(2 * 6144));
}

TEST_F(Playback, SeeksPausesResumesAndStops) {
  MakeFile("a.wav", 15 * IqBlockBytes);
  const auto Expect = [&](uint32_t Code, uint32_t Record, PlayRecState State, uint32_t Ms) {
    EXPECT_EQ(Host.Send(Code, Record).Result, 0);
    EXPECT_EQ(Host.State(), State) << Code;
    EXPECT_EQ(Host.TimeMs(), Ms) << Code;
  };
  EXPECT_EQ(Host.Send(DspCmdResumePlayback).Result, -1);
  Host.Info("a.wav");
  Expect(DspCmdSetPlaybackPosition, 500, PlayRecIdle, 0);
  ASSERT_EQ(Host.Play("a.wav"), 0);
  EXPECT_EQ(Host.Send(DspCmdGetWavFileInfo, u"a.wav").Bytes, "");
  // The file lasts 15 * 64 = 960 ms. A position at its very end lands on block 7, at 448 ms; 959 /
  // 64 is 14.98, which is cut to block 14, at 896 ms.
  Expect(DspCmdSetPlaybackPosition, 960, PlayRecPlaying, 448);
  Expect(DspCmdSetPlaybackPosition, 959, PlayRecPlaying, 896);
  Expect(DspCmdPausePlayback, 0, PlayRecPaused, 896);
  // A failed Play must leave the paused playback as it was, which the next seek shows.
  EXPECT_EQ(Host.Play("missing.wav"), -1);
  Expect(DspCmdSetPlaybackPosition, 64, PlayRecPaused, 64);

  Host.Record(RecTypeAudio, "heard000.wav");
  // The position is accepted but has no effect: once the recording stops, playback is still paused
  // at 64, not at 640. The first stop ends the recording, and it takes a second one to end the
  // playback.
  Expect(DspCmdSetPlaybackPosition, 640, PlayRecRecording, 0);
  Expect(DspCmdStopRecording, 0, PlayRecPaused, 64);
  Expect(DspCmdResumePlayback, 0, PlayRecPlaying, 64);
  Expect(DspCmdStopRecording, 0, PlayRecIdle, 0);
  Expect(DspCmdResumePlayback, 0, PlayRecPlaying, 0);
}

TEST_F(Playback, TuningGoesBackIntoOwnIqFilesOnly) {
  MakeFile("other.wav", IqBlockBytes, {.Rate = 768000});
  const std::pair<Format, bool> Cases[] = {{{}, true},
                                           {{.Flags = 1}, false},
                                           {{.Valid = 0}, false},
                                           {{.BlockAlign = 4, .Valid = 0}, false},
                                           {StereoAudio, false}};
  Host.Send(DspCmdStop);
  Host.OpenRx();
  const std::string Tuning = Host.Tune(-700, 400, DemodModeCw);
  for (const auto& [Kind, Stored] : Cases) {
    for (const uint32_t Ending : {DspCmdPausePlayback, DspCmdStopRecording}) {
      std::string Bytes = MakeFile("a.wav", IqBlockBytes, Kind);
      Host.Info("other.wav");
      ASSERT_EQ(Host.Play("a.wav"), 0);
      Host.Send(DspCmdSetRecHeader, RecHeaderRecord{});
      Host.Send(Ending);
      // The tuning takes the ten bytes from 220 on; the rest of the file has to stay as it was.
      if (Stored) Bytes.replace(220, 10, Tuning);
      EXPECT_TRUE(SameBytes(ReadFile("a.wav"), Bytes));
      Host.Finish();
    }
  }
}

TEST_F(Playback, RefusesWhatCannotBePlayed) {
  const Format Cases[] = {{.Rate = 0},         {.Rate = 250000},       {.BlockAlign = 0},
                          {.BlockAlign = 293}, {.BlockAlign = 0x8000}, {.Flags = 4},
                          {44100, 2, 4, 2}};
  for (const Format& Case : Cases) {
    MakeFile("a.wav", IqBlockBytes, Case);
    Host.Info("a.wav");
    EXPECT_EQ(Host.Play("a.wav"), -1) << &Case - Cases;
    EXPECT_EQ(Host.Cut("a.wav", "cut.wav", 0, 0), -1) << &Case - Cases;
  }
  MakeFile("a.wav", IqBlockBytes);
  Host.Send(DspCmdCloseChannel, 0);
  EXPECT_EQ(Host.Play("a.wav"), -1);
  EXPECT_EQ(Host.Send(DspCmdSetPlaybackPosition, 0).Result, -1);
  EXPECT_EQ(Host.State(), PlayRecIdle);
  EXPECT_FALSE(fs::exists("cut.wav"));
}

TEST_F(Playback, ChannelAndReceiverAreOpenedForTheFileLastRead) {
  // Info comes before the channel is opened, since the header read last sets the rate. The
  // recording serves as a probe: its header holds the mode in use at byte 228, which is AM after
  // an audio file although USB was asked for.
  const auto OpenFor = [&](const Format& Kind) {
    MakeFile("a.wav", 0, Kind);
    Host.Info("a.wav");
    Host.Send(DspCmdCloseChannel, 0);
    Host.Send(DspCmdOpenChannel, OpenChannelRecord{0, 1});
    Host.OpenRx();
    Host.Tune(0, 3000, DemodModeUsb);
    Host.Record(RecTypeAudio, "heard000.wav");
    Host.Finish();
    return std::pair(Host.ChannelRate(), int{Unpack<uint16_t>(Wav("heard000.wav").Bytes, 228)});
  };
  EXPECT_EQ(OpenFor({.Rate = 1536000}), std::pair(1536000.0f, int{DemodModeUsb}));
  EXPECT_EQ(OpenFor(StereoAudio), std::pair(192000.0f, int{DemodModeAm}));
  EXPECT_EQ(OpenFor({.Rate = 0}).first, 192000);

  Host.Send(DspCmdCloseRx, Rx0);
  MakeFile("a.wav", IqBlockBytes, {.Rate = 768000});
  Host.Play("a.wav");
  EXPECT_EQ(Host.ChannelRate(), 768000);
}

TEST_F(Playback, PlayedFileIsNeverRecordedOrCutOver) {
  // Flags = 1 keeps playback from storing the tuning, so the file can be compared whole.
  const std::string Bytes = MakeFile("x001.wav", 3 * IqBlockBytes, {.Flags = 1});
  MakeFile("other.wav", IqBlockBytes);
  ASSERT_EQ(Host.Play("x001.wav"), 0);
  for (const uint32_t Code : {DspCmdPausePlayback, DspCmdResumePlayback}) {
    Host.Send(Code);
    // This is the played file under another spelling, so comparing the names as given would not be
    // enough.
    EXPECT_EQ(Host.Record(RecTypeAudio, "./x001.wav"), -2);
    EXPECT_EQ(Host.Cut("other.wav", "./x001.wav", 0, 0), -1);
  }
  // A size limit of 0 gives files of one block, so x000.wav soon has to go on to x001.wav. As that
  // is being played, the recording must end instead.
  Host.Limit(0, 0);
  ASSERT_EQ(Host.Record(RecTypeAudio, "x000.wav"), 0);
  Host.OpenRx();
  ASSERT_TRUE(Host.BecomesIdle());
  EXPECT_TRUE(SameBytes(ReadFile("x001.wav"), Bytes));
}

TEST_F(Playback, RecordingThatMayNotMoveOnToThePlayedFileEndsAtItsOwnEnd) {
  MakeFile("x001.wav", 3 * IqBlockBytes);
  Host.Limit(0, 0);
  ASSERT_EQ(Host.Play("x001.wav"), 0);
  ASSERT_EQ(Host.Record(RecTypeAudio, "x000.wav"), 0);
  Host.OpenRx();
  ASSERT_TRUE(Host.BecomesIdle());
  const Wav Recorded("x000.wav");
  EXPECT_TRUE(Recorded.Holds(6144));
  EXPECT_EQ(Recorded.Next(), "");

  // As its own playback left it, with the tuning of then.
  const std::string Played = ReadFile("x001.wav");
  // If x000.wav named x001.wav as its next, playback would go on into it and store this new tuning
  // there.
  Host.Tune(300, 2000, DemodModeUsb);
  ASSERT_EQ(Host.Play("x000.wav"), 0);
  ASSERT_TRUE(Host.PlaybackEnds());
  EXPECT_EQ(Host.CurrentName(), u"x000.wav");
  EXPECT_TRUE(SameBytes(ReadFile("x001.wav"), Played));
}

TEST_F(Playback, UnpacedItStarvesNoCommandAndStopEndsIt) {
  MakeFile("endless.wav", 2 * IqBlockBytes, {.Next = "endless.wav"});
  Host.OpenRx();
  Host.Limit(0, 512);
  // While a recording runs, TimeMs tells its time, so the loop below counts blocks gone by and not
  // a place in the two-block file.
  Host.Record(RecTypeAudio, "heard000.wav");
  Host.Play("endless.wav");
  ASSERT_TRUE(Eventually([&] { return Host.TimeMs() > 0; }));

  // A starved command would watch thousands of blocks go by. The median discounts the times when
  // this thread itself was not running.
  std::vector<uint32_t> BlocksWaited;
  for (int Frequency = 0; Frequency < 21; ++Frequency) {
    const uint32_t Before = Host.TimeMs();
    Host.Send(DspCmdSetTuningFrequency, Rx0, Frequency);
    Host.Send(DspCmdResumePlayback);
    BlocksWaited.push_back((Host.TimeMs() - Before) / 64);
  }
  std::ranges::sort(BlocksWaited);
  EXPECT_LT(BlocksWaited[10], 20u);

  Host.Send(DspCmdStop);
  const uint32_t AtStop = Host.TimeMs();
  // An open receiver would draw blocks if playback were still going, and without pacing 50 ms is
  // ample to show it.
  Host.OpenRx();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(Host.TimeMs(), AtStop);
}

TEST_F(Playback, CutHoldsExactlyItsBlocksUnderTheSourcesHeader) {
  // Times go to the nearest block start, halves upwards, and the blocks at both ends are included.
  // At 64 ms a block, 95 / 64 = 1.48 gives block 1 and 224 / 64 = 3.5 gives block 4, so four
  // blocks. At 32 ms, 48 / 32 = 1.5 gives block 2 twice, so one. An end past the file becomes its
  // last whole block, 5, and the 7 stray bytes are left out.
  const struct {
    Format Kind;
    size_t BlockBytes;
    uint32_t FromMs, ToMs;
    size_t First, Count;
  } Cases[] = {{{.Next = "next.wav"}, IqBlockBytes, 95, 224, 1, 4},
               {{.Rate = 384000}, IqBlockBytes, 48, 48, 2, 1},
               {StereoAudio, StereoBlockBytes, 200, ~0u, 3, 3}};
  for (const auto& Case : Cases) {
    const std::string Source = MakeFile("source.wav", 6 * Case.BlockBytes + 7, Case.Kind);
    ASSERT_EQ(Host.Cut("source.wav", "cut.wav", Case.FromMs, Case.ToMs), 0);

    const auto DataBytes = uint32_t(Case.Count * Case.BlockBytes);
    std::string Expected = Source.substr(0, HeaderBytes);
    Expected.replace(4, 4, Pack(DataBytes + 308)).replace(312, 4, Pack(DataBytes));
    // The cut gets times of its own, and its next name is blanked, so that playing it does not run
    // on into the source's successor.
    Expected.replace(44, 32, Pack(CutStart, CutStop)).replace(112, 96, 96, '\0');
    EXPECT_EQ(Pack(Host.Status().File.Auxi), Expected.substr(44, 164));
    Expected += Source.substr(HeaderBytes + Case.First * Case.BlockBytes, DataBytes);
    EXPECT_TRUE(SameBytes(ReadFile("cut.wav"), Expected));
  }
}

TEST_F(Playback, RefusedCutTouchesNothing) {
  const std::string Source = MakeFile("source.wav", 3 * IqBlockBytes);
  MakeFile("foreign.wav", IqBlockBytes, {.Valid = 0});
  // The hard link is a second name for the source, so a cut to it would write over what it reads.
  fs::create_hard_link("source.wav", "link.wav");
  WriteFile("cut.wav", "precious");

  EXPECT_EQ(Host.Cut("foreign.wav", "cut.wav", 0, 0), -1);
  EXPECT_EQ(Host.Cut("missing.wav", "cut.wav", 0, 0), -1);
  EXPECT_EQ(Host.Cut("source.wav", "link.wav", 0, 0), -1);
  EXPECT_EQ(Host.Cut("source.wav", "nowhere/cut.wav", 0, 0), -1);
  // 65 and 64 both round to block 1 but come in the wrong order. 160 / 64 = 2.5 rounds to block 3,
  // past the last block, which is 2.
  EXPECT_EQ(Host.Cut("source.wav", "cut.wav", 65, 64), -1);
  EXPECT_EQ(Host.Cut("source.wav", "cut.wav", 160, 1000), -1);
  // Here lengths reach beyond the command's end: first that of the source's name, then, after a
  // proper source name of 22 bytes, the one that follows it.
  EXPECT_EQ(Host.Send(DspCmdCutWavFile, ~0u).Result, -1);
  EXPECT_EQ(Host.Send(DspCmdCutWavFile, 22, u"source.wav", 0x7FFFFFFF).Result, -1);
  Host.Record(RecTypeIq, "x000.wav");
  EXPECT_EQ(Host.Cut("source.wav", "cut.wav", 0, 0), -1);
  EXPECT_EQ(ReadFile("cut.wav"), "precious");
  EXPECT_TRUE(SameBytes(ReadFile("source.wav"), Source));
}

}  // namespace
}  // namespace noxa::test
