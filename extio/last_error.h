#pragma once

#include <atomic>

#include "noxa/extio.h"

namespace noxa::extio {

/// The module's last failure, which the worker passes to the host with each block.
class LastError {
 public:
  /// Always false, for the failing operation to return.
  bool Fail(ExtIoError Code) {
    ModuleErrorCode = Code;
    return false;
  }

  void Clear() { ModuleErrorCode = ExtIoErrorNone; }
  ExtIoError Code() const { return ModuleErrorCode; }

 private:
  std::atomic<ExtIoError> ModuleErrorCode = ExtIoErrorNone;
};

}  // namespace noxa::extio
