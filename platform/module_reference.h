#pragma once

#include <atomic>

namespace noxa::platform {

/// Keeps the calling library loaded. Whatever cannot be torn down under the loader's lock (a
/// thread, a sound card) holds one, so a host that unloads too early leaves the library running
/// instead of crashing it. Destroy it inside an export only, never on a thread of the library's
/// own.
class ModuleReference {
 public:
  ModuleReference() : Handle(Acquire()) { ++Count; }
  ModuleReference(const ModuleReference&) = delete;
  ModuleReference& operator=(const ModuleReference&) = delete;
  ~ModuleReference() {
    --Count;
    Release(Handle);
  }

  static bool AnyExists() { return Count > 0; }

 private:
  static void* Acquire();
  static void Release(void* Module);

  static inline std::atomic<int> Count;
  void* Handle;
};

/// The one object of a library, destroyed when the library is unloaded. If a ModuleReference still
/// exists then, the process is exiting: its threads are dead or still running, and the only safe
/// thing to do with the object is nothing.
template <class T>
class ProcessWide {
 public:
  ProcessWide() : Object() {}
  ~ProcessWide() {
    if (!ModuleReference::AnyExists()) Object.~T();
  }

  T& operator*() { return Object; }
  T* operator->() { return &Object; }

 private:
  union {
    T Object;
  };
};

}  // namespace noxa::platform
