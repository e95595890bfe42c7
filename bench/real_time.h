#pragma once

#include <benchmark/benchmark.h>

namespace noxa::bench {

/// Adds the column x_real_time, for iterations that each process this much signal.
inline void ReportRealTime(benchmark::State& State, double Seconds) {
  State.counters["x_real_time"] = {Seconds, benchmark::Counter::kIsIterationInvariantRate};
}

}  // namespace noxa::bench
