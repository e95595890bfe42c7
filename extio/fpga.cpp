#include "extio/fpga.h"

#include <chrono>
#include <new>
#include <thread>

namespace noxa::extio {

using namespace std::chrono_literals;

bool Fpga::NeedsImage(int32_t NewConf) const {
  return !State.FpgaLoaded || HwConfTable[NewConf].FpgaImage != Conf()->FpgaImage;
}

bool Fpga::Configure(int32_t NewConf) {
  const HwConfRecord& Record = HwConfTable[NewConf];
  const bool Load = NeedsImage(NewConf);
  State.CurrentHwConf = NewConf;
  if (Load) {
    State.RateIndex.reset();
    State.StatusPeriod = Record.StatusPeriod();
    State.FpgaLoaded = LoadFpgaImage(Record.FpgaImage());
    if (!State.FpgaLoaded) return false;
  }
  if (Record.GroupARateIndex != State.RateIndex) {
    State.RateIndex.reset();
    if (!SwitchSampleRate(*Record.GroupARateIndex)) return Error.Fail(ExtIoErrorClockOrRateSwitch);
    State.RateIndex = Record.GroupARateIndex;
  }
  return Device.ReadStatusRegister() && WriteFrontEndRegister(State.FpgaCtrlValue) &&
         Device.WriteRegister(RegisterFormat, Record.Reg2000Value);
}

bool Fpga::WriteFrontEndRegister(uint8_t Value) {
  State.FpgaCtrlValue = Value;
  return Device.WriteRegister(RegisterFpgaCtrl, Value);
}

bool Fpga::LoadFpgaImage(std::span<const std::byte> Image) try {
  const auto Begin = VendorRequest::Wide(RequestFpgaBegin, static_cast<uint32_t>(Image.size()));
  if (ReadVendorValue<RequestCode>(Device.Handle, Begin) != RequestFpgaBegin ||
      !VendorRequestOut(Device.Handle, {RequestFpgaProgram})) {
    return Error.Fail(ExtIoErrorFpgaBegin);
  }
  std::this_thread::sleep_for(10ms);
  if (!Device.SendBulk(Image)) return Error.Fail(ExtIoErrorFpgaTransfer);
  std::this_thread::sleep_for(10ms);
  const bool Done = ReadVendorValue<uint8_t>(Device.Handle, {RequestFpgaDone}).value_or(0) != 0;
  return Done || Error.Fail(ExtIoErrorFpgaNotDone);
} catch (const std::bad_alloc&) {
  return Error.Fail(ExtIoErrorFpgaImage);
}

bool Fpga::SwitchSampleRate(uint16_t RateIndex) {
  constexpr uint16_t Begin = 1, End = 0;
  if (!VendorRequestOut(Device.Handle, {RequestRateSwitch, Begin, RateIndex})) return false;
  std::this_thread::sleep_for(11ms);
  if (!VendorRequestOut(Device.Handle, {RequestRateSwitch, End, RateIndex})) return false;
  std::this_thread::sleep_for(1ms);
  return true;
}

}  // namespace noxa::extio
