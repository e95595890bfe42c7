/*
 * Checks how a firmware image gets into a receiver that waits in its boot loader, and how a
 * running one is sent back there. Finding such a waiting device downloads an image to it, from the
 * embedded data or from a file that an option selects. The image is then followed section by
 * section and compared with the simulated RAM and entry address. The last tests call the arrival
 * record and the loader directly, where failures have different numbers.
 */
#include <cstring>
#include <future>

#include "common/maker_data.h"
#include "fx3basic/arrivals.h"
#include "fx3basic/firmware_loader.h"
#include "noxa/extio.h"
#include "tests/fx3basic/basic_usb.h"

namespace noxa::test {
namespace {

using enum sim::RequestKind;
using Requests = std::vector<sim::Request>;

/// Walks the sections of a sound image.
void ExpectRuns(sim::Device& Receiver, std::string_view Image) {
  // Sections begin behind the four-byte header, each with its length in words and its address;
  // length 0 ends them and gives the entry. For SmallImage the first pair is at 4, its 4 data
  // bytes are at 12, and the closing pair is at 16.
  for (size_t Position = 4;;) {
    uint32_t Header[2];
    std::memcpy(Header, &Image[Position], sizeof Header);
    const auto [Length, Address] = Header;
    if (Length == 0) {
      EXPECT_EQ(Receiver.State().EntryAddress, Address);
      return;
    }
    const std::string_view Data = Image.substr(Position + 8, Length * 4);
    EXPECT_TRUE(Receiver.ReadRam(Address, Data.size()) == sim::Bytes(Data.begin(), Data.end()));
    Position += 8 + Data.size();
  }
}

std::string_view EmbeddedImage() {
  return {reinterpret_cast<const char*>(FirmwareImage().data()), FirmwareImage().size()};
}

TEST_F(BasicUsb, ResetsOneOfSeveralAndStartsItFromTheEmbeddedImage) {
  sim::Device& Bystander = Bus.Add({.Serial = "A"});
  sim::Device& Receiver = Bus.Add({.Serial = "B"});
  ASSERT_EQ(ResetDevice(1, "B"), 0);
  EXPECT_TRUE(Receiver.State().InBootLoader);
  EXPECT_EQ(Bystander.TakeLog(), Requests());

  EXPECT_EQ(Visit(0), "A");
  EXPECT_EQ(Visit(1), "B");
  ExpectRuns(Receiver, EmbeddedImage());
}

TEST_F(BasicUsb, TheHardwareModuleOpensTheReceiverOnceItRuns) {
  Bus.Add({.StartsInBootLoader = true});
  platform::SharedLibrary Module = LoadOnBus("ExtIOmc_NOXA_MIRUX.dll");
  decltype(InitHW)* Init;
  decltype(OpenHW)* Open;
  decltype(CloseHW)* Close;
  ASSERT_TRUE(Module.Bind(Init, "InitHW") && Module.Bind(Open, "OpenHW") &&
              Module.Bind(Close, "CloseHW"));
  char Name[16], Model[16];
  int32_t SampleType;
  Init(Name, Model, &SampleType);

  // The module does not open a receiver that waits in its boot loader; the find in Visit starts
  // the firmware first.
  EXPECT_FALSE(Open());
  Visit(0);
  EXPECT_TRUE(Open());
  Close();
  Module.Unload();
}

TEST_F(BasicUsb, WritesAndReadsEachChunkOfAFileThreeTimes) {
  const ScratchFolder Folder;
  const std::string Data = Filler(4000);
  // The 4000 bytes go out as chunks of 2048 and 1952. The second starts at 0x4000FC00 + 0x800 =
  // 0x40010400, so the carry must reach the high half of the address.
  const std::string Image = ImageHeader + Words({1000, 0x4000FC00}) + Data + Words({0, 0x40010004});
  // What follows the closing pair must be ignored, so no request for address 0x100 may appear.
  WriteFile("own.img", Image + Words({1, 0x100, 5}));
  sim::Device& Receiver = Bus.Add({.StartsInBootLoader = true});
  EXPECT_EQ(SetFwOptions(2, "own.img"), 0);
  ASSERT_EQ(Find(0), 0);

  Requests Wanted = {{VendorIn, 0xA0, 0, 0, 1}};
  const auto AddChunk = [&](uint16_t Low, uint16_t High, const std::string& Bytes) {
    const auto Length = static_cast<uint32_t>(Bytes.size());
    for (int Pass = 0; Pass < 3; ++Pass) {
      Wanted.push_back({VendorOut, 0xA0, Low, High, Length, {Bytes.begin(), Bytes.end()}});
      Wanted.push_back({VendorIn, 0xA0, Low, High, Length});
    }
  };
  AddChunk(0xFC00, 0x4000, Data.substr(0, 2048));
  AddChunk(0x0400, 0x4001, Data.substr(2048));
  Wanted.push_back({VendorOut, 0xA0, 0x0004, 0x4001});
  EXPECT_EQ(Receiver.TakeLog(), Wanted);
  ExpectRuns(Receiver, Image);
}

TEST_F(BasicUsb, AnOptionChoosesTheSourceOfOneDownload) {
  const ScratchFolder Folder;
  WriteFile("small.img", SmallImage);
  sim::Device& Receiver = Bus.Add({.StartsInBootLoader = true});
  const auto ExpectDownload = [&](std::string_view Image) {
    Visit(0);
    ExpectRuns(Receiver, Image);
    EXPECT_EQ(ResetDevice(0, "SIM00001"), 0);
  };

  EXPECT_EQ(SetFwOptions(2, nullptr), 0);
  // The failed find uses up the option as well, for the next download is from the embedded image.
  EXPECT_EQ(Find(0), -1) << "no path is stored";
  ExpectDownload(EmbeddedImage());

  EXPECT_EQ(SetFwOptions(0, std::string(259, 'x').c_str()), 0);
  EXPECT_EQ(SetFwOptions(3, "small.img"), 0);
  ExpectDownload(EmbeddedImage());
  // Value 6 acts as 2 here, and the path is the one stored along with option 3.
  EXPECT_EQ(SetFwOptions(4 + 2, ""), 0);
  ExpectDownload(SmallImage);
  ExpectDownload(EmbeddedImage());
  // The path is one character too long and is refused, but the choice of a file still takes
  // effect, with the path stored before.
  EXPECT_EQ(SetFwOptions(2, std::string(260, 'x').c_str()), -1);
  ExpectDownload(SmallImage);

  if (OnWindows) return;  // where the dialog is real
  EXPECT_EQ(SetFwOptions(1, nullptr), 0);
  ExpectDownload(EmbeddedImage());
}

TEST_F(BasicUsb, ADeviceThatComesBackAsTheWrongKindIsAnError) {
  sim::Device& Receiver = Bus.Add();
  Receiver.SetConditions({.OnRestart = sim::Restart::ComesBackUnchanged});
  EXPECT_EQ(ResetDevice(0, "SIM00001"), -1);
  Receiver.SetConditions({});
  EXPECT_EQ(ResetDevice(0, "SIM00001"), 0);

  Receiver.SetConditions({.OpenError = platform::ErrorAccessDenied});
  EXPECT_EQ(Find(0), -1);
  Receiver.SetConditions({.OnRestart = sim::Restart::ComesBackUnchanged});
  EXPECT_EQ(Find(0), -1);
  EXPECT_EQ(Found, Ids(0, 0));
  Receiver.SetConditions({});
  EXPECT_EQ(Visit(0), "SIM00001");
}

TEST_F(BasicUsb, AnotherBootLoaderDoesNotMakeUpForAFailedReset) {
  sim::Device& Receiver = Bus.Add();
  Receiver.Inject({sim::FaultKind::Unplug, sim::IsVendor(0xE0)});
  auto Reset = std::async(std::launch::async, ResetDevice, 0, "SIM00001");
  // The second boot loader must arrive while the reset still waits, so it is added only once the
  // first device is gone.
  ASSERT_TRUE(Eventually([&] { return !Receiver.State().Present; }));
  Bus.Add({.StartsInBootLoader = true});
  EXPECT_EQ(Reset.get(), -1);
}

TEST(Arrivals, TheFirstSinceTheRequestCountsEvenBeforeTheWaitBegins) {
  sim::Bus& Bus = EmptyBus();
  Arrivals Arrived;
  Arrived.Expect();
  Bus.Add({.Path = u"stale"});
  // Forgets "stale", so the path of "w" is the first to count; it is cut from 300 to 259
  // characters.
  Arrived.Expect();
  Bus.Add({.Path = std::u16string(300, u'w')});
  Bus.Add({.Path = u"later"});
  EXPECT_TRUE(Arrived.Wait() == std::u16string(259, u'w'));
}

/// The exports turn every failed download into -1, so these look one level down.
class Download : public testing::Test {
 protected:
  Download() { Device.Open(Receiver.State().Path); }

