/*
 * Builds the id list that leads from logical ids to numbered resources, and cuts input bytes into
 * values for the menu targets. UseResources adds the list to the caller's entries and installs
 * them together. Input reads front to back, so the order of calls decides which bytes each value
 * gets.
 */
#include "menu_fuzz_world.h"

#include <algorithm>

namespace menufuzz {

void UseResources(std::vector<ce::testing::ResourceEntry> entries, const std::vector<Mapping>& mappings) {
  // The count is big-endian, 300 mappings giving 1, 44; the closing 12 is the length of each row
  // below.
  std::vector<std::uint8_t> list = {
      0, 2, static_cast<std::uint8_t>(mappings.size() >> 8), static_cast<std::uint8_t>(mappings.size()), 0, 12};
  for (const Mapping& m : mappings) {
    std::uint8_t row[12] = {0,
                            0,
                            static_cast<std::uint8_t>(m.tag[0]),
                            static_cast<std::uint8_t>(m.tag[1]),
                            static_cast<std::uint8_t>(m.tag[2]),
                            static_cast<std::uint8_t>(m.tag[3]),
                            0,
                            0,
                            static_cast<std::uint8_t>(m.logicalId >> 8),
                            static_cast<std::uint8_t>(m.logicalId),
                            static_cast<std::uint8_t>(m.number >> 8),
                            static_cast<std::uint8_t>(m.number)};
    list.insert(list.end(), row, row + 12);
  }
  entries.push_back({{0, u"kRIL"}, {1, {}}, std::move(list)});
  ce::testing::UseResources(std::move(entries));
}

std::int16_t Input::coordinate() {
  std::uint8_t how = u8();
  std::uint16_t value = u16();
  // Below 200 the result lies between -60 and 339, 1000 giving 140; otherwise any 16-bit value.
  if (how < 200) return static_cast<std::int16_t>(value % 400 - 60);
  return static_cast<std::int16_t>(value);
}

std::vector<std::uint8_t> Input::bytes(std::size_t n) {
  // Asking for more than is left returns just the rest.
  n = std::min(n, size_ - std::min(at_, size_));
  std::vector<std::uint8_t> out(data_ + at_, data_ + at_ + n);
  at_ += n;
  return out;
}

}  // namespace menufuzz
