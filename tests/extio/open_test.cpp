/*
 * Checks how the module finds, identifies and opens a receiver, and how it brings up the clock
 * generator. The tests change the simulated bus or inject a fault, call OpenHW, then compare its
 * result, the search result from command 3, the open handles and the request log. Search fits
 * cases decided while looking for a receiver; a clock failure comes later and leaves command 3 at
 * 0, so those tests call OpenHW themselves. The expected clock requests are computed from the same
 * register map the module loads.
 */
#include <cstdlib>

#include "common/maker_data.h"
#include "tests/extio/extio_host.h"

namespace noxa::test {
namespace {

class ExtIoOpen : public ExtIoHost {
 protected:
  // The structure starts zeroed and the serial is copied without a terminator, so 32 characters
  // fill its field completely. The reply's 36 bytes are two 16-bit identifiers and those 32
  // characters.
  void Select(const std::string& Serial, uint16_t VendorId = MakerVendorId) {
    DeviceSelection Wanted{VendorId, 0x0628, {}};
    Serial.copy(Wanted.SerialNumber, sizeof Wanted.SerialNumber);
    EXPECT_EQ(Command(29, BytesOf(Wanted)).Length, 36);
  }

  /// The search result of an OpenHW.
  int32_t Search() {
    const bool Opened = OpenHW();
    const auto Result = Query<int32_t>(3);
    EXPECT_EQ(Opened, Result == 0);
    EXPECT_EQ(Bus.OpenHandles(), Opened ? 1u : 0u);
    return Result;
  }

