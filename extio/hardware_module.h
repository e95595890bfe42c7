#pragma once

#include <cstdint>
#include <mutex>
#include <optional>

#include "extio/eeprom.h"
#include "extio/fpga.h"
#include "extio/front_end.h"
#include "extio/stream_worker.h"
#include "extio/system_clock.h"
#include "extio/tuner.h"
#include "noxa/extio.h"

namespace noxa::extio {

/// The export through which the host registered its callback.
enum class CallbackMode { None, Plain, Noxa, NoGui };

/// One receiver and its stream: the parts, and the order in which the exports use them.
class HardwareModule {
 public:
  void Init();
  void RegisterCallback(IqCallback Callback, CallbackMode NewMode);
  bool Open();
  void Close();
  bool SetConf(int32_t Conf);
  bool Start(const double* LoFrequencies);
  bool SetLo(int32_t Channel, double Hz);
  double GetLo(int32_t Channel);
  int32_t SampleRate(int32_t Channel) const;

  bool DeviceOpen() const { return Device.Handle.IsOpen(); }

  /// Held by every export. The stream does not need it, and lets go of it to wait for its thread.
  std::mutex ExportLock;

  LastError Error;
  UsbDevice Device;
  Eeprom Memory{Device, Error};
  Fpga Design{Device, Error};
  SystemClock Clock{Device, Error};
  FrontEnd Front{Device, Error, Memory.Cached()};
  StreamWorker Stream{ExportLock, Device, Error, Front.Gain()};
  Tuner Tuning{Device, Clock, Front, Stream};

  std::optional<DeviceSelection> Selection;
  OpenSearchResult SearchResult = OpenFound;

 private:
  std::optional<DeviceSelection> WantedDevice() const;

  CallbackMode Mode = CallbackMode::None;
  bool Configured = false;  ///< The last SetConf since Open went through to its end.
};

}  // namespace noxa::extio
