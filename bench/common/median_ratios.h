// Ratios between benchmarks that hold on a loaded machine: every benchmark
// runs in several repetitions, interleaved in random order with the others,
// and a ratio is taken between the medians of the repetitions, never from
// one run. Times are the benchmark thread's CPU time (as the rate counters
// are), since on a shared machine the wall clock also counts the time the
// thread waited for a core.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// benchmark::Initialize with `repetitions` interleaved repetitions unless
// the command line names its own.
void InitializeInterleaved(int* argc, char** argv, int repetitions = 9);

// Prints as the console does, and keeps each repetition's time per
// iteration and counters by the benchmark's name (as the console shows it,
// without the aggregates' suffixes).
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;

  bool has(const std::string& name) const { return seconds_.count(name) != 0; }
  // The median over the repetitions of the CPU seconds per iteration, or of
  // a counter's value; 0 when there is none.
  double medianSeconds(const std::string& name) const;
  double medianCounter(const std::string& name, const std::string& counter) const;

  // "what  X.XX times the speed of PEER (aim: ...)": the peer's median time
  // over ours. Nothing when either did not run.
  double speedRatio(const std::string& ours, const std::string& peer) const;
  void printSpeedRatio(const std::string& what, const std::string& ours, const std::string& peer,
                       const std::string& aim = "") const;

 private:
  std::map<std::string, std::vector<double>> seconds_;
  std::map<std::string, std::map<std::string, std::vector<double>>> counters_;
};

double Median(std::vector<double> values);

}  // namespace bench
