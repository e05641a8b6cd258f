/*
 * Collects the time and counters of each benchmark repetition by name and answers questions about
 * their medians. InitializeInterleaved must run before the benchmarks, to ask for the repetitions;
 * ReportRuns then fills the two maps during the run, and the median and ratio queries read them
 * afterwards. Missing data comes back as 0 throughout, which printSpeedRatio takes as nothing to
 * print.
 */
#include "median_ratios.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace bench {

void InitializeInterleaved(int* argc, char** argv, int repetitions) {
  // Static, so that the argument strings and the pointers to them outlive this call.
  static std::vector<std::string> added;
  static std::vector<char*> args;
  bool named = false;
  // Compares just the flag's 23 characters, so any value after it counts as named.
  for (int i = 1; i < *argc; ++i) named |= std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
  args.assign(argv, argv + *argc);
  if (!named) {
    added = {"--benchmark_repetitions=" + std::to_string(repetitions), "--benchmark_enable_random_interleaving=true"};
    for (std::string& a : added) args.push_back(a.data());
  }
  int count = static_cast<int>(args.size());
  // Added after the count is taken: argv ends in a null pointer that argc does not include.
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
}

// Sorts its own copy, leaving the caller's order alone. An even count averages the middle two: 4,
// 1, 3, 2 gives 2.5.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void MedianReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& r : runs) {
    // Aggregates such as the mean are left out, or they would be counted as further repetitions.
    if (r.run_type != Run::RT_Iteration || r.iterations <= 0 || r.error_occurred) continue;
    const std::string name = r.benchmark_name();
    seconds_[name].push_back(r.cpu_accumulated_time / static_cast<double>(r.iterations));
    for (const auto& [counter, value] : r.counters) counters_[name][counter].push_back(value.value);
  }
  ConsoleReporter::ReportRuns(runs);
}

double MedianReporter::medianSeconds(const std::string& name) const {
  auto found = seconds_.find(name);
  return found == seconds_.end() ? 0 : Median(found->second);
}

double MedianReporter::medianCounter(const std::string& name, const std::string& counter) const {
  auto found = counters_.find(name);
  if (found == counters_.end()) return 0;
  auto values = found->second.find(counter);
  return values == found->second.end() ? 0 : Median(values->second);
}

double MedianReporter::speedRatio(const std::string& ours, const std::string& peer) const {
  const double a = medianSeconds(ours), b = medianSeconds(peer);
  // Times turn into speed by dividing the peer's by ours: 2 ms against 6 ms gives 3. The test also
  // prevents a division by zero.
  return a > 0 && b > 0 ? b / a : 0;
}

void MedianReporter::printSpeedRatio(const std::string& what, const std::string& ours, const std::string& peer,
                                     const std::string& aim) const {
  const double ratio = speedRatio(ours, peer);
  if (ratio <= 0) return;
  const std::string aimText = aim.empty() ? "" : " (aim: " + aim + ")";
  std::printf("%-46s %6.2f times the speed of %s%s\n", what.c_str(), ratio, peer.c_str(), aimText.c_str());
}

}  // namespace bench
