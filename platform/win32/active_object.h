#pragma once

#include <windows.h>

#include <memory>

namespace noxa::platform {

struct HandleCloser {
  void operator()(HANDLE Handle) const { CloseHandle(Handle); }
};
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

/// Owns a thread that lives from the loading of its library to the unloading.
///
/// Both happen under the loader lock, where a thread can neither begin nor finish exiting, and
/// where a system call that loads something blocks. Two rules keep the thread out of unmapped code:
///  - Until Init has returned, the thread holds a reference to the library. A host that unloads
///    sooner does not wait; the unloading happens when the thread gives the reference back.
///  - Kill waits for the thread to leave the library's code for good, and not for it to exit.
/// Neither last step may return into the library, so the system's own code takes both.
class ActiveObject {
 public:
  virtual ~ActiveObject() = default;

  /// False when there is no thread.
  bool Start();

 protected:
  /// For the destructor of the derived class. Afterwards the thread runs none of our code.
  void Kill();

  HMODULE Instance() const { return Module; }

 private:
  /// On the thread. May load libraries and wait for the user.
  virtual void Init() noexcept = 0;

  /// On the thread, after Init. Must not need the loader lock.
  virtual void Run() noexcept = 0;

  /// On the unloading thread, after Init. Makes Run return.
  virtual void Flush() noexcept = 0;

  static DWORD WINAPI ThreadEntry(void* Object);
  void ReleaseLibrary();
  [[noreturn]] void LeaveLibrary();

  HMODULE Module = nullptr;
  OwnedHandle Left{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  OwnedHandle Thread;
};

}  // namespace noxa::platform
