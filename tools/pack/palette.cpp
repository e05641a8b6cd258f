// Colour tables of at most 256 RGB565 colours: the colours themselves when
// there are few enough, else a median cut weighted by how often each occurs,
// every colour then going to the nearest entry.
#include <algorithm>
#include <array>
#include <numeric>

#include "pack.h"

namespace vuvpack {
namespace {

// Reduces a list of colours to a table that a one-byte index can address. A short list passes
// through unchanged; a longer one is split into boxes of similar colours, each box is averaged
// into one entry, and every given colour is then matched against the finished table. Colours and
// counts are parallel lists, and boxes refer to both by index.
constexpr std::size_t kMaxColours = 256;

// Stretches the 5-bit and 6-bit channels to 0..255, so that ranges and distances compare fairly:
// red 31 and green 63 both become 255.
std::array<int, 3> Channels8(std::uint16_t c) {
  return {(c >> 11) * 255 / 31, (c >> 5 & 63) * 255 / 63, (c & 31) * 255 / 31};
}

struct Box {
  std::vector<std::size_t> members;  // indices into the given colours
  int widest = 0;                    // channel with the largest range
  int range = 0;
};

void Measure(Box* box, const std::vector<std::uint16_t>& colours) {
  std::array<int, 3> low{255, 255, 255}, high{0, 0, 0};
  for (std::size_t i : box->members) {
    auto c = Channels8(colours[i]);
    for (int k = 0; k < 3; ++k) low[k] = std::min(low[k], c[k]), high[k] = std::max(high[k], c[k]);
  }
  // Starting below 0 lets even a box of one colour set both fields, with range 0. Ties keep the
  // earlier channel.
  box->range = -1;
  for (int k = 0; k < 3; ++k) {
    if (high[k] - low[k] > box->range) box->range = high[k] - low[k], box->widest = k;
  }
}

std::uint16_t Average(const Box& box, const std::vector<std::uint16_t>& colours,
                      const std::vector<std::uint32_t>& counts) {
  std::array<double, 3> sum{};
  double weight = 0;
  for (std::size_t i : box.members) {
    auto c = Channels8(colours[i]);
    // A count of 0 weighs as 1, so the division below never meets a zero weight.
    const double w = std::max<std::uint32_t>(counts[i], 1);
    for (int k = 0; k < 3; ++k) sum[k] += c[k] * w;
    weight += w;
  }
  auto channel = [&](int k, int bits) { return static_cast<int>(sum[k] / weight / 255.0 * ((1 << bits) - 1) + 0.5); };
  return static_cast<std::uint16_t>(channel(0, 5) << 11 | channel(1, 6) << 5 | channel(2, 5));
}

std::vector<std::uint16_t> MedianCut(const std::vector<std::uint16_t>& colours,
                                     const std::vector<std::uint32_t>& counts) {
  std::vector<Box> boxes(1);
  boxes[0].members.resize(colours.size());
  std::iota(boxes[0].members.begin(), boxes[0].members.end(), 0);
  Measure(&boxes[0], colours);
  while (boxes.size() < kMaxColours) {
    // Single-colour boxes rank as -1, below any box that can be split. If one still wins, nothing
    // is left to split and the loop ends early.
    auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
      return (a.members.size() > 1 ? a.range : -1) < (b.members.size() > 1 ? b.range : -1);
    });
    if (widest->members.size() < 2) break;
    Box& box = *widest;
    const int k = box.widest;
    std::sort(box.members.begin(), box.members.end(),
              [&](std::size_t a, std::size_t b) { return Channels8(colours[a])[k] < Channels8(colours[b])[k]; });
    // Split where half the weight lies on either side, leaving both halves
    // at least one colour.
    std::uint64_t total = 0, seen = 0;
    for (std::size_t i : box.members) total += counts[i];
    // Counts 5, 1, 1, 1 cut after the first colour, since 2 * 5 >= 8. Counts 1, 1, 1, 5 never
    // reach half in the loop, which then stops at 3 and leaves the last colour alone.
    std::size_t cut = 1;
    for (; cut < box.members.size() - 1; ++cut) {
      seen += counts[box.members[cut - 1]];
      if (2 * seen >= total) break;
    }
    Box upper;
    upper.members.assign(box.members.begin() + static_cast<std::ptrdiff_t>(cut), box.members.end());
    box.members.resize(cut);
    Measure(&box, colours);
    Measure(&upper, colours);
    // Must come last: growing the vector can move the boxes and leave `box` dangling.
    boxes.push_back(std::move(upper));
  }
  std::vector<std::uint16_t> table;
  for (const Box& box : boxes) table.push_back(Average(box, colours, counts));
  return table;
}

std::size_t Nearest(const std::vector<std::uint16_t>& table, std::uint16_t colour) {
  const auto c = Channels8(colour);
  std::size_t best = 0;
  long bestDistance = -1;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const auto t = Channels8(table[i]);
    long d = 0;
    for (int k = 0; k < 3; ++k) d += static_cast<long>(t[k] - c[k]) * (t[k] - c[k]);
    // Ties keep the lower index.
    if (bestDistance < 0 || d < bestDistance) best = i, bestDistance = d;
  }
  return best;
}

}  // namespace

// Keeps the top 5, 6 and 5 bits and drops alpha: 0xFF8040FF becomes 0x821F.
std::uint16_t To565(std::uint32_t argb) {
  return static_cast<std::uint16_t>((argb >> 8 & 0xF800) | (argb >> 5 & 0x07E0) | (argb >> 3 & 0x001F));
}

Palette MakePalette(const std::vector<std::uint16_t>& colours, const std::vector<std::uint32_t>& counts) {
  Palette p;
  if (colours.size() <= kMaxColours) {
    p.table = colours;
    for (std::size_t i = 0; i < colours.size(); ++i) p.indexOf.push_back(static_cast<std::uint8_t>(i));
    return p;
  }
  p.table = MedianCut(colours, counts);
  // Matched by distance, not by box, as a colour can lie closer to another box's average than to
  // its own.
  for (std::uint16_t c : colours) p.indexOf.push_back(static_cast<std::uint8_t>(Nearest(p.table, c)));
  return p;
}

}  // namespace vuvpack