  sim::Bytes OpenSerial() { return Command(9, sim::Bytes(32)).Data; }
};

std::string ClockRead(unsigned Register) { return "in BB " + Hex(Register, 4) + " 0070 1"; }

// A write is followed by a read of the same register, which lets the module notice a value that
// did not arrive.
Lines ClockWrite(unsigned Register, unsigned Value) {
  return {"out BA " + Hex(Register, 4) + " 0070 " + Hex(Value, 2), ClockRead(Register)};
}

/// For a generator whose registers are all zero.
Lines MapLoad(std::span<const std::byte> Map) {
  // An entry is register, value and mask. Mask 0 skips it, FF writes straight away, and others
  // read first to keep the unmasked bits, which are zero here. Entry (10, 3C, 0F) thus gives a
  // read of register 000A, a write of 0C and the read after it.
  Lines Expected;
  for (size_t Entry = 0; Entry < 349; ++Entry) {
    const auto Field = [&](size_t Index) { return static_cast<unsigned>(Map[3 * Entry + Index]); };
    if (Field(2) == 0) continue;
    if (Field(2) != 0xFF) Expected.push_back(ClockRead(Field(0)));
    Expected = Expected + ClockWrite(Field(0), Field(1) & Field(2));
  }
  return Expected;
}

TEST_F(ExtIoOpen, InitNamesTheModelWithoutTouchingTheDevice) {
  // Filled with question marks, so that the comparisons also prove that the terminators are
  // written.
  char Name[10] = "?????????", Model[10] = "?????????";
  int32_t Type = 0;
  EXPECT_TRUE(InitHW(Name, Model, &Type));
  EXPECT_STREQ(Name, "MIRUX");
  EXPECT_STREQ(Model, "1");
  EXPECT_EQ(Type, 7);
  EXPECT_FALSE(Start());
  EXPECT_FALSE(SetHwConf(0));
  EXPECT_EQ(SetHWLO(0, 7e6), 1);
  EXPECT_EQ(Sent(), Lines());
}

#ifndef _WIN32
TEST_F(ExtIoOpen, InitMakesOnlyTheLastLevelOfTheUserFolder) {
  const ScratchFolder Home;
  setenv("HOME", Home.Path().c_str(), true);
  InitHW(nullptr, nullptr, nullptr);
  // The parent folders do not exist yet, so the first InitHW must create nothing.
  EXPECT_TRUE(std::filesystem::is_empty(Home.Path()));
  std::filesystem::create_directories("Documents/Noxa/Kyrosta");
  InitHW(nullptr, nullptr, nullptr);
  EXPECT_TRUE(std::filesystem::is_directory("Documents/Noxa/Kyrosta/ExtIO"));
}
#endif

TEST_F(ExtIoOpen, SendsTheDescriptorRequestsTheClockLoadAndTheRelock) {
  ASSERT_TRUE(OpenHW());
  const Lines Descriptors = {"descriptor 0100 0000 12",  "speed",
                             "descriptor 0200 0000 9",   "descriptor 0200 0000 2C",
                             "descriptor 0300 0000 1DA", "descriptor 0301 0409 1DA",
                             "descriptor 0302 0409 1DA"};
  // The device's calibration result is C4 3B A6, and the map leaves 0x74 in 47 and 0x68 in 49.
  const Lines Clock = ClockWrite(230, 0x10) + ClockWrite(241, 0xE5) + MapLoad(ClockMap122()) +
                      Lines{ClockRead(218), ClockRead(49)} + ClockWrite(49, 0x68) +
                      ClockWrite(246, 0x02) + ClockWrite(241, 0x65) +
                      Lines{ClockRead(218), ClockRead(218), ClockRead(235)} + ClockWrite(45, 0xC4) +
                      Lines{ClockRead(236)} + ClockWrite(46, 0x3B) +
                      Lines{ClockRead(237), ClockRead(47)} + ClockWrite(47, 0x76) +
                      Lines{ClockRead(49)} + ClockWrite(49, 0xE8) + ClockWrite(230, 0x00);
  const Lines Identity = {"in FF 0000 0000 2", "in A2 4000 0001 80", "out E6 4050 0001 00"};
  // In the clock part, C4 and 3B go unchanged to registers 45 and 46. Register 47 gets 74 with the
  // low two bits of A6, which are 2, hence 76; register 49 gets 68 with bit 7 set, hence E8.
  EXPECT_EQ(Sent(), Descriptors + Clock + Identity);
  EXPECT_EQ(Receiver->State().ClockHz, 122'880'000);

  // Opening selects no configuration, so there is no sample rate and Start is refused until
  // SetHwConf.
  EXPECT_EQ(GetHwConf(), -2);
  EXPECT_EQ(GetHWSR(0), 0);
  EXPECT_FALSE(Start());
}

TEST_F(ExtIoOpen, TheLastInterfaceTriedGivesTheResult) {
  Receiver->Unplug();
  EXPECT_EQ(Search(), -6);
  Bus.Add({.ProductId = 0x0618});
  EXPECT_EQ(Search(), -2);
  sim::Device& Busy = Bus.Add({.Serial = "BUSY"});
  Busy.SetConditions({.OpenError = platform::ErrorAccessDenied});
  EXPECT_EQ(Search(), -4);
  Bus.Add({.Serial = "FOREIGN", .VendorId = 0x1234});
  EXPECT_EQ(Search(), -2);
  Bus.Add({.Serial = "FREE"});
  EXPECT_EQ(Search(), 0);
  EXPECT_EQ(OpenSerial(), SerialBytes("FREE"));

  // Access denied let the search go on to the next interface; this error ends it with -1 even
  // though the receiver FREE is still on the bus.
  Busy.SetConditions({.OpenError = platform::ErrorGenFailure});
  EXPECT_EQ(Search(), -1);
  Bus.FailListing(true);
  EXPECT_EQ(Search(), -6);
}

TEST_F(ExtIoOpen, ASelectionTakesItsOwnReceiverOnly) {
  const std::string FullLength = "0123456789ABCDEF0123456789abcdef";
  Bus.Add({.Serial = FullLength});
  Select(FullLength);
  EXPECT_EQ(Search(), 0);
  EXPECT_EQ(OpenSerial(), SerialBytes(FullLength));
  // A prefix of 31 characters must not match the serial of 32.
  Select(FullLength.substr(0, 31));
  EXPECT_EQ(Search(), -3);
  Select(FullLength, 0x1234);
  EXPECT_EQ(Search(), -2);
  Select(FullLength);
  // The fault hits the other receiver, yet it ends the search with -1 before the wanted one is
  // opened.
  Receiver->Inject({.Matches = sim::IsVendor(0xA2)});
  EXPECT_EQ(Search(), -1);
  // Comparison has to stop at the null after SIM00001 and ignore the seven characters behind it.
  Select(std::string("SIM00001\0rubbish", 16));
  EXPECT_EQ(Search(), 0);

  // The DSP library gets no receiver unasked, unless it has come to write the EEPROM.
  InitHW(nullptr, nullptr, nullptr);
  SetCallbackNoxa(Callback);
  EXPECT_EQ(Search(), -2);
  Select(FullLength);
  // From here the selection no longer counts: it still names the long serial, but the receiver
  // that opens is SIM00001.
  Command(54, {1});
  EXPECT_EQ(Search(), 0);
  EXPECT_EQ(OpenSerial(), SerialBytes("SIM00001"));
  EXPECT_TRUE(Receiver->State().EepromUnlocked);
}

// Each case changes one byte of an otherwise valid descriptor. The configuration is 44 bytes long,
// with entries starting at 9, 18 and 31, so a total of 34 ends three bytes into the entry at 31.
// Setting the high byte at offset 3 to FF claims 65324 bytes, and a 3 at offset 21 turns the first
// endpoint from bulk to interrupt.
TEST_F(ExtIoOpen, RefusesDescriptorsThatLie) {
  const struct {
    const char* What;
    uint16_t wValue;
    size_t Offset;
    uint8_t Value;
  } Cases[] = {{"two configurations", 0x0100, 17, 2},
               {"not a device descriptor", 0x0100, 1, 9},
               {"no total length", 0x0200, 2, 0},
               {"a total length that ends within an endpoint", 0x0200, 2, 34},
               {"a total length beyond the data", 0x0200, 2, 200},
               {"a huge total length", 0x0200, 3, 0xFF},
               {"two interfaces", 0x0200, 4, 2},
               {"an entry of no length", 0x0200, 9, 0},
               {"an entry beyond the end", 0x0200, 31, 200},
               {"no bulk OUT endpoint", 0x0200, 21, 3},
               {"no language", 0x0300, 0, 2}};
  for (const auto& Case : Cases) {
    // Case is captured by value, since the device keeps this function beyond the loop's current
    // round.
    Replace({.EditDescriptor = [Case](uint16_t wValue, sim::Bytes& Descriptor) {
      if (wValue == Case.wValue) Descriptor.at(Case.Offset) = Case.Value;
    }});
    EXPECT_EQ(Search(), -5) << Case.What;
  }
}

TEST_F(ExtIoOpen, GivesUpOnAClockThatDoesNotComeUp) {
  // Twenty register reads pass and the next one returns a wrong value, which must end the open.
  Receiver->Inject({sim::FaultKind::Corrupt, sim::IsVendor(0xBB), 20});
  EXPECT_FALSE(OpenHW());
  for (const sim::Conditions Trouble :
       {sim::Conditions{.ClockHasNoInput = true}, sim::Conditions{.ClockNeverLocks = true}}) {
    Receiver->SetConditions(Trouble);
    EXPECT_FALSE(OpenHW());
    // The receiver itself was found, so the search result stays 0 although OpenHW fails.
    EXPECT_EQ(Query<int32_t>(3), 0);
    EXPECT_EQ(Bus.OpenHandles(), 0u);
  }
}

// The first open only counts the requests. Each round then takes a fresh receiver, whose clock
// registers are unset, so the same sequence runs again and Index names the same request. A fault
// in the first seven gives -5, one in the clock load fails the open with search result 0, and one
// in the last three is tolerated.
TEST_F(ExtIoOpen, EachRequestMayFailAndTheNextAttemptWorks) {
  ASSERT_TRUE(OpenHW());
  const int Requests = static_cast<int>(Receiver->TakeLog().size());
  constexpr int DescriptorRequests = 7, OptionalRequests = 3;
  for (int Index = 0; Index < Requests; Index += OnWindows ? 41 : 1) {
    SCOPED_TRACE(Index);
    Replace({});
    Receiver->Inject({Index % 2 ? sim::FaultKind::Fail : sim::FaultKind::Refuse, {}, Index});
    EXPECT_EQ(OpenHW(), Index >= Requests - OptionalRequests);
    EXPECT_EQ(Receiver->State().FaultsFired, 1);
    EXPECT_EQ(Query<int32_t>(3), Index < DescriptorRequests ? -5 : 0);
    EXPECT_EQ(Bus.OpenHandles(), Index >= Requests - OptionalRequests ? 1u : 0u);

    ASSERT_TRUE(OpenHW());
    EXPECT_EQ(Receiver->State().ClockHz, 122'880'000);
  }
}

TEST_F(ExtIoOpen, AReceiverKeepsItsClockAndTheNextOneInheritsNothing) {
  // The 500 is a correction in Hz that command 56 adds to the clock: 98,304,000 becomes
  // 98,304,500. Tuning to 60 MHz is what moves the receiver to that clock.
  Receiver->WriteEeprom(0x4024, BytesOf(int32_t{500}));
  Prepare(0);
  ASSERT_EQ(SetHWLO(0, 60e6), 0);
  Receiver->Unplug();
  Receiver->Plug();
  ASSERT_TRUE(OpenHW());
  EXPECT_EQ(Receiver->State().ClockHz, 98'304'000);
  EXPECT_EQ(Query<int32_t>(56), 98'304'500);

  Replace({.Serial = "NEXT"});
  // With its EEPROM read failing, the new receiver has no correction of its own, so a leftover 500
  // would show in command 56.
  Receiver->Inject({.Matches = sim::IsVendor(0xA2)});
  ASSERT_TRUE(OpenHW());
  EXPECT_EQ(Receiver->State().ClockHz, 122'880'000);
  EXPECT_EQ(Query<int32_t>(56), 122'880'000);
  EXPECT_EQ(OpenSerial(), SerialBytes("NEXT"));
}

}  // namespace
}  // namespace noxa::test
