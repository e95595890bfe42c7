/*
 * Checks RDS decoding at two levels. Decode turns groups into a baseband waveform and hands it
 * straight to an RdsDecoder, which suits tests of single groups and of bit timing. The other tests
 * modulate groups with an FmTransmitter, feed the signal to the whole library through FmHost and
 * compare the packed reply with RdsReply. They cover reception with noise and clock errors,
 * recovery after silence, and the commands that must clear the station.
 */
#include <gtest/gtest.h>

#include <memory>

#include "dsplib/engine/bounded_text.h"
#include "dsplib/engine/rds_decoder.h"
#include "tests/engine/fm_host.h"

namespace noxa::test {
namespace {

using signals::EncodeRdsGroup;
using signals::FmTransmitter;
using signals::RdsGroup;

// Exactly 64 characters, 16 segments of four. The byte 0xE9 is negative where char is signed, so
// it also shows whether widening to UTF-16 keeps its value.
constexpr char FullText[] = "Sixty-four characters fill a radio text to its very last place\xE9!";

// Each text follows its length in bytes, not characters: "Hi" is sent as a count of 4 and two
// UTF-16 units.
std::string RdsReply(uint16_t Pi, const std::u16string& Name, const std::u16string& Text) {
  return Pack(Pi, CountedText(Name), CountedText(Text));
}

/// The station's record after these groups have been sent once, straight to the decoder.
WBFMStationRds Decode(std::vector<RdsGroup> Groups, double ClockErrorPpm = 0) {
  constexpr size_t Padding = 2;  // groups, for the loops to lock and the filters to empty
  Groups.insert(Groups.begin(), Padding, RdsGroup{0x2AAAAAA, 0x1234567, 0x0F0F0F0, 0x3333333});
  Groups.insert(Groups.end(), Padding, RdsGroup{});
  const double BitsPerSample = signals::RdsBitRate * (1 + ClockErrorPpm * 1e-6) / AudioRate;
  signals::RdsWaveform Waveform(Groups, BitsPerSample);

  const auto Decoder = std::make_unique<RdsDecoder>();
  // A group has 104 bits. The division rounds down, so up to one block of the waveform is left
  // out, at the end of the trailing padding.
  const auto Blocks = size_t(104 * double(Groups.size()) / BitsPerSample / AudioBlockFrames);
  for (size_t Block = 0; Block < Blocks; ++Block) {
    std::array<Complex, AudioBlockFrames> Baseband;
    // The constant factor makes the signal weak and turns it off the real axis, so the decoder has
    // to find level and phase by itself.
    for (Complex& Sample : Baseband) Sample = Complex(0.02f, 0.01f) * float(Waveform.Next());
    Decoder->DecodeRdsBlock(Baseband);
  }
  return Decoder->GetStationRds();
}

// Puts the first character in the high byte, as blocks C and D carry them: "Na" becomes 0x4E61.
// The array type admits only literals of two characters.
constexpr uint16_t Pair(const char (&Text)[3]) { return uint16_t(Text[0] << 8 | Text[1]); }

TEST(Rds, GroupsBuildTheStationsRecord) {
  const RdsGroup Name = EncodeRdsGroup({1, 0x0000, 0, Pair("Na")});
  const RdsGroup Text = EncodeRdsGroup({1, 0x2000, Pair("Te"), Pair("xt")});
  // The two lowest bits of 0x07FD are 01, so "me" goes to characters 2 and 3. The type and version
  // bits are 0 as in Name, and the remaining bits are set to show that they are ignored.
  const RdsGroup NextName = EncodeRdsGroup({1, 0x07FD, 0, Pair("me")});
  const auto Damaged = [&](size_t Block) {
    RdsGroup Group = EncodeRdsGroup({2, 0x0000, 0, Pair("??")});
    Group[Block] ^= 1 << 12;
    return Group;
  };
  // Then is sent after Name and Text, so a case starts from "Na" and "Text". In block B the top
  // four bits are the type, 0x0800 selects version B, and 0x0010 is the flag whose change starts a
  // new text. A 2B group carries two characters, so segment 2 in 0x2802 means characters 4 and 5.
  const struct {
    const char* What;
    std::vector<RdsGroup> Then;
    uint16_t Pi;
    std::string_view PS, RT;
  } Cases[] = {
      {"other bits of block B do not matter", {NextName}, 1, "Name", "Text"},
      {"0B", {EncodeRdsGroup({1, 0x0801, 1, Pair("me")})}, 1, "Name", "Text"},
      {"2B", {EncodeRdsGroup({1, 0x2802, 1, Pair("2B")})}, 1, "Na", "Text2B"},
      {"a new text", {EncodeRdsGroup({1, 0x2810, 1, Pair("Ne")})}, 1, "Na", "Ne"},
      {"another station", {EncodeRdsGroup({0xFFFF, 0x0000, 0, Pair("Ot")})}, 0xFFFF, "Ot", ""},
      {"other types",
       {EncodeRdsGroup({1, 0x8000, 1, 1}), EncodeRdsGroup({1, 0xA010, 1, 1})},
       1,
       "Na",
       "Text"},
      {"errors", {Damaged(0), Damaged(1), Damaged(2), Damaged(3), NextName}, 1, "Name", "Text"}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.What);
    std::vector<RdsGroup> Groups = {Name, Text};
    Groups.insert(Groups.end(), Case.Then.begin(), Case.Then.end());
    const WBFMStationRds Station = Decode(Groups);
    EXPECT_EQ(Station.PI, Case.Pi);
    EXPECT_EQ(FieldText(Station.PS), Case.PS);
    EXPECT_EQ(FieldText(Station.RT), Case.RT);
  }
}

// Each segment is sent once, while the station's clock gains or loses more than a bit.
TEST(Rds, NoGroupIsLostWhenTheBitTimingCrossesASlot) {
  // The 16 text segments last 1664 bits, of which 700 ppm are about 1.16 bits. A lost group would
  // leave a hole, since nothing is repeated.
  const auto Groups = signals::EncodeRdsProgramme({.Text = FullText});
  std::vector<RdsGroup> TextOnly;
  for (size_t N = 1; N < Groups.size(); N += 2) TextOnly.push_back(Groups[N]);
  for (const double Ppm : {-700, 700}) {
    const WBFMStationRds Station = Decode(TextOnly, Ppm);
    EXPECT_EQ(FieldText(Station.RT), FullText) << Ppm;
  }
}

// The defaults describe a clean reception; a case overrides what it makes worse.
struct Reception {
  const char* Name;
  double ClockErrorPpm = 0;
  double CarrierToNoiseDb = 100;  // in 180 kHz
  double PilotDeviation = 6750;
};

class RdsReception : public testing::TestWithParam<Reception> {};

TEST_P(RdsReception, GivesIdentificationNameAndTextWithinEightSeconds) {
  if (OnWindows) GTEST_SKIP() << "too long under emulation";
  constexpr int Rate = 384000;
  const Reception& Case = GetParam();
  FmTransmitter Transmitter({.Left = {1000, 0.9},
                             .Rds = signals::EncodeRdsProgramme({0xD3C2, "NOXA FM1", FullText}),
                             .PilotDeviation = Case.PilotDeviation,
                             .ClockErrorPpm = Case.ClockErrorPpm},
                            Rate);
  // The carrier's amplitude is 0.5. The ratio is meant within 180 kHz but the noise fills the
  // whole sample rate, so its power grows by Rate / 180000. For 16 dB at 384000 this gives an rms
  // of about 0.116.
  const double NoiseRms =
      0.5 * std::pow(10, -Case.CarrierToNoiseDb / 20) * std::sqrt(Rate / 180000.0);
  const std::string Expected = RdsReply(
      0xD3C2, u"NOXA FM1", u"Sixty-four characters fill a radio text to its very last place\xE9!");

  FmHost Host(Rate);
  // Stops at the first complete reply; eight seconds of signal is the limit.
  for (unsigned Block = 0; Block < 8 * Rate / InputBlockSamples && Host.StationRds() != Expected;
       ++Block) {
    Host.Feed(Broadcast(Transmitter, 1) + Noise(InputBlockSamples, NoiseRms, Block + 1));
  }
  EXPECT_EQ(Host.StationRds(), Expected);
}

INSTANTIATE_TEST_SUITE_P(Rds, RdsReception,
                         testing::Values(Reception{"Clean"}, Reception{"FastClock", 100},
                                         Reception{"SlowClock", -100}, Reception{"Noisy", 0, 16},
                                         Reception{"WithoutPilot", 20, 100, 0}),
                         [](const auto& Info) { return Info.param.Name; });

// Each round sends a new identification, so a record left over from the round before cannot pass
// for a fresh one.
TEST(Rds, IsDecodedAgainAfterDigitalSilence) {
  if (OnWindows) GTEST_SKIP() << "too long under emulation";
  FmHost Host(192000);
  for (const uint16_t Pi : {uint16_t{1}, uint16_t{2}, uint16_t{3}}) {
    FmTransmitter Transmitter({.Left = {1000, 0.9}, .Rds = {EncodeRdsGroup({Pi, 0x8000, 0, 0})}},
                              192000);
    Host.Feed(Broadcast(Transmitter, 12));
    EXPECT_EQ(Host.StationRds(), RdsReply(Pi, u"", u""));
    Host.Feed(Signal(32 * InputBlockSamples));
  }
}

TEST(Rds, TheStationIsForgottenWhenTheReceiverLeavesIt) {
  FmHost Host(192000);
  FmTransmitter Transmitter({.Rds = {EncodeRdsGroup({0x1234, 0, 0, Pair("Hi")})}}, 192000);
  const std::string Heard = RdsReply(0x1234, u"Hi", u""), Nothing = RdsReply(0, u"", u"");
  // The count of 150 is followed by 1200 bytes, eight for each point.
  const std::string NoPoints = Pack(150, std::string(1200, '\0'));
  // Sending the mode that is already set must clear the station too. The RDS switch has to come
  // last, because nothing in the loop turns it on again.
  const std::pair<uint32_t, std::string> Leavings[] = {
      {DspCmdSetTuningFrequency, Pack(Rx0, 0)},
      {DspCmdSetDemodMode, Pack(Rx0, int32_t{DemodModeWbfm})},
      {DspCmdSetHwLo, Pack(0, 100'000'000)},
      {DspCmdSetWBFmRds, Pack(Rx0, uint8_t{0})}};
  for (const auto& [Code, Record] : Leavings) {
    SCOPED_TRACE(Code);
    for (int Block = 0; Block < 16 && Host.StationRds() != Heard; ++Block) {
      Host.Feed(Broadcast(Transmitter, 1));
    }
    Host.Feed(Broadcast(Transmitter, 1));
    EXPECT_EQ(Host.StationRds(), Heard);
    const std::string Points = Host.Send(DspCmdGetScopePoints, Rx0).Bytes;
    // After the four-byte count, offset 1196 is where the last of the 150 points begins, so the
    // points are filled to the end.
    EXPECT_GT(std::abs(Unpack<float>(Points, 1196)), 5);
    EXPECT_EQ(Host.Send(DspCmdGetScopePoints, RxTarget{0, 1}).Bytes, Points);
    EXPECT_EQ(Host.Send(DspCmdGetWBFMStationRds, RxTarget{0, 1}).Bytes, Nothing);

    Host.Send(Code, Record);
    // The switch is checked after one more block, whereas the other commands must have cleared the
    // record by the time they return.
    if (Code == DspCmdSetWBFmRds) Host.Feed(Broadcast(Transmitter, 1));
    EXPECT_EQ(Host.StationRds(), Nothing);
    EXPECT_EQ(Host.Send(DspCmdGetScopePoints, Rx0).Bytes, NoPoints);
  }
}

TEST(Rds, IsDecodedWhileItsSwitchIsNotZero) {
  FmHost Host(192000);
  FmTransmitter Transmitter({.Rds = {EncodeRdsGroup({0x1234, 0, 0, Pair("Hi")})}}, 192000);
  const std::string Heard = RdsReply(0x1234, u"Hi", u""), Nothing = RdsReply(0, u"", u"");
  for (const uint8_t Value : {uint8_t{1}, uint8_t{0}, uint8_t{2}, uint8_t{255}}) {
    Host.Send(DspCmdSetWBFmRds, Rx0, uint8_t{1});
    for (int Block = 0; Block < 16 && Host.StationRds() != Heard; ++Block) {
      Host.Feed(Broadcast(Transmitter, 1));
    }
    // Without a station heard first, the case for 0 would pass without proving anything.
    ASSERT_EQ(Host.StationRds(), Heard);
    Host.Send(DspCmdSetWBFmRds, Rx0, Value);
    Host.Feed(Broadcast(Transmitter, 1));
    EXPECT_EQ(Host.StationRds(), Value != 0 ? Heard : Nothing) << "byte " << int(Value);
  }
}

}  // namespace
}  // namespace noxa::test
