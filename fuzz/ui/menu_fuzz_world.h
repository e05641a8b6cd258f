// What the menu fuzz targets add to the ui fuzz world: the blobs they name,
// resources found through a resource-id list, and a reader of the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ce/testing_resources.h"
#include "ui_fuzz_device.h"

namespace menufuzz {

constexpr std::uint16_t kFont = uifuzz::kFont;
constexpr std::uint16_t kFrame[8] = {410, 411, 412, 413, 414, 415, 416, 417};
constexpr std::uint16_t kArrows[2] = {420, 421};
constexpr std::uint16_t kButton = 422;
constexpr std::uint16_t kEmptyBlob = 450;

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
  // A coordinate, mostly near the screen, sometimes anywhere in 16 bits.
  std::int16_t coordinate();
  std::vector<std::uint8_t> bytes(std::size_t n);

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace menufuzz
