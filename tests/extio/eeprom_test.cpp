#include <array>

#include "tests/extio/extio_host.h"

namespace noxa::test {
namespace {

class ExtIoEeprom : public ExtIoHost {
  void SetUp() override {
    ExtIoHost::SetUp();
    Prepare(0);
  }
};

const std::string Unlock = "out E6 4050 0001 ACB6B2CFCFCFCFCE" + std::string(48, 'F');
const std::string Relock = "out E6 4050 0001 00";

std::pair<bool, int32_t> Outcome(const Reply& Answer) { return {Answer.Ok, Answer.Length}; }

TEST_F(ExtIoEeprom, EachCalibrationTermHasItsCommandsAndItsAddress) {
  const struct {
    int32_t Write, Read, Set;
    std::string Address;
  } Terms[] = {{32, 37, 42, "4028"}, {33, 38, 43, "402C"}, {34, 39, 44, "4030"},
               {75, 76, 74, "4034"}, {36, 41, 46, "4038"}, {71, 72, 69, "403C"},
               {79, 80, 78, "4040"}, {82, 83, 81, "4044"}, {35, 40, 45, "4048"}};
  for (const auto& Term : Terms) {
    SCOPED_TRACE(Term.Address);
    EXPECT_EQ(Query<float>(Term.Read), 0);
    EXPECT_EQ(Outcome(Command(Term.Write, BytesOf(1.5f))), std::pair(true, 4));
    EXPECT_EQ(Query<float>(Term.Read), 1.5f);
    EXPECT_EQ(Outcome(Command(Term.Set, BytesOf(-2.0f))), std::pair(true, 4));
    EXPECT_EQ(Query<float>(Term.Read), -2.0f);
    EXPECT_EQ(Sent(), (Lines{Unlock, "out A2 " + Term.Address + " 0001 0000C03F", Relock,
                             "in A2 " + Term.Address + " 0001 4"}));
  }
}

TEST_F(ExtIoEeprom, ANewSerialNumberGoesToBothPlacesAndChangesTheUnlockBlock) {
  EXPECT_EQ(Outcome(Command(8, SerialBytes("AB"))), std::pair(true, 32));
  const std::string Data = " 0001 4142" + std::string(60, '0');
  EXPECT_EQ(Sent(), (Lines{Unlock, "out A2 4050" + Data, Relock, "in A2 4050 0001 20",
                           "out E6 4050 0001 BEBD" + std::string(60, 'F'), "out A2 4000" + Data,
                           Relock, "in A2 4000 0001 20"}));
  EXPECT_EQ(Command(9, sim::Bytes(32)).Data, SerialBytes("AB"));
}

TEST_F(ExtIoEeprom, TheFrequencyOffsetIsScaledToTheClock) {
  const struct {
    double LoHz;
    int32_t Offset, Correction;
  } Cases[] = {{12'288'000, 1000, 10000},
               {999'999.5, 1000, 0},
               {60e6, -100, -163},
               {1e6, INT32_MAX, INT32_MAX}};
  for (const auto& Case : Cases) {
    SetHWLO(0, Case.LoHz);
    EXPECT_EQ(Outcome(Command(26, BytesOf(Case.Offset))), std::pair(true, 4));
    const sim::Bytes Expected = BytesOf(std::array{Case.Offset, Case.Correction});
    EXPECT_EQ(Receiver->ReadEeprom(0x4020, 8), Expected);
    EXPECT_EQ(Command(27, sim::Bytes(8)).Data, Expected);
  }
}

TEST_F(ExtIoEeprom, AWriteThatWentWrongFailsAndReadsThenTellTheTruth) {
  using enum sim::FaultKind;
  const struct {
    int32_t Write, Read;
    uint16_t Address;
    size_t Size;
    sim::FaultKind Kind;
    int Request, Error;  // of a write's four: unlock, data, relock, read-back
  } Cases[] = {{10, 11, 0x404C, 2, Fail, 0, 31},    {10, 11, 0x404C, 2, Ignore, 0, 30},
               {32, 37, 0x4028, 4, Shorten, 1, 25}, {32, 37, 0x4028, 4, Corrupt, 1, 24},
               {8, 9, 0x4050, 32, Fail, 2, 35},     {8, 9, 0x4050, 32, Fail, 7, 34},
               {26, 27, 0x4020, 8, Fail, 1, 27},    {26, 27, 0x4020, 8, Shorten, 3, 26},
               {26, 27, 0x4020, 8, Fail, 5, 29},    {26, 27, 0x4020, 8, Fail, 7, 28}};
  for (uint8_t Value = 1; const auto& Case : Cases) {
    SCOPED_TRACE(Case.Error);
    sim::Bytes Data(Case.Size);
    Data[0] = Value++;
    Receiver->Inject({Case.Kind, {}, Case.Request});
    EXPECT_EQ(Outcome(Command(Case.Write, Data)), std::pair(false, 0));
    EXPECT_EQ(Command(Case.Read, Data).Data, Receiver->ReadEeprom(Case.Address, Case.Size));
    EXPECT_EQ(LastError(), Case.Error);
    EXPECT_TRUE(Command(Case.Write, Data).Ok);
    EXPECT_FALSE(Receiver->State().EepromUnlocked);
  }
}

TEST_F(ExtIoEeprom, RawAccessChecksItsSizesAndRefreshesTheCache) {
  const sim::Bytes Version = {0x4C, 0x40, 2, 0, 7, 9};
  EXPECT_EQ(Outcome(Command(0x100, Version)), std::pair(false, 0));
  EXPECT_EQ(Outcome(Command(54, {1})), std::pair(true, 1));
  for (const int32_t Code : {0x100, 0x200}) {
    EXPECT_EQ(Outcome(Command(Code, Version, 5)), std::pair(false, 6));
    EXPECT_EQ(Outcome(Command(Code, {0, 0, 0x01, 0x02}, 1000)), std::pair(false, 517));
  }
  EXPECT_EQ(Outcome(Command(0x100, Version)), std::pair(true, 6));
  EXPECT_EQ(Command(0x200, {0x4C, 0x40, 2, 0, 0, 0}).Data, Version);
  EXPECT_EQ(Command(11, {0, 0}).Data, (sim::Bytes{7, 9}));
  EXPECT_TRUE(Command(10, {3, 4}).Ok);
  EXPECT_EQ(Sent(), (Lines{Unlock, "out A2 404C 0001 0709", "in A2 404C 0001 2",
                           "in A2 4000 0001 80", "out A2 404C 0001 0304", "in A2 404C 0001 2"}));

  sim::Bytes Whole = Receiver->ReadEeprom(0x4000, 132);
  Whole[128] = 1;
  Whole[129] = Whole[130] = Whole[131] = 0;
  EXPECT_EQ(Command(0x300, sim::Bytes(132, 0xEE)).Data, Whole);
  EXPECT_EQ(Outcome(Command(0x300, sim::Bytes(127))), std::pair(false, 4));

  Command(0x100, Version);
  Receiver->Inject({.Matches = sim::IsVendor(0xA2), .Times = 4});
  EXPECT_EQ(Outcome(Command(27, sim::Bytes(8))), std::pair(false, 8));
  EXPECT_EQ(Outcome(Command(37, sim::Bytes(4))), std::pair(false, 0));
  EXPECT_EQ(Outcome(Command(0x300, sim::Bytes(132))), std::pair(false, 4));
  EXPECT_EQ(Outcome(Command(0x200, Version)), std::pair(false, 6));
  EXPECT_EQ(LastError(), 14);

  EXPECT_TRUE(Command(54, {2}).Ok);
  EXPECT_FALSE(Receiver->State().EepromUnlocked);
}

}  // namespace
}  // namespace noxa::test
