#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace noxa {

/// A mutex that is granted in the order of asking. With std::mutex, a thread that takes it block
/// after block without a pause can keep a command waiting for ever.
class FairMutex {
 public:
  void lock() {
    std::unique_lock Lock(Guard);
    const uint32_t Ticket = NextTicket++;
    Turn.wait(Lock, [&] { return Serving == Ticket; });
  }

  void unlock() {
    const std::lock_guard Lock(Guard);
    if (++Serving != NextTicket) Turn.notify_all();
  }

 private:
  std::mutex Guard;
  std::condition_variable Turn;
  uint32_t NextTicket = 0;
  uint32_t Serving = 0;
};

}  // namespace noxa
