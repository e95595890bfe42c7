// What tests keep between the host and a device: a log, and faults that wait for their requests.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "standins/receiver/simulated_bus.h"

namespace noxa::sim {

class RequestWatch {
 public:
  /// Logs a request, and gives the fault that strikes it.
  std::optional<FaultKind> Observe(const Request& Sent);

  std::vector<Request> TakeLog();
  void Inject(const Fault& Planned) { Faults.push_back(Planned); }
  void ClearFaults() { Faults.clear(); }
  int FaultsFired() const { return Fired; }

 private:
  std::vector<Request> Log;
  std::vector<Fault> Faults;
  int Fired = 0;
};

}  // namespace noxa::sim
