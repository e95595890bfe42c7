#include <algorithm>

#include "common/maker_data.h"
#include "tests/extio/extio_host.h"

namespace noxa::test {
namespace {

using ExtIoConfiguration = ExtIoHost;

const Lines ImageLoad = {"in E3 6E64 0025 1", "out E4 0000 0000", "bulk 02 16384 x149",
                         "bulk 02 11876", "in E5 0000 0000 1"};

Lines RateSwitch(const std::string& Index) {
  return {"out E9 0001 " + Index, "out E9 0000 " + Index};
}

Lines Registers(const std::string& Format) {
  return {"in BC 9000 0001 1", "out BC 0020 0001 04", "out BC 2000 0001 " + Format,
          "out BC 0010 0002 1400", "out EA 0000 0000"};
}

TEST_F(ExtIoConfiguration, EachOneRunsAtItsRateAndFindsAStation) {
  const struct {
    int32_t Rate, BlockSamples;
    size_t InFlight;
    std::span<const std::byte> Image;
    std::string Text;
  } Cases[] = {
      {192000, 24576, 2, FpgaImage0(),
       "192 kS, bandwith 156.25 kHz, fin 122.88MHz-98.304MHz, group A"},
      {384000, 24576, 4, FpgaImage0(),
       "384 kS, bandwith 312.5 kHz,  fin 122.88MHz-98.304MHz, group A"},
      {1536000, 24576, 16, FpgaImage0(),
       "1.536 MS, bandwith 1.25 MHz, fin 122.88MHz-98.304MHz, group A"},
      {3072000, 49152, 16, FpgaImage0(),
       "3.072 MS, bandwith 2.5 MHz, fin 122.88MHz-98.304MHz, group A"},
      {6144000, 49152, 32, FpgaImage4(),
       "6.144 MS, bandwith 5 MHz, fin 122.88MHz-98.304MHz, group B"},
      {12288000, 98304, 64, FpgaImage5(), "12.288 MS, bandwith 9.8304 MHz, fin 122.88MHz, group C"},
      {24576000, 196608, 64, FpgaImage6(),
       "24.576 MS, bandwith 19.6608 MHz, fin 122.88MHz, group D"}};
  ASSERT_EQ(GetHwConfNum(), 7);
  ASSERT_TRUE(OpenHW());
  Receiver->SetStream({.Content = sim::Signal::Band});
  for (int32_t Conf = 0; const auto& Case : Cases) {
    SCOPED_TRACE(Conf);
    int32_t Channels = 0, Rate = 0, Samples = 0;
    std::string Text(512, '?'), Expected = "MIRUX, single IQ channel, data rate " + Case.Text;
    Expected.resize(512);
    ASSERT_TRUE(GetHwConfInfo(Conf, &Channels, &Rate, &Samples, Text.data()));
    EXPECT_EQ(std::tuple(Channels, Rate, Samples, Text),
              std::tuple(1, Case.Rate, Case.BlockSamples, Expected));

    ASSERT_TRUE(SetHwConf(Conf));
    EXPECT_EQ(GetHwConf(), Conf);
    EXPECT_EQ(GetHWSR(0), Case.Rate);
    EXPECT_EQ(GetHWSR(1), 0);
    EXPECT_EQ(Query<uint8_t>(0x400), Conf < 5);
    EXPECT_EQ(Receiver->State().SampleRate, Case.Rate);
    EXPECT_TRUE(std::ranges::equal(std::as_bytes(std::span<const uint8_t>(Receiver->FpgaImage())),
                                   Case.Image));

    Receiver->TakeLog();
    const Block Taken = Record(1, sim::AmCarrier.Frequency - 30'000).at(0);
    EXPECT_EQ(std::ssize(Taken.Samples), Case.BlockSamples);
    EXPECT_EQ(Taken.Status, 0);
    EXPECT_NEAR(AmplitudeAt(Taken, 30'000, Case.Rate), sim::AmCarrier.Level, 0.0005);
    EXPECT_LT(AmplitudeAt(Taken, -30'000, Case.Rate), 0.0005);
    const int TransferBytes = Case.BlockSamples * (Conf == 6 ? 4 : 8);
    EXPECT_EQ(Sent().at(2),
              "bulk 86 " + std::to_string(TransferBytes) + " x" + std::to_string(Case.InFlight));
    ++Conf;
  }
}

TEST_F(ExtIoConfiguration, LoadsAnImageOnlyWhenTheDesignChanges) {
  ASSERT_TRUE(OpenHW());
  Sent();
  const std::pair<int32_t, Lines> Steps[] = {{2, ImageLoad + RateSwitch("0002") + Registers("02")},
                                             {1, RateSwitch("0001") + Registers("02")},
                                             {1, Registers("02")},
                                             {6, ImageLoad + Registers("20")},
                                             {6, Registers("20")},
                                             {0, ImageLoad + RateSwitch("0000") + Registers("02")}};
  for (const auto& [Conf, Expected] : Steps) {
    EXPECT_TRUE(SetHwConf(Conf));
    EXPECT_EQ(Sent(), Expected) << Conf;
  }
}

TEST_F(ExtIoConfiguration, FollowsTheEndpointsOfAHighSpeedDevice) {
  Replace({.Speed = sim::UsbSpeed::High, .InEndpoint = 0x81, .OutEndpoint = 0x04});
  ASSERT_TRUE(OpenHW());
  Sent();
  ASSERT_TRUE(SetHwConf(0));
  EXPECT_EQ(Sent().at(2), "bulk 04 512 x4791");
  EXPECT_EQ(Record(1).size(), 1u);
}

TEST_F(ExtIoConfiguration, ARefusalChangesNothing) {
  Prepare(1);
  for (const int32_t Conf : {-1, 7}) EXPECT_FALSE(SetHwConf(Conf));
  EXPECT_EQ(Sent(), Lines());
  EXPECT_EQ(LastError(), 42);

  int32_t Channels = 1, Value;
  char Text[512];
  EXPECT_FALSE(GetHwConfInfo(0, &Channels, nullptr, &Value, Text));
  EXPECT_EQ(Channels, 0);
  EXPECT_EQ(LastError(), 13);
  EXPECT_FALSE(GetHwConfInfo(7, &Channels, &Value, &Value, Text));
  EXPECT_EQ(LastError(), 42);

  ASSERT_TRUE(Start());
  EXPECT_FALSE(SetHwConf(2));
  StopHW();
  EXPECT_EQ(LastError(), 41);
  EXPECT_EQ(GetHwConf(), 1);
  EXPECT_EQ(Receiver->State().SampleRate, 384000);
}

TEST_F(ExtIoConfiguration, EachRequestMayFailAndTheSameRequestThenWorks) {
  using enum sim::FaultKind;
  constexpr int Done = 152;  // after the two requests that begin a load, and 150 chunks
  const struct {
    int Request;
    sim::FaultKind Kind;
    int Error;
  } Cases[] = {
      {0, Fail, 4},        {0, Corrupt, 4},     {1, Fail, 4},           {1, BadStatus, 4},
      {2, Refuse, 5},      {2, Corrupt, 6},     {70, Shorten, 5},       {71, BadStatus, 5},
      {Done - 1, Fail, 5}, {Done, Fail, 6},     {Done + 1, Fail, 53},   {Done + 2, Fail, 53},
      {Done + 3, Fail, 0}, {Done + 4, Fail, 0}, {Done + 5, Shorten, 0}, {Done + 6, Shorten, 17},
      {Done + 7, Fail, 17}};
  for (const auto& Case : Cases) {
    if (OnWindows && Case.Request % 5 != 0) continue;
    SCOPED_TRACE(Case.Request);
    ASSERT_TRUE(OpenHW());
    Receiver->Inject({Case.Kind, {}, Case.Request});
    EXPECT_FALSE(SetHwConf(1));
    EXPECT_FALSE(Start());
    ASSERT_TRUE(SetHwConf(1));
    EXPECT_EQ(Receiver->State().SampleRate, 384000);
    EXPECT_EQ(LastError(), Case.Error);
  }

  Receiver->Inject({.Matches = sim::IsVendor(0xE9), .Skip = 1});
  EXPECT_FALSE(SetHwConf(3));
  EXPECT_TRUE(SetHwConf(3));
  EXPECT_EQ(Receiver->State().SampleRate, 3072000);
}

TEST_F(ExtIoConfiguration, AbortsAnImageThatTheDeviceDoesNotTake) {
  if (OnWindows) GTEST_SKIP() << "takes ten seconds";
  ASSERT_TRUE(OpenHW());
  Receiver->Inject({sim::FaultKind::Hang, sim::IsKind(sim::RequestKind::BulkOut)});
  EXPECT_FALSE(SetHwConf(0));
  EXPECT_EQ(Sent().back(), "abort 02");
  EXPECT_TRUE(SetHwConf(0));
}

}  // namespace
}  // namespace noxa::test
