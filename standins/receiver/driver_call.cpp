#include "standins/receiver/driver_call.h"

#include <array>
#include <cstdio>

#include "standins/receiver/wire.h"

namespace noxa::sim {
namespace {

enum ControlCode : uint32_t {
  ControlTransferCode = 0x220020,
  ResetPipeCode = 0x22002C,
  AbortPipeCode = 0x220044,
  BulkTransferCode = 0x22004B,
  SpeedCode = 0x22004C,
};

struct Field {
  size_t Offset, Size;

  std::span<uint8_t> In(std::span<uint8_t> Header) const { return Header.subspan(Offset, Size); }
  uint32_t Of(std::span<uint8_t> Header) const { return ReadLittleEndian(In(Header)); }
};

constexpr size_t HeaderBytes = 38;
constexpr Field RequestType{0, 1}, RequestCode{1, 1}, Value{2, 2}, Index{4, 2}, Length{6, 2},
    Timeout{8, 4}, Reserved{12, 1}, Endpoint{13, 1}, NtStatus{14, 4}, UsbdStatus{18, 4},
    IsoOffset{22, 4}, IsoLength{26, 4}, BufferOffset{30, 4}, BufferLength{34, 4};

constexpr uint32_t ControlTimeoutMs = 5000;
constexpr uint8_t GetDescriptor = 6;
constexpr uint8_t EndpointInBit = 0x80;

std::span<uint8_t> AsOctets(std::span<std::byte> Buffer) {
  return {reinterpret_cast<uint8_t*>(Buffer.data()), Buffer.size()};
}

void RequireZero(std::span<uint8_t> Header, std::initializer_list<Field> Unused) {
  for (const Field Each : Unused) Require(Each.Of(Header) == 0, "an unused header field is not 0");
}

RequestKind ControlKind(std::span<uint8_t> Header) {
  const uint32_t Type = RequestType.Of(Header);
  if (Type == 0x40) return RequestKind::VendorOut;
  if (Type == 0xC0) return RequestKind::VendorIn;
  Require(Type == 0x80 && RequestCode.Of(Header) == GetDescriptor, "unknown type of request");
  return RequestKind::Descriptor;
}

DriverCall DecodeControl(std::span<uint8_t> In, std::span<uint8_t> Out) {
  Require(In.size() >= HeaderBytes && In.data() == Out.data() && In.size() == Out.size(),
          "a control transfer needs one buffer that starts with a header");
  const auto Header = In.first(HeaderBytes), Data = In.subspan(HeaderBytes);
  RequireZero(Header, {Reserved, Endpoint, IsoOffset, IsoLength});
  Require(Timeout.Of(Header) == ControlTimeoutMs, "a control transfer has the wrong time limit");
  Require(BufferOffset.Of(Header) == HeaderBytes && BufferLength.Of(Header) == Data.size() &&
              Length.Of(Header) == Data.size(),
          "a control transfer's header does not describe its buffer");

  Request Sent{ControlKind(Header), static_cast<uint8_t>(RequestCode.Of(Header)),
               static_cast<uint16_t>(Value.Of(Header)), static_cast<uint16_t>(Index.Of(Header)),
               Length.Of(Header)};
  if (Sent.Kind == RequestKind::VendorOut) Sent.Data.assign(Data.begin(), Data.end());
  return {Sent, Header, Data};
}

DriverCall DecodeBulk(std::span<uint8_t> Header, std::span<uint8_t> Data) {
  Require(Header.size() == HeaderBytes && !Data.empty(), "a bulk transfer needs a header and data");
  RequireZero(Header, {RequestType, RequestCode, Value, Index, Length, Timeout, Reserved, IsoOffset,
                       IsoLength, BufferOffset, BufferLength});
  const auto Address = static_cast<uint8_t>(Endpoint.Of(Header));
  return {{.Kind = Address & EndpointInBit ? RequestKind::BulkIn : RequestKind::BulkOut,
           .Length = static_cast<uint32_t>(Data.size()),
           .Endpoint = Address},
          Header,
          Data};
}

DriverCall Decode(uint32_t Code, std::span<uint8_t> In, std::span<uint8_t> Out) {
  switch (Code) {
    case ControlTransferCode:
      return DecodeControl(In, Out);
    case BulkTransferCode:
      return DecodeBulk(In, Out);
    case ResetPipeCode:
    case AbortPipeCode:
      Require(In.size() == 1 && Out.empty(), "a pipe request takes one byte and gives none");
      return {{.Kind = Code == ResetPipeCode ? RequestKind::ResetPipe : RequestKind::AbortPipe,
               .Endpoint = In[0]}};
    case SpeedCode:
      Require(In.size() == 4 && Out.size() == 4, "the speed request takes and gives four bytes");
      return {{.Kind = RequestKind::Speed, .Length = 4}, {}, Out};
    default:
      throw Violation("unknown control code");
  }
}

}  // namespace

bool DriverCall::IsBulk() const {
  return Sent.Kind == RequestKind::BulkIn || Sent.Kind == RequestKind::BulkOut;
}

bool DriverCall::HostSendsData() const {
  return Sent.Kind == RequestKind::VendorOut || Sent.Kind == RequestKind::BulkOut;
}

void DriverCall::Succeed(size_t DataBytes) const {
  const size_t Returned = DataBytes + (IsBulk() ? 0 : Header.size());
  Done.Notify(Done.Context, {platform::ErrorSuccess, static_cast<uint32_t>(Returned)});
}

void DriverCall::Fail(platform::SystemError Error) const { Done.Notify(Done.Context, {Error, 0}); }

void DriverCall::MarkBad() const {
  if (Header.empty()) return;
  WriteLittleEndian(NtStatus.In(Header), 0xC0000001);
  WriteLittleEndian(UsbdStatus.In(Header), 0xC0000011);
}

DriverCall DecodeCall(uint32_t Code, std::span<std::byte> In, std::span<std::byte> Out,
                      Completion Done) {
  DriverCall Call = Decode(Code, AsOctets(In), AsOctets(Out));
  Call.Done = Done;
  return Call;
}

std::string Describe(const Request& Sent) {
  std::array<char, 96> Text;
  std::snprintf(Text.data(), Text.size(),
                "bRequest 0x%02X, wValue 0x%04X, wIndex 0x%04X, %u bytes, endpoint 0x%02X",
                Sent.bRequest, Sent.wValue, Sent.wIndex, Sent.Length, Sent.Endpoint);
  return Text.data();
}

}  // namespace noxa::sim
