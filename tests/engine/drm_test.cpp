/*
 * Tests the DRM receiver with a scripted decoder in place of a real one. Script registers itself,
 * records each call and answers with the result, frames or error that a test has set; DrmHost puts
 * it behind the library and switches Rx0 to DRM. Most tests feed blocks, then compare the audio,
 * the recorded calls or the info reply with what the script delivered. Two build DrmInfo directly
 * from a result, and the last one runs the decoder without a script.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <set>

#include "build_settings.h"
#include "dsplib/engine/drm_decoder.h"
#include "standins/drm/drm_script.h"
#include "tests/engine/fm_host.h"

namespace noxa::test {
namespace {

using Texts = std::vector<std::string>;

/// The Nth pair that the scripted decoder ever delivers.
DrmAudioPair NthPair(size_t N) { return {int16_t(N % 30000 + 1), int16_t(-1 - int(N % 20000))}; }

/// Plays the decoder while it exists. Calls are counted from 0.
struct Script final : DrmScript {
  Script() { SetDrmScript(this); }
  ~Script() { SetDrmScript(nullptr); }

  void OnInit(uint32_t Value) override { Life += Value == DrmInitValue ? "init " : "bad init "; }
  void OnDone() override { Life += "done "; }

  int32_t OnProcess(const DrmCall& Call) override {
    // The number is taken before the call is recorded, so the first call is 0 and FramesAt and
    // ErrorAt count from there.
    const size_t Number = Controls.size();
    Controls.push_back(Call.Control);
    Input.assign(Call.In.begin(), Call.In.end());
    Call.Result = Result;
    if (FramesAt.contains(Number)) {
      // Delivered runs on over all calls, so the second frame starts with pair number
      // DrmFramePairs and a lost or repeated pair shows.
      for (DrmAudioPair& Pair : Call.Out) Pair = NthPair(Delivered++);
      Call.OutCount = 1;  // any count but 0 means a whole frame
    }
    // The result and any frame have been handed over by now, so a failing call can still deliver
    // both.
    return Number == ErrorAt ? -1 : 0;
  }

  DrmResultRecord Result{};
  std::set<size_t> FramesAt;
  // No call reaches this number, so without a setting there is no error.
  size_t ErrorAt = std::numeric_limits<size_t>::max();

  std::string Life;
  std::vector<DrmControlRecord> Controls;
  std::vector<int16_t> Input;
  size_t Delivered = 0;
};

/// The scripted decoder behind the library, with Rx0 in DRM.
struct DrmHost {
  DrmHost() {
    Host.StartReceiving();
    Host.Send(DspCmdSetDemodMode, Rx0, int32_t{DemodModeDrm});
  }

  void Step() { Host.Feed(Signal(InputBlockSamples)); }
  std::string Info(RxTarget Target = Rx0) { return Host.Send(DspCmdGetDrmInfo, Target).Bytes; }

  // Declared before Host, the script exists when the library starts its decoder and is still there
  // when Host is destroyed.
  Script Decoder;
  DspHost Host;
};

std::string CountedTexts(const Texts& All) {
  std::string Bytes;
  for (const std::string& Text : All) Bytes += CountedText({Text.begin(), Text.end()});
  return Bytes;
}

std::string WaitingReply() {
  // The layout is that of a full reply: 4 bytes, nine counted texts, 8 bytes, four counted texts.
  // Three texts are filled here, and the zeros stand for the six empty ones, the 8 bytes and the
  // four empty descriptions.
  return Pack(0, CountedTexts({"Waiting Sync...", "Mode: --", "Band: --.- kHz"}),
              std::string(6 * 4 + 8 + 4 * 4, '\0'));
}

template <size_t Size>
std::array<char, Size> Field(std::string_view Text) {
  // The array starts as zeros, so a shorter text ends with a zero. One that fills all of Size has
  // no terminator.
  std::array<char, Size> Characters{};
  Text.copy(Characters.data(), Size);
  return Characters;
}

DrmService Service(int32_t Flags, std::string_view Label, double BitRate) {
  DrmService Made{};
  Made.Flags = Flags;
  Made.Label = Field<256>(Label);
  Made.AudioBitRate = BitRate;
  // The three rates differ, so a description that used the wrong one would show another number:
  // 100 gives 0.30kbps as data.
  Made.MultimediaBitRate = 2 * BitRate;
  Made.DataBitRate = 3 * BitRate;
  return Made;
}

DrmResultRecord GoodResult() {
  DrmResultRecord Result{};
  Result.Valid = Result.AudioInfoValid = 1;
  // The reply shows these as 1, 0, 1, 1: any value but 0 counts as set, a negative one too.
  Result.SyncFlags = {5, 0, -1, 1};
  Result.RobustnessMode = Result.Interleaver = 1;
  Result.Occupancy = 10;
  Result.SdcQam = 4;
  Result.MscQam = 64;
  Result.Protection = 2;
  Result.Snr = 21.456;
  Result.TextMessage = Field<152>("News at nine");
  // The four cover the kinds of description: 7 is shown as audio, 0 as no service, 4 as multimedia
  // and 12 as data.
  Result.Services = {Service(7, "World", 20960), Service(0, "Gone", 1), Service(4, "Slides", 2000),
                     Service(12, "", 100)};
  Result.Services[0].Country = Field<256>("Italy");
  Result.Services[0].Language = Field<256>("English");
  Result.Services[0].ProgrammeType = Field<256>("News");
  Result.Formats[0] = {0, 1, 1, 0};
  return Result;
}

TEST(Drm, OnlyTheFirstReceiverOwnsTheDecoder) {
  DrmHost Drm;
  constexpr RxTarget Second = {0, 1};
  // Before the second receiver is opened, every count is 0 as well: 4 + 9 * 4 + 8 + 4 * 4 = 64
  // bytes.
  EXPECT_EQ(Drm.Info(Second), std::string(64, '\0'));
  Drm.Host.Send(DspCmdOpenRx, OpenRxRecord{Second, 0, 0, 0});
  Drm.Host.Send(DspCmdSetDemodMode, Second, int32_t{DemodModeDrm});
  Drm.Host.Send(DspCmdSetDrmService, Second, uint8_t{3});
  Drm.Decoder.Result = GoodResult();
  Drm.Step();
  ASSERT_EQ(Drm.Decoder.Controls.size(), 1u);
  // The second receiver asked for service 3, but the single recorded call still carries 1, so its
  // choice did not reach the decoder.
  EXPECT_EQ(Drm.Decoder.Controls[0].AudioService, 1);
  EXPECT_EQ(Drm.Info(Second), WaitingReply());

  Drm.Host.Reopen(192000);
  Drm.Host.Send(DspCmdStop);
  EXPECT_EQ(Drm.Decoder.Life, "init done init done ");
}

TEST(Drm, TheDecoderHearsTheTuningAtTwelveKilohertzAndNeverAWrappedSample) {
  DrmHost Drm;
  const auto Heard = [&](double Amplitude) {
    // Input keeps only the last call, so the third block is judged, after the filters have
    // settled.
    Drm.Host.Feed(Tone(3 * InputBlockSamples, 1000, 192000, Amplitude));
    return std::vector<float>(Drm.Decoder.Input.begin(), Drm.Decoder.Input.end());
  };
  const std::vector<float> Clean = Heard(0.25), Clipped = Heard(1.5);
  ASSERT_EQ(Clean.size(), AudioBlockFrames);
  const double Droop = std::pow(std::cos(std::numbers::pi * 13000 / 192000), 7);  // of decimation
  // The tuning lies at 12000 Hz in the decoder's input, so a tone 1000 Hz above it arrives at
  // 13000 Hz, with an amplitude of about 6980 after the droop.
  EXPECT_NEAR(ToneAmplitude(Clean, 13000), 0.25 * 32767 * Droop, 2);
  for (size_t N = 0; N < Clean.size(); ++N) {
    // The second tone is 1.5 / 0.25 = 6 times as strong. Rounding in Clean is multiplied by 6 as
    // well, hence the tolerance of 7, while a wrapped sample would be off by tens of thousands.
    ASSERT_NEAR(Clipped[N], std::clamp(6 * Clean[N], -32768.0f, 32767.0f), 7);
  }
}

TEST(Drm, FramesArePlayedWithoutGapsAndShownInTheAudioSpectrum) {
  DrmHost Drm;
  Drm.Decoder.FramesAt = {1, 7, 13};
  // Call 0 delivers no frame, so the first block is silent. Then 18 blocks of pairs follow, and
  // the resize below adds a silent one to make 20.
  Signal Expected(AudioBlockFrames);
  for (size_t N = 0; N < 18 * AudioBlockFrames; ++N) {
    Expected.push_back(Complex(NthPair(N).Left, NthPair(N).Right) / 32768.0f);
  }
  Expected.resize(20 * AudioBlockFrames);  // what is left does not fill a block
  EXPECT_TRUE(Drm.Host.Listen(Signal(20 * InputBlockSamples)) == Expected);

  double Mean = 0;
  for (const Complex Frame : std::span(Expected).last(16384)) Mean += Frame.real() / 16384.0;
  Drm.Host.Send(DspCmdSetSpectrumWindow, int32_t{WindowRectangular});
  // The mean of the last 16384 frames is their part at 0 Hz, which is read from value 8192, the
  // middle of the spectrum, at 8 bytes each.
  EXPECT_NEAR(Drm.Host.Send(DspCmdGetRxAudioSpectrum, Rx0).As<double>(8 * 8192),
              Db(1.5 * Mean) - 3.5, 0.001);
}

TEST(Drm, AnErrorOrANewModeRestartsTheDecoder) {
  DrmHost Drm;
  Drm.Decoder.FramesAt = {0};
  Drm.Decoder.ErrorAt = 2;
  Drm.Decoder.Result = GoodResult();
  const Signal Before = Drm.Host.Listen(Signal(3 * InputBlockSamples));
  // The failing call is the third, and its block is still played in full.
  EXPECT_EQ(Before.back().real() * 32768, NthPair(3 * AudioBlockFrames - 1).Left);
  EXPECT_EQ(Drm.Info(), WaitingReply());

  // The ring is played from its start again, whose first block has been silenced.
  const Signal After = Drm.Host.Listen(Signal(2 * InputBlockSamples));
  EXPECT_TRUE(Signal(After.begin(), After.begin() + AudioBlockFrames) == Signal(AudioBlockFrames));
  EXPECT_EQ(After.at(AudioBlockFrames).real() * 32768, NthPair(AudioBlockFrames).Left);
  EXPECT_NE(Drm.Info(), WaitingReply());

  Drm.Host.Send(DspCmdSetDemodMode, Rx0, int32_t{DemodModeDrm});
  EXPECT_EQ(Drm.Info(), WaitingReply());
  // Calls 0 to 4 are over and 5 is the next, so the frame comes with the second block of Anew.
  Drm.Decoder.FramesAt = {6};
  const Signal Anew = Drm.Host.Listen(Signal(2 * InputBlockSamples));
  EXPECT_EQ(Anew.at(AudioBlockFrames).real() * 32768, NthPair(DrmFramePairs).Left);

  std::vector<int> Resets;
  for (const auto& Control : Drm.Decoder.Controls) Resets.push_back(Control.ResetRequest);
  // A reset is requested on the first call, on call 3 after the error in call 2, and on call 5
  // after the mode was set again.
  EXPECT_EQ(Resets, (std::vector{1, 0, 0, 1, 0, 1, 0}));
}

TEST(Drm, TheHostReadsTheStatusAndChoosesAService) {
  DrmHost Drm;
  Drm.Decoder.Result = GoodResult();
  Drm.Step();
  // The explicit lengths are needed, because a literal alone would end at its first zero byte.
  const std::string Expected =
      std::string("\1\0\1\1", 4) +
      CountedTexts({"World", "Mode: B ", "Band: 10.0 kHz", "SNR: 21.46 dB", "Interl: 2.0 s",
                    "SDC:  4 QAM", "MSC: 64 QAM", "Protec: MIX", "News at nine"}) +
      std::string("\1\1\0\0\0\1\0\1", 8) +
      CountedTexts(
          {"Audio:  World -- Italy -- English -- News\nAAC -- SBR --  Parametric Stereo -- "
           "20.96kbps -- Text: 80bps -- MM: 41.92kbps",
           "no service", "Multimedia:  Slides -- 4.00kbps", "Data:  No Label -- 0.30kbps"});
  EXPECT_EQ(Drm.Info(), Expected);

  // This clears Valid as well, so the steps below must leave the info reply as it stands.
  Drm.Decoder.Result = {};
  const struct { uint8_t Chosen, Data; } Choices[] = {{2, 2}, {1, 2}, {4, 2}, {255, 2}, {0, 0}};
  for (const auto [Chosen, Data] : Choices) {
    Drm.Host.Send(DspCmdSetDrmService, Rx0, Chosen);
    Drm.Step();
    EXPECT_EQ(Drm.Decoder.Controls.back().AudioService, Chosen);
    EXPECT_EQ(Drm.Decoder.Controls.back().DataService, Data);
  }
  EXPECT_EQ(Drm.Info(), Expected) << "a result that is not valid changes nothing";
}

Texts StatusLines(const DrmResultRecord& Result) {
  DrmInfo Info;
  Info.BuildDrmInfo(Result);
  const std::string_view Lines[] = {Info.Label,   Info.Mode,       Info.Band,
                                    Info.Snr,     Info.Interl,     Info.Sdc,
                                    Info.MscMode, Info.Protection, Info.Text};
  // The views point into the local Info, so their text is copied into strings before it goes.
  return {std::begin(Lines), std::end(Lines)};
}

TEST(Drm, StatusValuesOutOfRangeAreDashesAndLongTextsAreCut) {
  DrmResultRecord Result{};
  Result.Valid = 1;
  Result.RobustnessMode = Result.MscQam = -1;
  Result.Occupancy = std::numeric_limits<double>::quiet_NaN();
  Result.Interleaver = 2;
  // One more than the largest value that is printed: 255 below still appears as a number.
  Result.SdcQam = 256;
  Result.Protection = 3;
  EXPECT_EQ(
      StatusLines(Result),
      (Texts{"Waiting Sync...", "Mode: --", "Band: --.- kHz", "SNR: --.-- dB", "Interl: -.- s",
             "SDC: -- QAM", "MSC: -- QAM", "Protec: ---", "<<no text message available>>"}));

  Result = GoodResult();
  // These fills leave no terminating zero. The label keeps its 256 characters, the message is cut
  // from 152 to 145, and "SNR: 999.90 dB" loses its last character at 13.
  Result.Services[0].Label.fill('L');
  Result.TextMessage.fill('T');
  Result.RobustnessMode = 3;
  Result.Occupancy = 0.1;
  Result.Snr = 999.9;
  Result.SdcQam = 255;
  Result.Interleaver = Result.Protection = 0;
  EXPECT_EQ(StatusLines(Result), (Texts{std::string(256, 'L'), "Mode: D ", "Band: 0.1 kHz",
                                        "SNR: 999.90 d", "Interl: 0.4 s", "SDC: 255 QA",
                                        "MSC: 64 QAM", "Protec: STD", std::string(145, 'T')}));
}

TEST(Drm, ServicesAreDescribedByTheirKindAndFormat) {
  const std::string Bare = "Audio:  No Label -- No Country -- No Language -- No Program Type\n";
  DrmService Full = Service(1, std::string(256, 'L'), 0);
  // A part and its separator share 256 characters: the label of 256 leaves no room for one, and
  // the country of 254 keeps only the first two characters of its separator.
  Full.Country = Field<256>(std::string(254, 'C'));
  Full.ProgrammeType.fill('P');
  const struct {
    DrmService Described;
    std::optional<DrmAudioFormat> Format;
    std::string Text;
  } Cases[] = {
      {Service(3, "", 8000), {}, Bare},
      {Service(5, "", 8000), {}, Bare + " -- MM: 16.00kbps"},
      {Service(1, "", 5), {{0, 0, 0, 0}}, Bare + "AAC -- no SBR --  Mono -- --kbps"},
      {Service(1, "", 1e6), {{0, 2, 2, 0}}, Bare + "AAC --  --  Stereo -- 1000.00kbps"},
      {Service(1, "", 1e300), {{1, 0, 2, 0}}, Bare + "CELP -- no SBR -- --kbps"},
      {Service(1, "", 10), {{2, 1, 2, 0}}, Bare + "HVXC -- SBR -- 0.01kbps"},
      {Service(1, "", 4800), {{-1, 1, 2, 0}}, Bare + "SBR -- 4.80kbps"},
      {Service(2, "Text alone", 80), {}, "Data:  No Label -- 0.30kbps"},  // as it was before
      {Full,
       {},
       "Audio:  " + std::string(256, 'L') + std::string(254, 'C') + " -No Language -- " +
           std::string(256, 'P') + "\n"}};
  for (const auto& Case : Cases) {
    DrmResultRecord Result = GoodResult();
    DrmInfo Info;
    // The first build fills all four descriptions, so the case with flag 2 can show that its text
    // stays as it was.
    Info.BuildDrmInfo(Result);
    Result.Services[3] = Case.Described;
    // A case without a format marks the audio information as not valid, and then no codec is
    // named.
    Result.AudioInfoValid = Case.Format.has_value();
    Result.Formats[3] = Case.Format.value_or(DrmAudioFormat{});
    Info.BuildDrmInfo(Result);
    EXPECT_EQ(std::string_view(Info.Services[3].ServiceDescData), Case.Text);
  }
}

TEST(Drm, LeftAloneTheStandInReportsNoSignal) {
  const auto Decoder = std::make_unique<DrmDecoder>();
  const Signal In = Noise(AudioBlockFrames, 0.1);
  std::array<AudioFrame, AudioBlockFrames> Audio;
  for (int Step = 0; Step < 8; ++Step) {
    // The samples start at 1, so silence at the end proves that Decode wrote the whole block.
    Audio.fill({1, 1});
    Decoder->Decode(std::span(In).first<AudioBlockFrames>(), Audio);
    EXPECT_TRUE(Audio == decltype(Audio){});
  }
  EXPECT_EQ(std::string_view(Decoder->GetDrmInfo().Mode), "Mode: --");
  EXPECT_EQ(std::string_view(Decoder->GetDrmInfo().Text), "");
}

}  // namespace
}  // namespace noxa::test
