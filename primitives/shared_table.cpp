#include "primitives/shared_table.h"

#include <map>
#include <mutex>

namespace noxa {
namespace {

/// Stages that outlive the registry when the library is unloaded free their tables without it.
constinit bool RegistryGone = false;

struct Registry {
  ~Registry() { RegistryGone = true; }

  std::mutex Busy;  // by the threads that build and free stages, for each look-up or change
  std::map<SharedTableKey, std::weak_ptr<const void>> Tables;
};

Registry& Tables() {
  static Registry Instance;
  return Instance;
}

}  // namespace

std::shared_ptr<const void> FindSharedTable(const SharedTableKey& Key) {
  Registry& Shared = Tables();
  const std::lock_guard Lock(Shared.Busy);
  const auto Found = Shared.Tables.find(Key);
  return Found == Shared.Tables.end() ? nullptr : Found->second.lock();
}

std::shared_ptr<const void> RegisterSharedTable(const SharedTableKey& Key,
                                                const std::shared_ptr<const void>& Made) {
  Registry& Shared = Tables();
  const std::lock_guard Lock(Shared.Busy);
  std::weak_ptr<const void>& Entry = Shared.Tables[Key];
  if (std::shared_ptr<const void> Living = Entry.lock()) return Living;
  Entry = Made;
  return Made;
}

// Another thread may have registered a new table under Key since the last holder let go.
void ForgetSharedTable(const SharedTableKey& Key) noexcept {
  if (RegistryGone) return;
  Registry& Shared = Tables();
  const std::lock_guard Lock(Shared.Busy);
  const auto Found = Shared.Tables.find(Key);
  if (Found != Shared.Tables.end() && Found->second.expired()) Shared.Tables.erase(Found);
}

}  // namespace noxa
