// Timing helpers shared by the benchmarks that compare two ways of doing the
// same work in one run: the seconds one call takes, and the median of
// interleaved rounds (robust against a busy machine's outliers).
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench_timing {

// Seconds one call of `f` takes.
template <class F>
double timed(F&& f) {
  auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace bench_timing
