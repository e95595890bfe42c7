// The driver's reading of a control code and its two buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "standins/receiver/simulated_bus.h"

namespace noxa::sim {

/// A request on its way. The spans lie in the host's buffers.
struct DriverCall {
  Request Sent;
  std::span<uint8_t> Header{};  ///< Empty for what is no transfer.
  std::span<uint8_t> Data{};
  Completion Done{};

  bool IsBulk() const;
  bool HostSendsData() const;

  /// Each call ends in one of these two, after which the buffers are the host's again.
  void Succeed(size_t DataBytes) const;
  void Fail(platform::SystemError Error) const;

  /// Writes the status of a transaction error into the header.
  void MarkBad() const;
};

/// Throws a Violation at what the driver refuses.
DriverCall DecodeCall(uint32_t Code, std::span<std::byte> In, std::span<std::byte> Out,
                      Completion Done);

/// For the text of a violation.
std::string Describe(const Request& Sent);

}  // namespace noxa::sim
