#pragma once

#include <array>
#include <optional>
#include <string>

#include "dsplib/frame/block_pipeline.h"
#include "dsplib/frame/extio_module.h"

namespace noxa {

/// The receiver that InitDspLib asks for.
struct WantedHardware {
  uint16_t HwVendorId;
  uint16_t HwModel;
  SerialBlock SerialNumber;
  bool EepromWriteEnable;
};

/// Opens, configures, starts and stops the hardware through its module, on the command thread.
class HardwareHost {
 public:
  struct ConfDescription {
    uint32_t NumChannels;
    std::string Text;
  };

  explicit HardwareHost(BlockPipeline& Pipeline) : Pipeline(Pipeline) {}

  /// Loads the model's module, and forgets the frequencies.
  void Load(uint16_t Model);

  /// These two give bits of HwStatusBit.
  uint32_t OpenHardware(const WantedHardware& Wanted, IqCallback Callback);
  uint32_t StartHardware();
  void StopHardware();

  std::optional<ConfDescription> DescribeConf(uint32_t NConfIdx);
  bool SelectConf(uint32_t NConfIdx);

  uint16_t GetModel() const { return HwModel; }
  const StartReply& GetNames() const { return Names; }

  ExtIoModule Module;

  /// Hz. A module with more channels than the library reads them all.
  std::array<double, ExtIoMaxChannels> HwLoFrequency{};

 private:
  static constexpr size_t MaxConfs = 128;

  uint32_t InitHardware();
  uint32_t ExplainOpenFailure();
  bool ReadHwVersionText();
  bool HasTwoStreams(uint32_t NConfIdx) const;

  BlockPipeline& Pipeline;
  uint16_t HwModel = 0;
  StartReply Names{};
  std::array<CallbackLayout, MaxConfs> HwConfInfoTable;
};

}  // namespace noxa
