// The code that uses the resource-id list (kRIL) and the per-language texts:
// the mapped lookup and the text calls of a game. The input is a logical id,
// the current graphics mode and language (big-endian u16 each), the
// destination's capacity less one (a byte), the list's size (u16) and the
// list, and the rest is the text the lookup finds. The lookup must answer
// as the list says; the text must come back terminated within its capacity,
// as long as the resource says up to that bound.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "byte_order.h"
#include "ce/testing.h"
#include "ce/testing_resources.h"
#include "resource_list.h"
#include "resource_text.h"
#include "vuv/mapped_resource.h"
#include "vuv/system.h"

namespace {

using ce::testing::ResourceEntry;

ResourceEntry Named(const char16_t* type, unsigned number, const std::uint8_t* bytes, std::size_t size) {
  return {{0, type}, {number, {}}, std::vector<std::uint8_t>(bytes, bytes + size)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = (ce::testing::StartDevice({}, "lookup"), true);
  (void)started;
  if (size < 9) return 0;
  const std::uint16_t logicalId = vuv::shell::ReadU16BE(data);
  const std::uint16_t mode = vuv::shell::ReadU16BE(data + 2);
  const std::uint16_t language = vuv::shell::ReadU16BE(data + 4);
  const std::size_t capacity = static_cast<std::size_t>(data[6]) + 1;
  const std::size_t listSize = std::min<std::size_t>(vuv::shell::ReadU16BE(data + 7), size - 9);
  const std::uint8_t* list = data + 9;
  const std::uint8_t* text = list + listSize;
  const std::size_t textSize = size - 9 - listSize;
  vuv::SetCurrentGraphicsMode(mode);
  ZQSetUILanguage(language);

  ce::testing::UseResources({Named(u"kRIL", 1, list, listSize)});
  const std::int16_t wanted = vuv::shell::FindResourceMapping(list, listSize, vuv::kTagText, logicalId, mode, language);
  if (ZQMappedResource::getMappedID(vuv::kTagText, logicalId, 0xFFFF, 0xFFFF) != wanted) std::abort();
  std::vector<char16_t> out(capacity, u'\xFFFF');
  if (wanted <= 0) {
    if (ZQGetResourceString(logicalId, out.data(), static_cast<std::uint32_t>(capacity)) != 0) std::abort();
  } else {
    ce::testing::UseResources(
        {Named(u"kRIL", 1, list, listSize), Named(u"kSTR", static_cast<unsigned>(wanted), text, textSize)});
    if (ZQGetResourceString(logicalId, out.data(), static_cast<std::uint32_t>(capacity)) != 1) std::abort();
    const std::size_t length = vuv::shell::ResourceTextLength(text, textSize);
    if (ZQGetResourceStringLength(logicalId) != length) std::abort();
    const std::size_t kept = length < capacity - 1 ? length : capacity - 1;
    if (out[kept] != 0) std::abort();
    for (std::size_t i = 0; i < kept; ++i) {
      if (out[i] == 0) std::abort();
    }
  }
  ce::testing::ForgetUsedResources();
  return 0;
}
