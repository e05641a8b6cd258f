// Frame metrics. The stamps keep the device's millisecond count itself: a
// delta counts the 10 ms (1000 ms) boundaries passed since the stamp, which
// is the difference of the two counts divided down, yet stays right when
// the millisecond counter wraps at 2^32 (where the divided counts would
// jump by about 4.29 x 10^9).
#include "ce/kernel.h"
#include "vuv/graphics/metrics.h"

namespace vuv::graphics {
namespace {

struct Metrics {
  std::uint32_t tickStamp = 0;    // milliseconds
  std::uint32_t tickDelta = 0;    // centiseconds
  std::uint32_t secondStamp = 0;  // milliseconds
  std::uint32_t secondDelta = 0;  // seconds
};

Metrics& TheMetrics() {
  static Metrics metrics;
  return metrics;
}

// Boundaries of `unit` milliseconds passed from `stamp` to `now`.
std::uint32_t UnitsPassed(std::uint32_t stamp, std::uint32_t now, std::uint32_t unit) {
  std::uint64_t elapsed = static_cast<std::uint32_t>(now - stamp);
  return static_cast<std::uint32_t>((stamp % unit + elapsed) / unit);
}

}  // namespace

void ResetMetrics() { TheMetrics() = Metrics{}; }

}  // namespace vuv::graphics

using vuv::graphics::TheMetrics;

ZQStatus CGLStartMetrics() {
  TheMetrics() = {};
  return CGLResetMetrics();
}

ZQStatus CGLStopMetrics() { return vuv::status::kOk; }

ZQStatus CGLResetMetrics() {
  CGLResetTicksMetrics();
  return CGLResetSecondsMetrics();
}

ZQStatus CGLResetTicksMetrics() {
  TheMetrics().tickStamp = ce::GetTickCount();
  TheMetrics().tickDelta = 0;
  return vuv::status::kOk;
}

ZQStatus CGLResetSecondsMetrics() {
  TheMetrics().secondStamp = ce::GetTickCount();
  TheMetrics().secondDelta = 0;
  return vuv::status::kOk;
}

ZQStatus CGLUpdateMetrics() {
  CGLUpdateTicksMetrics();
  return CGLUpdateSecondMetrics();
}

ZQStatus CGLUpdateTicksMetrics() {
  std::uint32_t now = ce::GetTickCount();
  TheMetrics().tickDelta = vuv::graphics::UnitsPassed(TheMetrics().tickStamp, now, 10);
  TheMetrics().tickStamp = now;
  return vuv::status::kOk;
}

ZQStatus CGLUpdateSecondMetrics() {
  std::uint32_t now = ce::GetTickCount();
  TheMetrics().secondDelta = vuv::graphics::UnitsPassed(TheMetrics().secondStamp, now, 1000);
  TheMetrics().secondStamp = now;
  return vuv::status::kOk;
}

std::uint32_t CGLGetTicksDelta() { return TheMetrics().tickDelta; }
std::uint32_t CGLGetSecondsDelta() { return TheMetrics().secondDelta; }
