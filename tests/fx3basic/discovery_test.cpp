/*
 * Drives the library's exported calls against a simulated bus to pin down how receivers are
 * numbered, identified, read and reset. Finding index 0 begins a pass over a fresh list of
 * devices, and further indexes refer to that list. Between them the tests check the result codes,
 * the ids or reply bytes left in the fixture, and the requests that a device logged. Taking a log
 * also empties it, so each comparison covers only what came after the previous one.
 */
#include <future>

#include "fx3basic/device_path.h"
#include "tests/fx3basic/basic_usb.h"

namespace noxa::test {
namespace {

using enum sim::RequestKind;
using Requests = std::vector<sim::Request>;

// Asks for the 32 bytes of serial text; the two bytes that follow it in a reply come from request
// 0xFF.
const sim::Request SerialRequest = {VendorIn, 0xA2, 0x4050, 1, 32};
constexpr uint16_t OtherVendorId = MakerVendorId ^ 1;

TEST(DevicePath, AnyTextIsParsedWithinItsEnds) {
  // Longer than the 259 characters that an instance may keep.
  const std::u16string Long(300, u'x');
  const struct {
    std::u16string Path;
    uint16_t Vid, Pid;
    std::u16string Instance;
  } Cases[] = {
      {uR"(\\?\usb#vid_f0a7&pid_0628#5&1f&0&2#{class})", 0xF0A7, 0x0628, u"5&1f&0&2"},
      {uR"(\\?\USB#VID_F0A7&PID_062A#5&1F&0&2#{class})", 0xF0A7, 0x062A, u"5&1f&0&2"},
      {uR"(\\?\usb#vid_f0a7&pid_0628#no end)", 0xF0A7, 0x0628, u""},
      {uR"(\\?\usb#vid_f0a7&pid_0628)", 0xF0A7, 0x0628, u""},
      {uR"(\\?\usb#vid_f0a7&pid_062)", 0xF0A7, 0, u""},
      {uR"(\\?\usb#vid_f0g7&pid_628#a#)", 0, 0, u"a"},
      {u"##" + Long + u"#", 0, 0, Long.substr(0, 259)},
      {u"", 0, 0, u""},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(&Case - Cases);
    const std::vector Exact(Case.Path.begin(), Case.Path.end());  // no NUL to stop at
    const std::u16string_view Path(Exact.data(), Exact.size());
    EXPECT_EQ(ParseVid(Path), Case.Vid);
    EXPECT_EQ(ParsePid(Path), Case.Pid);
    EXPECT_TRUE(ExtractPathSerial(Path) == Case.Instance);
  }
}

TEST_F(BasicUsb, ListsSeveralReceivers) {
  char Version[Fx3VersionTextBytes];
  EXPECT_EQ(InitBasicLibUsb(Version), 0);
  EXPECT_STREQ(Version, "1.7.2");
  EXPECT_EQ(IsProcessOn(), 1);

  // Fills the text field to its end, so no NUL follows the text.
  const std::string Full(32, 'F');
  sim::Device& First = Bus.Add({.Serial = "A17", .HardwareId = {3, 9}});
  Bus.Add({.Serial = Full, .HardwareId = {0, 1}});
  EXPECT_EQ(FindDeviceCount(), 2);
  Visit(0);
  // Three characters and 29 zeros make up the 32 bytes, and the hardware id {3, 9} follows as the
  // digits "39".
  EXPECT_EQ(Reply, "A17" + std::string(29, '\0') + "39");
  EXPECT_EQ(First.TakeLog(), (Requests{SerialRequest, {VendorIn, 0xFF, 0, 0, 2}}));
  Visit(1);
  EXPECT_EQ(Reply, Full + "01");
}

TEST_F(BasicUsb, APassKeepsItsIndexesAndTheNextSeesNewReceivers) {
  sim::Device& First = Bus.Add({.Serial = "A"});
  EXPECT_EQ(Visit(0), "A");
  Bus.Add({.Serial = "B"});
  EXPECT_EQ(Visit(0), "A");
  EXPECT_EQ(Visit(1), "B");

  EXPECT_EQ(Visit(0), "A");
  // The pass begun above still counts the absent A, so B keeps index 1; the next find of index 0
  // lists anew, and B moves to 0.
  First.Unplug();
  EXPECT_EQ(Visit(1), "B");
  EXPECT_EQ(Visit(0), "B");
}

TEST_F(BasicUsb, OneThreadMayFindWhileAnotherReads) {
  for (const char* Serial : {"A", "B", "C"}) Bus.Add({.Serial = Serial});
  // Read writes only Reply and Find only Found, so the two threads share no field that either one
  // writes.
  auto Reader = std::async(std::launch::async, [&] {
    std::string Serials;
    for (int Index : {0, 1, 2}) Serials += Read(Index) == 0 ? Reply[0] : '-';
    return Serials;
  });
  for (int Index : {0, 1, 2}) EXPECT_EQ(Find(Index), 0);
  EXPECT_EQ(Reader.get(), "ABC");
}

TEST_F(BasicUsb, RefusesWhatIsNotThere) {
  const auto Results = [&](int Index) {
    return std::vector{Find(Index), Read(Index), ResetDevice(Index, "SIM00001")};
  };
  EXPECT_EQ(FindDeviceCount(), 0);
  EXPECT_EQ(Results(0), std::vector({-6, -6, -6}));
  // Found starts as {1, 1}, so the zeros show that a failed find writes them.
  EXPECT_EQ(Found, Ids(0, 0));

  Bus.Add();
  EXPECT_EQ(Find(1), -1);
  EXPECT_EQ(ResetDevice(1, "SIM00001"), -1);
  EXPECT_EQ(FindDeviceInfo(0, nullptr, nullptr), -1);
  EXPECT_EQ(ReadSN(0, nullptr), -1);
  EXPECT_EQ(ResetDevice(0, nullptr), -1);

  // Eleven receivers now, so index 10 has one behind it and is refused all the same.
  for (int More = 0; More < 10; ++More) Bus.Add();
  for (int Index : {-1, 10}) EXPECT_EQ(Results(Index), std::vector({-1, -1, -1}));

  Bus.FailListing(true);
  EXPECT_EQ(FindDeviceCount(), -1);
  EXPECT_EQ(Results(0), std::vector({-1, -1, -1}));
}

TEST_F(BasicUsb, LeavesOtherDevicesAlone) {
  Bus.Add({.Serial = "A"});
  // These take indexes 1 to 4 even though they are refused, which puts Z at 5.
  sim::Device* Others[] = {&Bus.Add({.VendorId = OtherVendorId}),
                           &Bus.Add({.VendorId = OtherVendorId, .StartsInBootLoader = true}),
                           &Bus.Add({.ProductId = 0x0610}), &Bus.Add({.Path = u"\\\\?\\usb#vid"})};
  Bus.Add({.Serial = "Z"});
  EXPECT_EQ(Visit(0), "A");
  for (int Index = 1; sim::Device * Other : Others) {
    EXPECT_EQ(Find(Index), -2);
    EXPECT_EQ(Found, Ids(0, 0));
    EXPECT_EQ(ResetDevice(Index++, "SIM00001"), -2);
    EXPECT_EQ(Other->TakeLog(), Requests());
  }
  EXPECT_EQ(Visit(5), "Z");
}

TEST_F(BasicUsb, ReadsEachReceiverFoundBehindOtherModels) {
  const struct {
    uint16_t ProductId;
    const char* Serial;
  } Devices[] = {
      {ProductIdGanto, "G"}, {ProductIdMirux, "M1"}, {ProductIdDrimo, "D"}, {ProductIdMirux, "M2"}};
  for (const auto& Device : Devices) {
    Bus.Add({.Serial = Device.Serial, .ProductId = Device.ProductId});
  }
  for (int Index = 0; const auto& Device : Devices) {
    SCOPED_TRACE(Index);
    if (Device.ProductId == ProductIdMirux) {
      EXPECT_EQ(Visit(Index++), Device.Serial);
    } else {
      EXPECT_EQ(Find(Index++), -2);
    }
  }
}

TEST_F(BasicUsb, AFailedSerialReadGivesNothingAndDiscoveryGoesOn) {
  sim::Device& Other = Bus.Add({.Serial = "A"});
  sim::Device& Wanted = Bus.Add({.Serial = "B"});
  const struct {
    std::function<void()> Mishap;
    int Index, Result;
  } Cases[] = {
      {[&] {
         Wanted.Inject({sim::FaultKind::Shorten, sim::IsVendor(0xA2)});
       },
       1, -3},
      {[&] {
         Wanted.Inject({sim::FaultKind::Fail, sim::IsVendor(0xFF)});
       },
       1, -3},
      {[&] { Wanted.SetConditions({.OpenError = platform::ErrorAccessDenied}); }, 1, -1},
      {[] {}, 2, -1},
      {[&] { Wanted.Unplug(); }, 1, -1},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(&Case - Cases);
    EXPECT_EQ(Find(1), 0);
    Case.Mishap();
    EXPECT_EQ(Read(Case.Index), Case.Result);
    // Read fills Reply with question marks first, so this shows that not even the part already
    // read is handed over.
    EXPECT_EQ(Reply, std::string(34, '?'));
  }

  EXPECT_EQ(Find(0), 0);
  // Wanted went in the last case, so this empties the bus, and the result is -6 as for an empty
  // one, not -1.
  Other.Unplug();
  EXPECT_EQ(Read(0), -6);
  Other.Plug();
  EXPECT_EQ(Visit(0), "A");
}

TEST_F(BasicUsb, ResetNeedsTheWholeSerialNumber) {
  const std::string Full(32, 'F');
  sim::Device& Receiver = Bus.Add({.Serial = Full, .ProductId = 0x0618});
  // One character short, one too long, and empty: a match on the first 32 characters alone is not
  // enough.
  for (const std::string& Wrong : {Full.substr(1), Full + "F", std::string()}) {
    EXPECT_EQ(ResetDevice(0, Wrong.c_str()), -3);
    EXPECT_EQ(Receiver.TakeLog(), Requests{SerialRequest});
  }
  Receiver.Inject({sim::FaultKind::Fail, sim::IsVendor(0xA2)});
  EXPECT_EQ(ResetDevice(0, Full.c_str()), -3);
  Receiver.SetConditions({.OpenError = platform::ErrorAccessDenied});
  EXPECT_EQ(ResetDevice(0, Full.c_str()), -1);

  Receiver.SetConditions({});
  // Drops the requests of the failed attempts before the next comparison.
  Receiver.TakeLog();
  EXPECT_EQ(ResetDevice(0, Full.c_str()), 0);
  EXPECT_EQ(Receiver.TakeLog(), (Requests{SerialRequest, {VendorIn, 0xE0}}));
  EXPECT_TRUE(Receiver.State().InBootLoader);
}

}  // namespace
}  // namespace noxa::test
