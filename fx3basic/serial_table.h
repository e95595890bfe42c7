#pragma once

#include <array>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

namespace noxa {

inline constexpr int MaxDevices = 10;

/// The instance text of the device that was found at each index. Store and Take go in turns, so
/// that a serial number is read after its device was found, also when two threads share the work.
/// Each waits a short while for its turn.
class SerialTable {
 public:
  /// False when the turn does not come.
  bool Store(int Index, std::u16string Instance);

  /// Nothing when the turn does not come, or when no device was ever found at Index.
  std::optional<std::u16string> Take(int Index);

  /// In place of Take, for a reader that has failed already. Does not wait.
  void PassTurn();

 private:
  std::mutex Lock;
  std::condition_variable TurnChanged;
  bool SerialTableReady = false;  // and writable while it is not
  std::array<std::optional<std::u16string>, MaxDevices> PathSerialTable;
};

}  // namespace noxa
