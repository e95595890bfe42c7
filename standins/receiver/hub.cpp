#include "standins/receiver/hub.h"

namespace noxa::sim {

void Hub::NoteViolation(const std::string& Text) {
  constexpr size_t MostKept = 100;
  if (Complaints.size() < MostKept) Complaints.push_back(Text);
}

void Hub::Announce() {
  const std::scoped_lock Calling(ListenerLock);
  std::vector<Change> Changes;
  {
    const std::scoped_lock Guard(Lock);
    Changes.swap(News);
  }
  for (const auto& [Tell, Path] : Changes) {
    for (BusListener* Listener : Listeners) (Listener->*Tell)(Path);
  }
}

void Hub::Subscribe(BusListener& Listener) {
  const std::scoped_lock Guard(ListenerLock);
  Listeners.push_back(&Listener);
}

void Hub::Unsubscribe(BusListener& Listener) {
  const std::scoped_lock Guard(ListenerLock);
  std::erase(Listeners, &Listener);
}

}  // namespace noxa::sim
