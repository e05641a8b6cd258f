// The registry file parser on arbitrary bytes. The first input byte picks a
// mode: when odd, the checksum field is recomputed so that mutations reach the
// records instead of stopping at the checksum. Whatever parses must write out
// and read back to the same contents.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "registry_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  using ce::detail::kRegistryHeaderSize;
  if ((data[0] & 1) && bytes.size() >= kRegistryHeaderSize) {
    std::uint32_t crc =
        ce::detail::RegistryChecksum(bytes.data() + kRegistryHeaderSize, bytes.size() - kRegistryHeaderSize);
    for (int i = 0; i < 4; ++i) bytes[12 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
  }
  ce::detail::RegistryData parsed;
  std::string reason;
  if (!ce::detail::ParseRegistry(bytes.data(), bytes.size(), &parsed, &reason)) return 0;
  std::vector<std::uint8_t> written = ce::detail::SerializeRegistry(parsed);
  ce::detail::RegistryData reread;
  if (!ce::detail::ParseRegistry(written.data(), written.size(), &reread, &reason) || !(reread == parsed)) std::abort();
  return 0;
}