  int From(const std::filesystem::path& Path) {
    return static_cast<int>(DownloadFirmwareImage(Path, Device, [] {}));
  }

  int Of(const std::string& Image) {
    WriteFile("test.img", Image);
    return From("test.img");
  }

  ScratchFolder Folder;
  sim::Device& Receiver = EmptyBus().Add({.StartsInBootLoader = true});
  platform::DeviceHandle Device;
};

TEST_F(Download, AFaultyImageIsNeverStarted) {
  const std::string Padding = Filler(2040);
  // A section of one chunk takes six transfers, a write and a read in three passes, and the start
  // would be a seventh. In the last case 2052 bytes follow the length and address: one chunk of
  // 2048 goes out whole, and the next finds only 4 bytes.
  const struct {
    std::string Image;
    int Result;
    size_t Transfers;
  } Cases[] = {
      {"", 6, 0},
      {"C", 3, 0},
      {"X" + SmallImage.substr(1), 3, 0},
      {"CX" + SmallImage.substr(2), 3, 0},
      {"CY", 5, 0},
      {ImageHeader + Words({1}), 5, 0},
      {ImageHeader + Words({2, 0x100, 7}), 5, 0},
      {ImageHeader + Words({1, 0x100, 7}), 5, 6},
      {SmallImage.substr(0, SmallImage.size() - 1), 5, 6},
      {ImageHeader + Words({5, 0x100, 7}), 8, 0},
      // Four times these lengths is 0 and 4 in 32 bits.
      {ImageHeader + Words({0x40000000, 0x100, 0, 0x100}), 8, 0},
      {ImageHeader + Words({0x40000001, 0x100, 7, 0, 0x100}) + Padding, 5, 6},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(&Case - Cases);
    EXPECT_EQ(Of(Case.Image), Case.Result);
    EXPECT_EQ(Receiver.TakeLog().size(), Case.Transfers);
  }
  EXPECT_EQ(From("missing.img"), 6);
  EXPECT_EQ(From(Folder.Path()), 6);
  EXPECT_TRUE(Receiver.State().InBootLoader);
}

TEST_F(Download, OnlyTheThirdPassAndTheStartMustSucceed) {
  using enum sim::FaultKind;
  // The transfers are a write and a read three times, then the start, so skipping 4 hits the third
  // write, 5 the third read and 6 the start. Two failed writes at the beginning cost their reads
  // as well: 2 + 2 + 1 = 5.
  const struct {
    sim::Fault Planned;
    int Result;
    size_t Transfers;
  } Cases[] = {
      {{.Kind = Fail, .Skip = 4}, 1, 5}, {{.Kind = Shorten, .Skip = 4}, 1, 5},
      {{.Kind = Fail, .Skip = 5}, 1, 6}, {{.Kind = Corrupt, .Skip = 5}, 1, 6},
      {{.Kind = Fail, .Skip = 6}, 1, 7}, {{.Kind = Fail, .Times = 2}, 0, 5},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(&Case - Cases);
    Receiver.Inject(Case.Planned);
    EXPECT_EQ(Of(SmallImage), Case.Result);
    EXPECT_EQ(Receiver.TakeLog().size(), Case.Transfers);
  }
  EXPECT_EQ(Receiver.State().EntryAddress, SmallImageEntry);
}

}  // namespace
}  // namespace noxa::test
