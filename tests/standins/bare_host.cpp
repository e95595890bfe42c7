/*
 * Drives a simulated receiver through bare vendor requests and bulk transfers. The constructor
 * opens a new receiver; Configure then loads the clock and the FPGA, sets the sample width and
 * resets the pipe, after which Receive can read samples. WordBytes links the two: Configure sets
 * it to what the receiver will send, and Receive sizes and decodes its transfer by it. The
 * destructor closes the handle before it checks the bus for open handles and violations.
 */
#include "tests/standins/bare_host.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/control_transfer.h"

namespace noxa::test {
namespace {

template <class Word>
Signal ToSamples(const sim::Bytes& Wire) {
  std::vector<Word> Words(Wire.size() / sizeof(Word));
  std::memcpy(Words.data(), Wire.data(), Wire.size());
  // Maps the integer range to -1 up to 1: for 16 bits the scale is 2^-15, so -32768 becomes -1.
  const float Scale = std::ldexp(1.0f, 1 - 8 * int{sizeof(Word)});
  Signal Samples;
  for (size_t Index = 0; Index < Words.size(); Index += 2) {
    Samples.push_back(Complex(float(Words[Index]), float(Words[Index + 1])) * Scale);
  }
  return Samples;
}

}  // namespace

platform::SystemError Transfer::Submit(const platform::DeviceHandle& Usb) {
  // The driver is given views of this object's own Header and Data, so the object must stay in
  // place until the transfer has ended.
  return Io.Submit(Usb, DriverBulkTransfer, WritableBytesOf(Header),
                   std::as_writable_bytes(std::span(Data)));
}

platform::IoResult Transfer::Finish() {
  Io.Wait(std::chrono::seconds(60));
  return Io.Result();
}

BareHost::BareHost() { Replace(); }

BareHost::~BareHost() {
  Usb.Close();
  EXPECT_EQ(Bus.OpenHandles(), 0u);
  EXPECT_EQ(Bus.Violations(), std::vector<std::string>{});
}

void BareHost::Replace() {
  Receiver = &EmptyBus().Add();
  EXPECT_EQ(Usb.Open(Receiver->State().Path), platform::ErrorSuccess);
}

bool BareHost::Out(uint8_t bRequest, uint16_t wValue, uint16_t wIndex, const sim::Bytes& Data) {
  return VendorRequestOut(Usb, {RequestCode{bRequest}, wValue, wIndex},
                          std::as_bytes(std::span(Data)));
}

sim::Bytes BareHost::In(uint8_t bRequest, uint16_t wValue, uint16_t wIndex, size_t Length) {
  sim::Bytes Data(Length);
  const bool Answered = VendorRequestIn(Usb, {RequestCode{bRequest}, wValue, wIndex},
                                        std::as_writable_bytes(std::span(Data)));
  return Answered ? Data : sim::Bytes{};
}

bool BareHost::PipeRequest(DriverCode Code) {
  uint8_t Endpoint = InEndpoint;
  return Usb.Control(Code, WritableBytesOf(Endpoint), {}).Error == platform::ErrorSuccess;
}

bool BareHost::WriteClock(uint8_t Register, uint8_t Value) {
  return Out(0xBA, Register, 0x70, {Value});
}

void BareHost::LoadClock() {
  // A failed request gives no bytes, and at(0) then throws instead of passing on a made-up value.
  const auto Read = [&](uint8_t Register) { return In(0xBB, Register, 0x70, 1).at(0); };
  WriteClock(230, 0x10);
  WriteClock(53, 0x00);
  WriteClock(54, 0x08);
  WriteClock(246, 0x02);
  EXPECT_EQ(Read(218), 0x11);
  EXPECT_EQ(Read(218), 0x00);
  // Registers 235 to 237 are copied to 45 to 47 once 218 has read 0x00; of the last one just the
  // low two bits are kept.
  WriteClock(45, Read(235));
  WriteClock(46, Read(236));
  WriteClock(47, Read(237) & 3);
  WriteClock(49, 0x80);
  WriteClock(230, 0x00);
}

void BareHost::SwitchToLowClock() {
  Out(0xE8, 1, 1);
  WriteClock(53, 0x80);
  WriteClock(54, 0x0A);
  Out(0xE8, 0, 1);
}

bool BareHost::LoadFpga(const sim::Bytes& Image) {
  // The length is split over two 16-bit fields: 2453092 is 0x256E64, so 0x6E64 goes first and 0x25
  // second.
  EXPECT_EQ(In(0xE3, FpgaImageBytes & 0xFFFF, FpgaImageBytes >> 16, 1), sim::Bytes{0xE3});
  Out(0xE4, 0, 0);
  Transfer Whole(OutEndpoint, 0);
  Whole.Data = Image;
  Whole.Submit(Usb);
  EXPECT_EQ(Whole.Finish().Bytes, Image.size());
  return In(0xE5, 0, 0, 1).at(0) != 0;
}

sim::Bytes BareHost::FpgaImage(uint8_t Design) {
  sim::Bytes Image(FpgaImageBytes, 0xFF);
  std::ranges::copy(sim::Bytes{0x55, 0x99, 0xAA, 0x66, Design}, &Image[16]);
  return Image;
}

void BareHost::Configure(int Number) {
  const auto Index = static_cast<uint8_t>(Number);
  LoadClock();
  // Numbers below 4 share design 0 and are told apart by the 0xE9 requests that follow; the others
  // name their own design.
  EXPECT_TRUE(LoadFpga(FpgaImage(Number < 4 ? 0 : Index)));
  if (Number < 4) {
    Out(0xE9, 1, Index);
    Out(0xE9, 0, Index);
  }
  WordBytes = Number == 6 ? 2 : 4;
  Out(0xBC, 0x2000, 1, {Number == 6 ? uint8_t{0x20} : uint8_t{0x02}});
  PipeRequest(DriverResetPipe);
}

void BareHost::Tune(double Frequency, double ClockHz) {
  // The word is the fraction of the clock in units of 2^-32: 30.72 MHz at 122.88 MHz is 0.25, or
  // 0x40000000. A negative frequency wraps round, so -0.25 gives 0xC0000000.
  const auto Word = static_cast<uint32_t>(std::llround(Frequency / ClockHz * 0x1p32));
  VendorRequestOut(Usb, {RequestFpgaRegister, 0x0001, 4}, BytesOf(Word));
}

Signal BareHost::Receive(size_t Count) {
  Transfer Block(InEndpoint, Count * 2 * WordBytes);
  Block.Submit(Usb);
  EXPECT_EQ(Block.Finish().Bytes, Block.Data.size());
  return WordBytes == 4 ? ToSamples<int32_t>(Block.Data) : ToSamples<int16_t>(Block.Data);
}

}  // namespace noxa::test
