#include <gtest/gtest.h>

#include "dsplib/audio/audio_stream.h"
#include "standins/audio_server/audio_server_log.h"
#include "tests/support/dsp_host.h"
#include "tests/support/signals.h"

namespace noxa::test {
namespace {

class Streaming : public testing::Test {
 protected:
  Streaming() {
    // The log belongs to the server's library, not to the fixture, so what an earlier test left is
    // cleared. KeepPcm has to be set after that, or the reset would undo it.
    Server = {};
    Server.KeepPcm = true;
  }

  static AudioServerLog& FindServer() {
    decltype(&GetAudioServerLog) GetLog = nullptr;
    platform::SharedLibrary(BinFolder() / "libnoxa_audio.dll").Bind(GetLog, "GetAudioServerLog");
    return *GetLog();
  }

  /// Starts again with this file, and gives what the console showed.
  std::string Configure(const char* Text) {
    // The number in the file name is the last field of the start record below. Without a text no
    // file is written.
    if (Text) WriteFile("AudioStreamConf-7.txt", Text);
    testing::internal::CaptureStdout();
    Host.Send(DspCmdStart, StartRecord{0, 0, 0, 1, 7});
    return testing::internal::GetCapturedStdout();
  }

  AudioServerLog& Server = FindServer();
  DspHost Host;
};

TEST_F(Streaming, WithoutAFileTakesTheDefaults) {
  Host.Init();
  EXPECT_EQ(Configure(nullptr),
            "Errore apertura AudioStreamConf.txt\n"
            "Caricamento configurazione di default:StreamingAudioCodecType: CODEC_OPUS\n"
            "StreamingAudioSampleRate: 8000\n"
            "Caricamento configurazione da file AudioStreamConf.txt:StreamingAudioCodecType: OPUS\n"
            "StreamingAudioSampleRate: 8000\nOpus bitrate: 40000\nOpus framesize: 2.500000\n"
            "Opus vbr: 1\nOpus cvbr: 1\nOpus bandwidth: 1105\nOpus signal: -1000\n"
            "Opus application: 2051\nOpus complexity: -1000\nOpus oggdelay: 100\n");
  EXPECT_EQ(Pack(Server.ServerArg, Server.StreamRate, Server.StreamChannels, Server.BitsPerSample,
                 Server.Codec),
            Pack(1412, 8000, 1, 16, 1));
}

TEST_F(Streaming, EachStartReconfiguresTheOneServer) {
  const struct {
    const char* Text;
    int Rate;
    OpusSettings Opus;
  } Cases[] = {{"x OPUS 16000 24000 20.0 0 1 OPUS_BANDWIDTH_WIDEBAND OPUS_SIGNAL_VOICE\r\n"
                "OPUS_APPLICATION_AUDIO\t7th +250",
                16000,
                {24000, 20, 0, 1, 1103, 3001, 2049, 7, 250}},
               {"x pcm 24000 32000 5 1 0 opus_bandwidth_wideband OPUS_SIGNAL_MUSIC other 11 9",
                24000,
                {32000, 5, 1, 0, 1105, 3002, 2051, -1000, 9}},
               {"x OPUS 12000 64000", 12000, {64000, 5, 1, 0, 1105, -1000, 2051, -1000, 9}}};
  Host.Init();
  for (const auto& Case : Cases) {
    // No stop comes between the starts, and each still applies its file. Words may be split by any
    // white space, and "7th" reads as 7. Names must match in case: "pcm" is taken as Opus, and the
    // lower-case bandwidth gives the default 1105. In the last case the missing numbers keep their
    // earlier values, such as 5 and 9, but the missing signal returns to -1000.
    Configure(Case.Text);
    EXPECT_EQ(Server.StreamRate, Case.Rate);
    EXPECT_EQ(Pack(Server.Opus.value()), Pack(Case.Opus)) << Case.Text;
  }
  EXPECT_EQ(Configure("x PCM 48000"),
            "Caricamento configurazione da file AudioStreamConf.txt:StreamingAudioCodecType: PCM\n"
            "StreamingAudioSampleRate: 48000\n");
  EXPECT_EQ(Server.Codec, 0);
  EXPECT_FALSE(Server.Opus);
  EXPECT_EQ(Server.Creations, 1);
}

TEST_F(Streaming, AFailedConfigurationSendsNothing) {
  Host.StartReceiving();
  // Dividing 48000 evenly is not enough for a rate to be accepted: 9600 does so and is refused.
  for (const char* Text : {"x PCM 44100", "x PCM 9600", "x PCM 96000", "x PCM 0", "x PCM -8000"}) {
    EXPECT_TRUE(Configure(Text).ends_with("\nError during init!!!\n")) << Text;
  }
  // Now the rate is valid and the server itself reports the failure, with the same outcome.
  Server.CheckResult = 1;
  EXPECT_TRUE(Configure("x PCM 48000").ends_with("\nError during init!!!\n"));
  Host.Feed(Signal(3 * InputBlockSamples));
  EXPECT_TRUE(Server.Pcm.empty());
}

TEST_F(Streaming, SendsEachCompletedBlockAtItsRate) {
  Host.StartReceiving();
  for (const int Rate : {48000, 16000, 8000}) {
    Host.Reopen(192000);
    Host.Send(DspCmdSetDemodMode, Rx0, DemodModeUsb);
    Host.Feed(Signal(InputBlockSamples));
    Configure(("x PCM " + std::to_string(Rate)).c_str());
    Server.Pcm.clear();
    Host.Feed(Tone(4 * InputBlockSamples, 1000, 192000, 0.25));

    // The block from before the configuration is dropped, and the newest is still to come.
    const size_t Block = Rate * 64 / 1000;
    ASSERT_EQ(Server.Pcm.size(), 3 * Block);
    // The first block is left out because the tone sets in there. A block lasts 64 ms, for example
    // 512 samples at 8000 Hz.
    const std::vector<float> Heard(Server.Pcm.end() - 2 * Block, Server.Pcm.end());
    EXPECT_NEAR(ToneAmplitude(Heard, 1000, Rate) / 32768, 0.25 * std::sqrt(2), 0.002) << Rate;
    EXPECT_GT(SinadDb(Heard, 1000, Rate), 80) << Rate;
  }
}

TEST_F(Streaming, TheDecimatorRemovesAliasesAndItsOvershootSaturates) {
  WriteFile("AudioStreamConf-0.txt", "x PCM 8000");
  const auto Stream = std::make_unique<AudioStream>();
  Stream->LoadAudioServer();
  Stream->ConfigureAudioStreaming(0);

  std::array<AudioFrame, AudioBlockFrames> Frames;
  Frames.fill({INT32_MAX, 0});
  Stream->Send(Frames);
  // The first 22 samples cover the rise of the filter. After it the overshoot must stop at 32767;
  // if it wrapped around, negative values would fail the minimum.
  const auto AfterTheEdge = std::span(Server.Pcm).subspan(22);
  EXPECT_GT(std::ranges::min(AfterTheEdge), 25000);
  EXPECT_EQ(std::ranges::max(AfterTheEdge), 32767);

  // At 8000 Hz a tone of 5000 Hz lies above the 4000 Hz limit and would fold down to 3000 Hz. Its
  // amplitude of 2e9 still fits an int32_t.
  std::ranges::transform(Tone(Frames.size(), 5000, 48000, 2e9), Frames.begin(), [](Complex Value) {
    return AudioFrame{int32_t(Value.real()), 0};
  });
  Stream->Send(Frames);
  // Of the 512 new samples the first 112 are skipped, where the filter still settles from the
  // constant level before.
  EXPECT_LT(std::ranges::max(std::span(Server.Pcm).last(400)), 10);
}

}  // namespace
}  // namespace noxa::test
