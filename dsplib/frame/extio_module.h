#pragma once

#include <cstdint>
#include <optional>

#include "dsplib/frame/extio_requests.h"
#include "noxa/extio.h"

namespace noxa {

/// The entries of a hardware module. Each one that is not bound does nothing, and fails.
/// Booleans are bytes here, since a module may answer with any value.
class ExtIoModule {
 public:
  static constexpr int NoModule = -1;

  /// Loads the module of a model for the life of the process, and binds its entries up to the first
  /// that is missing. Gives 0, NoModule, or -2 to -15 for that entry.
  int LoadExtIoModule(uint16_t HwModel);

  /// True when the module took the request's bytes.
  template <class T>
  bool Send(ExtIoWrite<T> Request, std::type_identity_t<T> Value) {
    int32_t Count = Request.Preset;
    return Cmd_ExtIO(Request.Code, &Value, &Count) && Count == Request.Length;
  }

  /// The reply, when the module gave all of it.
  template <class T>
  std::optional<T> Fetch(ExtIoRead<T> Request) {
    T Value{};
    return FetchInto(Request, Value) ? std::optional(Value) : std::nullopt;
  }

  /// Value is what the module left there, also after a failure.
  template <class T>
  bool FetchInto(ExtIoRead<T> Request, T& Value) {
    int32_t Count = 0;
    const uint8_t Result = Cmd_ExtIO(Request.Code, &Value, &Count);
    return (Request.OnlyOneIsTrue ? Result == 1 : Result != 0) && Count == sizeof(T);
  }

  template <class Result, class... Arguments>
  struct Entry {
    Result operator()(Arguments... Values) const {
      return Function ? Function(Values...) : Result();
    }

    Result(NOXA_API* Function)(Arguments...) = nullptr;
  };

  Entry<uint8_t, char*, char*, int32_t*> InitHW;
  Entry<uint8_t> OpenHW;
  Entry<int32_t> GetHwConfNum;
  Entry<uint8_t, int32_t, int32_t*, int32_t*, int32_t*, char*> GetHwConfInfo;
  Entry<uint8_t, int32_t> SetHwConf;
  Entry<int32_t> GetHwConf;
  Entry<uint8_t, double*> StartHW;
  Entry<void> StopHW;
  Entry<void> CloseHW;
  Entry<int32_t, int32_t> GetHWSR;
  Entry<int32_t, int32_t, double> SetHWLO;
  Entry<double, int32_t> GetHWLO;
  Entry<int32_t, IqCallback> SetCallbackNoxa;
  Entry<uint8_t, int32_t, void*, int32_t*> Cmd_ExtIO;
};

}  // namespace noxa
