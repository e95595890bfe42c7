// No hardware has to settle here, so every sleep of the program and of the libraries that it loads
// takes a thousandth of its time.
#include <time.h>

extern "C" int nanosleep(const timespec* Wanted, timespec* Left) {
  const timespec Short = {Wanted->tv_sec / 1000,
                          Wanted->tv_sec % 1000 * 1'000'000 + Wanted->tv_nsec / 1000};
  clock_nanosleep(CLOCK_MONOTONIC, 0, &Short, Left);
  return 0;
}
