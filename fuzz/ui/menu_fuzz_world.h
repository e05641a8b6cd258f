// What the menu fuzz targets run in: a headless device with a 240 x 320
// screen and back buffer, a blob map holding a font of boxes, frame pieces,
// arrows, soft-key buttons and a 0 x 0 blob; the game's hooks drawing for
// real into the back buffer (clipped, so a stray coordinate shows as a
// sanitizer report only when the engine writes memory itself); and the
// resources a target gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ce/testing_resources.h"

namespace menufuzz {

constexpr std::uint16_t kFont = 100;
constexpr std::uint16_t kFrame[8] = {400, 401, 402, 403, 404, 405, 406, 407};
constexpr std::uint16_t kArrows[2] = {460, 461};
constexpr std::uint16_t kButtons[2] = {470, 471};
constexpr std::uint16_t kEmptyBlob = 450;

void StartOnce();
// The resources: these entries, plus a resource-id list mapping each
// (tag, logical id) pair to its number for any mode and language.
struct Mapping {
  const char* tag;
  std::uint16_t logicalId;
  std::uint16_t number;
};
void UseResources(std::vector<ce::testing::ResourceEntry> entries, const std::vector<Mapping>& mappings);

// Reads the input from the front; zeros once it runs out.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t u8() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint16_t u16() { return static_cast<std::uint16_t>(u8() << 8 | u8()); }
  // A coordinate, often near the screen, sometimes at the extremes.
  std::int16_t coordinate();
  std::vector<std::uint8_t> bytes(std::size_t n);

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace menufuzz
