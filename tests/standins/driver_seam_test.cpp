// Each build's back end of platform/usb_driver.h, against the simulated bus.
#include <chrono>
#include <cstdlib>
#include <mutex>

#include "tests/standins/bare_host.h"
#include "tests/support/environment.h"

namespace noxa::test {
namespace {

using namespace platform;
using namespace std::chrono_literals;
using Paths = std::vector<std::u16string>;
using DriverSeam = BareHost;

TEST_F(DriverSeam, ListsWhatIsPresentInOneClass) {
  const std::u16string Long(700, u'\u00E9');
  Bus.Add({.Path = u""});
  Bus.Add().Unplug();
  Bus.Add({.Path = Long});

  Paths Found;
  EXPECT_EQ(ListDeviceInterfaces(DeviceInterfaceGuid, Found), ErrorSuccess);
  // The receiver that the fixture opened comes first, then the others in the order in which they
  // were added. The unplugged one is left out, and the empty path is kept.
  EXPECT_TRUE(Found == (Paths{Receiver->State().Path, u"", Long}));
  // Found still holds three paths here, so this also checks that a listing replaces what was
  // there.
  EXPECT_EQ(ListDeviceInterfaces({1, 2, 3, {}}, Found), ErrorSuccess);
  EXPECT_TRUE(Found.empty());
  Bus.FailListing(true);
  EXPECT_EQ(ListDeviceInterfaces(DeviceInterfaceGuid, Found), ErrorGenFailure);
}

TEST_F(DriverSeam, SaysWhyADeviceDoesNotOpenOrAnswer) {
  uint32_t Speed = 0;
  const auto AskSpeed = [&] {
    return Usb.Control(DriverGetSpeed, WritableBytesOf(Speed), WritableBytesOf(Speed));
  };
  EXPECT_EQ(AskSpeed().Bytes, 4u);
  EXPECT_EQ(Speed, 4u);

  Receiver->Unplug();
  Receiver->Plug();
  EXPECT_EQ(AskSpeed().Error, ErrorDeviceNotConnected) << "the handle is of its earlier stay";

  EXPECT_EQ(Usb.Open(u"nowhere"), ErrorFileNotFound);
  Receiver->SetConditions({.OpenError = ErrorAccessDenied});
  EXPECT_EQ(Usb.Open(Receiver->State().Path), ErrorAccessDenied);
  // A failed Open gives up the earlier handle too, so this request meets no handle at all.
  EXPECT_EQ(AskSpeed().Error, ErrorInvalidHandle);
}

TEST_F(DriverSeam, APendingTransferEndsInEachWay) {
  const struct {
    std::function<void(Transfer&)> End;
    SystemError Error;
  } Cases[] = {
      {[](Transfer& Block) { Block.Io.Cancel(); }, ErrorOperationAborted},
      {[&](Transfer&) { PipeRequest(DriverAbortPipe); }, ErrorOperationAborted},
      {[&](Transfer&) { Usb.Close(); }, ErrorOperationAborted},
      {[&](Transfer&) { Receiver->Unplug(); }, ErrorDeviceNotConnected},
  };
  for (const auto& [End, Error] : Cases) {
    // Some of these endings close the handle or unplug the receiver, so each case starts with a
    // new one.
    Replace();
    Transfer Block(InEndpoint, 1024);
    EXPECT_EQ(Block.Submit(Usb), ErrorIoPending);
    // Shows that the transfer is still pending, so that what Finish reports must come from End.
    EXPECT_FALSE(Block.Io.Wait(1ms));
    EXPECT_EQ(Block.Io.Result().Error, ErrorIoIncomplete);
    End(Block);
    EXPECT_EQ(Block.Finish().Error, Error);
  }

  Replace();
  // The temporary is destroyed at the end of this statement, with its transfer still pending.
  Transfer(InEndpoint, 1024).Submit(Usb);
  EXPECT_EQ(Receiver->State().PendingTransfers, 0u) << "destruction cancels";
}

/// Exits with 0 if there is one interface, leaving a transfer pending at it.
[[noreturn]] void ExitWhileBusy() {
  Paths Found;
  ListDeviceInterfaces(DeviceInterfaceGuid, Found);
  // std::exit destroys static objects in reverse order, so Block goes before Usb while its
  // transfer is pending.
  static DeviceHandle Usb;
  static Transfer Block(InEndpoint, 1024);
  Usb.Open(Found.at(0));
  std::exit(Found.size() == 1 && Block.Submit(Usb) == ErrorIoPending ? 0 : 1);
}

TEST(FreshProcess, FindsOneReceiverAndExitsWithoutTidyingUp) {
  if (OnWindows) GTEST_SKIP() << "there the bus needs a test's redirection";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The pattern also requires that the child writes nothing to its error output.
  EXPECT_EXIT(ExitWhileBusy(), testing::ExitedWithCode(0), "^$");
}

// Notes arrivals and removals by product digits. The lock lets Seen copy the list while the bus
// reports from another thread.
class ChangeLog final : public sim::BusListener {
 public:
  Paths Seen() {
    const std::scoped_lock Guard(Lock);
    return Changes;
  }

 private:
  void OnArrival(const std::u16string& Path) override { Note(u"+", Path); }
  void OnRemoval(const std::u16string& Path) override { Note(u"-", Path); }
  void Note(const std::u16string& Sign, const std::u16string& Path) {
    const std::scoped_lock Guard(Lock);
    // In a path that starts with \\?\USB#VID_F0A7&PID_ the four product digits begin at index 21.
    Changes.push_back(Sign + Path.substr(21, 4));
  }

  std::mutex Lock;
  Paths Changes;
};

TEST_F(DriverSeam, ListenersFollowAReceiverThroughItsBootLoader) {
  ChangeLog Log;
  Bus.Subscribe(Log);
  In(0xE0, 0, 0, 0);
  EXPECT_TRUE(Eventually([&] { return Log.Seen() == Paths{u"-0628", u"+0629"}; }));

  // The receiver came back under another path, and the old handle belongs to its earlier stay.
  Usb.Open(Receiver->State().Path);
  // wIndex is the upper half of the address and wValue the lower. Three bytes from 0x40003FFF on
  // put 2 and 3 at 0x40004000, where the next line reads them.
  EXPECT_TRUE(Out(0xA0, 0x3FFF, 0x4000, {1, 2, 3}));
  EXPECT_EQ(In(0xA0, 0x4000, 0x4000, 2), (sim::Bytes{2, 3}));
  // A write without data starts the program at its address instead of storing anything.
  EXPECT_TRUE(Out(0xA0, 0x3000, 0x4000));
  EXPECT_TRUE(Eventually([&] { return Log.Seen().back() == u"+0628"; }));
  EXPECT_EQ(Receiver->State().EntryAddress, 0x40003000u);

  Bus.Unsubscribe(Log);
  Receiver->Unplug();
  // Two removals and two arrivals; the unplugging after Unsubscribe adds nothing.
  EXPECT_EQ(Log.Seen().size(), 4u);
}

}  // namespace
}  // namespace noxa::test
