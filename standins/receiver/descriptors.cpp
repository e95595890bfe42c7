#include "standins/receiver/descriptors.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "standins/receiver/wire.h"

namespace noxa::sim {
namespace {

enum DescriptorType : uint8_t {
  DeviceType = 1,
  ConfigurationType = 2,
  StringType = 3,
  InterfaceType = 4,
  EndpointType = 5,
  CompanionType = 0x30,
};

constexpr uint16_t UsEnglish = 0x0409;

constexpr uint8_t Low(size_t Word) { return static_cast<uint8_t>(Word); }
constexpr uint8_t High(size_t Word) { return static_cast<uint8_t>(Word >> 8); }

void Append(Bytes& Whole, DescriptorType Type, const Bytes& Fields) {
  Whole.push_back(Low(2 + Fields.size()));
  Whole.push_back(Type);
  for (const uint8_t Byte : Fields) Whole.push_back(Byte);
}

Bytes Single(DescriptorType Type, const Bytes& Fields) {
  Bytes Whole;
  Append(Whole, Type, Fields);
  return Whole;
}

Bytes DeviceDescriptor(const DeviceSetup& Setup, uint16_t ProductId) {
  const bool Super = Setup.Speed == UsbSpeed::Super;
  const uint8_t UsbVersion = Super ? 3 : 2;
  const uint8_t ControlPacket = Super ? 9 : 64;  // USB 3 gives the power of two
  return Single(DeviceType,
                {0, UsbVersion, 0, 0, 0, ControlPacket, Low(Setup.VendorId), High(Setup.VendorId),
                 Low(ProductId), High(ProductId), 0, 1, 1, 2, 0, 1});
}

Bytes ConfigurationDescriptor(const DeviceSetup& Setup) {
  constexpr uint8_t BusPowered = 0x80, VendorClass = 0xFF, Bulk = 2, MaxBurst = 15;
  const uint16_t Packet = PacketBytes(Setup.Speed);

  Bytes Whole = Single(ConfigurationType, {0, 0, 1, 1, 0, BusPowered, 100});
  Append(Whole, InterfaceType, {0, 0, 2, VendorClass, 0, 0, 0});
  for (const uint8_t Address : {Setup.OutEndpoint, Setup.InEndpoint}) {
    Append(Whole, EndpointType, {Address, Bulk, Low(Packet), High(Packet), 0});
    if (Setup.Speed == UsbSpeed::Super) Append(Whole, CompanionType, {MaxBurst, 0, 0, 0});
  }
  Whole[2] = Low(Whole.size());
  return Whole;
}

Bytes StringDescriptor(std::u16string_view Text) {
  Bytes Fields;
  for (const char16_t Unit : Text) {
    Fields.push_back(Low(Unit));
    Fields.push_back(High(Unit));
  }
  return Single(StringType, Fields);
}

Bytes SoundDescriptor(const DeviceSetup& Setup, uint16_t ProductId, uint16_t wValue) {
  switch (wValue) {
    case 0x0100:
      return DeviceDescriptor(Setup, ProductId);
    case 0x0200:
      return ConfigurationDescriptor(Setup);
    case 0x0300:
      return Single(StringType, {Low(UsEnglish), High(UsEnglish)});
    case 0x0301:
      return StringDescriptor(u"Noxa");
    case 0x0302:
      return StringDescriptor(u"Simulated MIRUX");
    default:
      throw Violation("there is no such descriptor");
  }
}

}  // namespace

uint16_t PacketBytes(UsbSpeed Speed) {
  if (Speed == UsbSpeed::Super) return 1024;
  return Speed == UsbSpeed::High ? 512 : 64;
}

Bytes Descriptor(const DeviceSetup& Setup, uint16_t ProductId, const Request& Sent) {
  Bytes Whole = SoundDescriptor(Setup, ProductId, Sent.wValue);
  if (Setup.EditDescriptor) {
    // Any language passes here, since the list of them may have been spoilt.
    Setup.EditDescriptor(Sent.wValue, Whole);
  } else {
    Require(Sent.wIndex == (Sent.wValue > 0x0300 ? UsEnglish : 0), "there is no such language");
  }
  return Whole;
}

std::u16string InterfacePath(const DeviceSetup& Setup, uint16_t ProductId, unsigned Port) {
  if (Setup.Path) return *Setup.Path;
  const auto& [Data1, Data2, Data3, Tail] = DeviceInterfaceGuid;
  std::array<char, 128> Text;
  const int Length = std::snprintf(
      Text.data(), Text.size(),
      R"(\\?\usb#vid_%04x&pid_%04x#5&2c9e1f4&0&%u#{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x})",
      Setup.VendorId, ProductId, Port, Data1, Data2, Data3, Tail[0], Tail[1], Tail[2], Tail[3],
      Tail[4], Tail[5], Tail[6], Tail[7]);
  return {Text.begin(), Text.begin() + Length};
}

}  // namespace noxa::sim
