#include "platform/win32/active_object.h"

#include <bit>
#include <iterator>

namespace noxa::platform {
namespace {

constexpr DWORD KillLimitMs = 2000;

/// In the order of the handles that say so.
enum ThreadState : DWORD { HasLeft = WAIT_OBJECT_0, IsDead, StillInside = WAIT_TIMEOUT };

}  // namespace

bool ActiveObject::Start() {
  if (!Left) return false;
  Thread.reset(CreateThread(nullptr, 0, ThreadEntry, this, CREATE_SUSPENDED, nullptr));
  if (!Thread) return false;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                     reinterpret_cast<LPCWSTR>(&ThreadEntry), &Module);
  ResumeThread(Thread.get());
  return true;
}

void ActiveObject::Kill() {
  if (!Thread) return;
  const HANDLE Ends[] = {Left.get(), Thread.get()};
  // An exiting process has cut the thread down, perhaps holding locks that Flush would need.
  if (WaitForMultipleObjects(std::size(Ends), Ends, FALSE, 0) == IsDead) return;
  Flush();
  // Only foreign code, such as a hook that waits for the loader lock, can hold the thread up.
  if (WaitForMultipleObjects(std::size(Ends), Ends, FALSE, KillLimitMs) == StillInside) {
    TerminateThread(Thread.get(), 0);
  }
}

DWORD WINAPI ActiveObject::ThreadEntry(void* Object) {
  auto& Self = *static_cast<ActiveObject*>(Object);
  Self.Init();
  Self.ReleaseLibrary();
  Self.Run();
  Self.LeaveLibrary();
}

// The reference may be the last, so it is dropped by a thread whose whole code is FreeLibrary.
void ActiveObject::ReleaseLibrary() {
  const auto Routine = std::bit_cast<LPTHREAD_START_ROUTINE>(&FreeLibrary);
  const OwnedHandle Releaser(CreateThread(nullptr, 0, Routine, Module, 0, nullptr));
}

// The sleep runs both queued calls in turn, and the second does not return.
void ActiveObject::LeaveLibrary() {
  const HANDLE Self = GetCurrentThread();
  QueueUserAPC(std::bit_cast<PAPCFUNC>(&SetEvent), Self, std::bit_cast<ULONG_PTR>(Left.get()));
  QueueUserAPC(ExitThread, Self, 0);
  for (;;) SleepEx(INFINITE, TRUE);
}

}  // namespace noxa::platform
