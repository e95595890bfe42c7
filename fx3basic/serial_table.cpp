#include "fx3basic/serial_table.h"

#include <chrono>
#include <utility>

namespace noxa {
namespace {

constexpr std::chrono::seconds TurnLimit(2);

}  // namespace

bool SerialTable::Store(int Index, std::u16string Instance) {
  std::unique_lock Guard(Lock);
  if (!TurnChanged.wait_for(Guard, TurnLimit, [&] { return !SerialTableReady; })) return false;
  PathSerialTable[Index] = std::move(Instance);
  SerialTableReady = true;
  TurnChanged.notify_all();
  return true;
}

std::optional<std::u16string> SerialTable::Take(int Index) {
  std::unique_lock Guard(Lock);
  if (!TurnChanged.wait_for(Guard, TurnLimit, [&] { return SerialTableReady; })) return {};
  SerialTableReady = false;
  TurnChanged.notify_all();
  return PathSerialTable[Index];
}

void SerialTable::PassTurn() {
  const std::lock_guard Guard(Lock);
  SerialTableReady = false;
  TurnChanged.notify_all();
}

}  // namespace noxa
