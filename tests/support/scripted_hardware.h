#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "noxa/extio.h"

namespace noxa::test {

/// What a scripted hardware module answers, and what it has been asked. It has no thread: a test
/// calls Callback itself.
struct ScriptedHardware {
  /// The samples of each channel in one callback, for each configuration.
  std::vector<std::vector<int32_t>> Confs = {{12288}};
  int32_t Rate = 192000;
  int32_t SampleType = ExtIoSampleTypeFloat32;
  uint8_t InitResult = 1, OpenResult = 1, SetConfResult = 1, StartResult = 1;

  /// Answers Cmd_ExtIO. At first it knows only the hardware version, 2.1.
  std::function<uint8_t(int32_t Command, uint8_t* Data, int32_t& Length)> OnCommand =
      [](int32_t Command, uint8_t* Data, int32_t& Length) -> uint8_t {
    if (Command != ExtIoCmdReadHwVersion) return false;
    Data[0] = 2;
    Data[1] = 1;
    Length = 2;
    return true;
  };

  IqCallback Callback = nullptr;

  /// The calls that act, such as "OpenHW", "Cmd_ExtIO 54" and "StartHW 7100000".
  std::vector<std::string> Calls;
};

}  // namespace noxa::test

/// The scripted module's one export beyond those of a hardware module.
NOXA_EXPORT void AttachHardware(noxa::test::ScriptedHardware* Hardware);
