// The input is a device: its path, then its answer to each request in turn, such as descriptors and
// the serial block. The USB library identifies it, and the hardware module opens it and sends data.
#include <algorithm>

#include "build_settings.h"
#include "extio/device_search.h"
#include "fx3basic/device_path.h"
#include "fx3basic/usb_library.h"
#include "standins/receiver/bus_driver.h"
#include "tests/fuzz/fuzz.h"

using namespace noxa;
using namespace noxa::test;
using platform::SystemError;

namespace {

struct InputDriver final : sim::BusDriver {
  SystemError ListInterfaces(const platform::Guid&, std::vector<std::u16string>& Paths) override {
    Paths = {Path};
    return platform::ErrorSuccess;
  }

  SystemError Open(const std::u16string&, sim::Handle& Opened) override {
    Opened = ++OpenHandles;
    return platform::ErrorSuccess;
  }

  void Close(sim::Handle) override { --OpenHandles; }

  SystemError Submit(sim::Handle, uint32_t Code, std::span<std::byte>, std::span<std::byte> Out,
                     sim::Completion Done) override {
    size_t Bytes = Out.size();
    if (Code == DriverBulkTransfer) {
      BulkBytes += Bytes;
    } else {
      const size_t Header = Code == DriverControlTransfer ? sizeof(TransferHeader) : 0;
      // A download that succeeded would be followed by a long wait for the firmware.
      if (Header && Out[1] == std::byte{RequestBootRam}) return platform::ErrorGenFailure;
      // The count is reported as the input has it, also where it is more than was asked for.
      const std::string_view Answer = Input.TakeBytes(Input.Take());
      Answer.copy(reinterpret_cast<char*>(Out.data() + Header), Out.size() - Header);
      Bytes = Header + Answer.size();
    }
    Done.Notify(Done.Context, {platform::ErrorSuccess, uint32_t(Bytes)});
    return platform::ErrorIoPending;
  }

  void Cancel(sim::Handle, const void*) override {}
  void Subscribe(sim::BusListener&) override {}
  void Unsubscribe(sim::BusListener&) override {}

  FuzzInput Input{nullptr, 0};
  std::u16string Path;
  sim::Handle OpenHandles = 0;
  size_t BulkBytes = 0;
} Driver;

void Identify() {
  UsbLibrary Library;
  uint16_t VendorId, ProductId;
  if (Library.FindDeviceInfo(0, VendorId, ProductId) != Fx3Ok) return;
  Check(VendorId == MakerVendorId && ProductId == ProductIdMirux, "only a receiver is found");
  std::array<uint8_t, Fx3SerialReplyBytes> Serial;
  Library.ReadSerial(0, Serial);
}

void OpenAndSend(const std::optional<DeviceSelection>& Wanted) {
  extio::UsbDevice Device;
  const bool Found = extio::FindAndOpenDevice(Wanted, Device) == OpenFound;
  Check(Found == Device.Handle.IsOpen(), "only a device that was found stays open");
  if (!Found) return;
  Check(Device.Endpoints.InAddress >= 0x80 && Device.Endpoints.OutAddress < 0x80,
        "each endpoint has its direction");
  const std::array<std::byte, 600> Data{};
  Driver.BulkBytes = 0;
  Check(!Device.SendBulk(Data) || Driver.BulkBytes == Data.size(), "what is sent arrives");
}

}  // namespace

// It takes the place of the simulated bus.
sim::BusDriver* sim::NoxaBusDriver() { return &Driver; }

int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  FuzzInput& Input = Driver.Input = {Data, Size};
  Driver.Path.resize(Input.Take() * 2);
  for (char16_t& Unit : Driver.Path) Unit = Input.Take<char>();
  Check(ExtractPathSerial(Driver.Path).size() <= MaxPathLength, "the instance text is bounded");

  Identify();
  const DeviceSelection Wanted = {MakerVendorId, ProductIdMirux, "SN1"};
  OpenAndSend(Input.Take() % 2 ? std::optional(Wanted) : std::nullopt);
  Check(Driver.OpenHandles == 0, "every handle is closed");
  return 0;
}
