// What the devices of the bus share: its lock, the way to its thread, and its news.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "standins/receiver/bus_driver.h"

namespace noxa::sim {

class Hub {
 public:
  /// Guards the bus and all its devices.
  std::mutex Lock;

  /// Tells the bus's thread that there may be work.
  std::condition_variable Wake;

  /// These need Lock.
  void NoteArrival(const std::u16string& Path) { News.push_back({&BusListener::OnArrival, Path}); }
  void NoteRemoval(const std::u16string& Path) { News.push_back({&BusListener::OnRemoval, Path}); }
  bool HasNews() const { return !News.empty(); }
  void NoteViolation(const std::string& Text);
  std::vector<std::string>& Violations() { return Complaints; }

  /// These must not have it. When Announce returns, listeners have heard all that was noted.
  void Announce();
  void Subscribe(BusListener& Listener);
  void Unsubscribe(BusListener& Listener);

 private:
  struct Change {
    void (BusListener::*Tell)(const std::u16string&);
    std::u16string Path;
  };

  std::vector<Change> News;
  std::vector<std::string> Complaints;

  std::mutex ListenerLock;  // taken before Lock, and held while listeners are called
  std::vector<BusListener*> Listeners;
};

}  // namespace noxa::sim
