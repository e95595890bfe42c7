// Preloaded by run-x86. The emulator keeps one global descriptor table for all threads, so a thread
// that reloads FS or GS, as Wine does when one starts or takes a signal, would get the thread-local
// data of the newest thread. This moves both registers to local descriptors, one for each thread.
//
// It includes no header, so that it builds without a 32-bit development kit.

typedef void* Routine(void*);
typedef int CreateThread(void*, const void*, Routine*, void*);
void* dlsym(void*, const char*);
void* malloc(unsigned);
void free(void*);
int unsetenv(const char*);
int sched_yield(void);
long syscall(long, ...);

enum { ModifyLdt = 123, WriteLdt = 0x11, SetThreadArea = 243, AnyEntry = -1 };
enum { FirstEntry = 4096, Entries = 4096 };  // Wine takes its own from the bottom

struct Start {
  Routine* Run;
  void* Argument;
};

static char Locked;
static unsigned Owners[Entries];
static unsigned SharedSelector;

static void Lock(void) {
  while (__atomic_test_and_set(&Locked, __ATOMIC_ACQUIRE)) sched_yield();
}
static void Unlock(void) { __atomic_clear(&Locked, __ATOMIC_RELEASE); }

static unsigned GetGs(void) {
  unsigned short Selector;
  __asm__ volatile("mov %%gs, %0" : "=r"(Selector));
  return Selector;
}
static void SetGs(unsigned Selector) { __asm__ volatile("mov %0, %%gs" : : "r"(Selector)); }

/// A writable segment of 4 GiB that begins at the calling thread's own data.
struct Descriptor {
  unsigned Entry, Base, Limit, Flags;
};
static struct Descriptor Describe(unsigned Entry) {
  return (struct Descriptor){Entry, (unsigned)__builtin_thread_pointer(), 0xFFFFF, 0x51};
}

static void MoveGs(void) {
  struct Descriptor Own = Describe(0);
  Lock();
  while (Owners[Own.Entry] && Owners[Own.Entry] != Own.Base) ++Own.Entry;
  Owners[Own.Entry] = Own.Base;
  Unlock();
  Own.Entry += FirstEntry;
  syscall(ModifyLdt, WriteLdt, &Own, sizeof Own);
  SetGs(Own.Entry << 3 | 7);
}

static void* Begin(void* Block) {
  MoveGs();
  const struct Start Wanted = *(struct Start*)Block;
  free(Block);
  return Wanted.Run(Wanted.Argument);
}

// The C library can hand a new thread its data only through the global entry that GS selects.
int pthread_create(void* Thread, const void* Attributes, Routine* Run, void* Argument) {
  CreateThread* Create = dlsym((void*)-1 /* the next library */, "pthread_create");
  struct Start* Block = malloc(sizeof *Block);
  *Block = (struct Start){Run, Argument};
  const unsigned OwnSelector = GetGs();
  struct Descriptor Shared = Describe(SharedSelector >> 3);

  Lock();
  syscall(SetThreadArea, &Shared);
  SetGs(SharedSelector);
  const int Error = Create(Thread, Attributes, Begin, Block);
  SetGs(OwnSelector);
  Unlock();
  if (Error) free(Block);
  return Error;
}

__attribute__((constructor)) static void SetUp(void) {
  unsetenv("LD_PRELOAD");
  SharedSelector = GetGs();
  MoveGs();
  // With no global entry left, Wine gives FS local ones by itself.
  struct Descriptor Spare;
  do {
    Spare = Describe(AnyEntry);
  } while (syscall(SetThreadArea, &Spare) == 0);
}
