// Lookups in an arbitrary resource-id list: the first 10 input bytes are the
// tag, logical id, mode and language asked for, the rest is the list. The
// list is copied to a buffer of its exact size, so that any read past it is
// caught.
#include <vector>

#include "byte_order.h"
#include "resource_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 10) return 0;
  std::uint32_t tag = vuv::shell::ReadU32BE(data);
  std::uint16_t id = vuv::shell::ReadU16BE(data + 4);
  std::uint16_t mode = vuv::shell::ReadU16BE(data + 6);
  std::uint16_t language = vuv::shell::ReadU16BE(data + 8);
  std::vector<std::uint8_t> list(data + 10, data + size);
  vuv::shell::FindResourceMapping(list.data(), list.size(), tag, id, mode, language);
  return 0;
}
