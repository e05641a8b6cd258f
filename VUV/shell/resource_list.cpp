/*
 * Turns a type tag, logical id, graphics mode and language into a resource number by one scan of
 * the list in stored order, after checking its header and extent.
 */
#include "resource_list.h"

#include "byte_order.h"

namespace vuv::shell {
namespace {

int Signed16(const std::uint8_t* p) { return static_cast<std::int16_t>(ReadU16BE(p)); }

}  // namespace

std::int16_t FindResourceMapping(const std::uint8_t* list, std::size_t size, std::uint32_t tag, std::uint16_t logicalId,
                                 std::uint16_t mode, std::uint16_t language) {
  if (!list || size < kResourceListHeader || ReadU16BE(list) != kResourceListVersion) return -1;
  int count = Signed16(list + 2);
  int step = Signed16(list + 4);
  if (count < 0 || step < static_cast<int>(kResourceListRecord)) return -1;
  // Three records of 12 bytes need 36 after the header, so a size of 42. The header check above
  // keeps the subtraction from wrapping.
  if (static_cast<std::size_t>(count) * static_cast<std::size_t>(step) > size - kResourceListHeader) return -1;
  const std::uint8_t* record = list + kResourceListHeader;
  // The logical id is compared first: it rules out nearly every record.
  for (int i = 0; i < count; ++i, record += step) {
    if (Signed16(record + 8) != logicalId || ReadU32BE(record + 2) != tag) continue;
    int recordMode = Signed16(record);
    int recordLanguage = Signed16(record + 6);
    // The first match wins, so a record with a 0 wildcard hides more specific ones stored after
    // it.
    if ((recordMode == mode || recordMode == 0) && (recordLanguage == language || recordLanguage == 0))
      return static_cast<std::int16_t>(ReadU16BE(record + 10));
  }
  return -1;
}

}  // namespace vuv::shell
