// The compressed block, written with two of its operations: runs of one byte
// (op 1 with n = 0, m >= 4) and literals (op 1 with n >= 3, op 0 for one or
// two bytes). Planes are flat art, so runs carry most of the gain.
#include <algorithm>

#include "plane_writer.h"

namespace vuvplane {
namespace {

constexpr std::size_t kHeaderLength = 28;
constexpr std::size_t kLongestRun = 255;
constexpr std::size_t kLongestLiteral = 255;
constexpr std::size_t kShortestRun = 4;

void PutU32LE(std::vector<std::uint8_t>& out, std::size_t at, std::size_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

void Literals(const std::uint8_t* from, std::size_t count, std::vector<std::uint8_t>& actions,
              std::vector<std::uint8_t>& data) {
  while (count) {
    std::size_t n = std::min(count, kLongestLiteral);
    if (n >= 3) {
      actions.push_back(1);
      actions.push_back(static_cast<std::uint8_t>(n));
    } else {
      actions.insert(actions.end(), n, 0);
    }
    data.insert(data.end(), from, from + n);
    from += n, count -= n;
  }
}

}  // namespace

std::vector<std::uint8_t> CompressBlock(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> actions, data;
  std::size_t literalStart = 0, at = 0;
  while (at < bytes.size()) {
    std::size_t run = 1;
    while (at + run < bytes.size() && run < kLongestRun && bytes[at + run] == bytes[at]) ++run;
    if (run < kShortestRun) {
      at += run;
      continue;
    }
    Literals(bytes.data() + literalStart, at - literalStart, actions, data);
    actions.insert(actions.end(), {1, 0, static_cast<std::uint8_t>(run)});
    data.push_back(bytes[at]);
    at += run;
    literalStart = at;
  }
  Literals(bytes.data() + literalStart, bytes.size() - literalStart, actions, data);
  // Header: format 1, its length, the six bytes shipped blocks carry, the
  // unpacked size and the three stream lengths.
  std::vector<std::uint8_t> block(kHeaderLength, 0);
  block[0] = 1;
  block[1] = static_cast<std::uint8_t>(kHeaderLength);
  block[2] = 1, block[4] = 31;
  PutU32LE(block, 8, bytes.size());
  PutU32LE(block, 12, actions.size());
  PutU32LE(block, 16, 0);
  PutU32LE(block, 20, data.size());
  block.insert(block.end(), actions.begin(), actions.end());
  block.insert(block.end(), data.begin(), data.end());
  return block;
}

}  // namespace vuvplane
