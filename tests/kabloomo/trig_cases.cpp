// Prints the angle tables, directions of sample vectors and square roots of
// sample values, one a line, for trig_check.py to compare with Python's math.
#include <cstdio>
#include <random>

#include "trig.h"

using namespace kabloomo;

int main() {
  for (int d = 0; d < 360; ++d) std::printf("sin %d %d\ncos %d %d\n", d, Sine(d), d, Cosine(d));
  for (int i = 0; i <= 100; ++i) std::printf("atan %d %d\n", i, ArctangentEntry(i));
  std::mt19937 random(25);
  std::uniform_int_distribution<int> coordinate(-30000, 30000);
  for (int x = -40; x <= 40; ++x) {
    for (int y = -40; y <= 40; ++y) {
      if (x != 0 || y != 0) std::printf("atan2 %d %d %d\n", x, y, Atan2Degrees(x, y));
    }
  }
  for (int n = 0; n < 20000; ++n) {
    const int x = coordinate(random), y = coordinate(random);
    if (x != 0 || y != 0) std::printf("atan2 %d %d %d\n", x, y, Atan2Degrees(x, y));
  }
  for (std::uint32_t k = 1; k <= 65536; ++k) {
    const std::uint32_t square = static_cast<std::uint32_t>(static_cast<std::uint64_t>(k) * k - 1);
    std::printf("isqrt %u %u\n", square, ISqrt(square));
    if (k < 65536) std::printf("isqrt %u %u\n", k * k, ISqrt(k * k));
  }
  std::uniform_int_distribution<std::uint32_t> any;
  for (int n = 0; n < 20000; ++n) {
    const std::uint32_t v = any(random);
    std::printf("isqrt %u %u\n", v, ISqrt(v));
  }
  return 0;
}
