#include "standins/receiver/request_watch.h"

#include <utility>

namespace noxa::sim {
namespace {

// The log is bounded, since nobody reads that of a receiver that streams for days.
constexpr size_t KeptRequests = 16384;
constexpr size_t ForgottenAtOnce = 4096;

}  // namespace

std::optional<FaultKind> RequestWatch::Observe(const Request& Sent) {
  if (Log.size() == KeptRequests + ForgottenAtOnce) {
    Log.erase(Log.begin(), Log.begin() + ForgottenAtOnce);
  }
  Log.push_back(Sent);

  for (Fault& Planned : Faults) {
    if (Planned.Times <= 0 || (Planned.Matches && !Planned.Matches(Sent))) continue;
    if (Planned.Skip > 0) {
      --Planned.Skip;
      continue;
    }
    --Planned.Times;
    ++Fired;
    return Planned.Kind;
  }
  return std::nullopt;
}

std::vector<Request> RequestWatch::TakeLog() { return std::exchange(Log, {}); }

}  // namespace noxa::sim
