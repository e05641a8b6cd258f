// The device owner's name, read from the registry where the control panel
// keeps it.
#include <cstring>

#include "ce/registry.h"
#include "vuv/highscore.h"
#include "vuv/system.h"

namespace {

constexpr std::uint32_t kInfoSize = 644;
constexpr ce::DWORD kOwnerValueBytes = 640;  // Pocket PC: binary "Owner"
constexpr ce::DWORD kNameValueBytes = 66;    // Smartphone: string "Name"
constexpr std::uint16_t kSmartphoneFamily = 4;

}  // namespace

int ZQGetOwnerInfo(ZQOwnerInfo* info) {
  if (!info || info->size < kInfoSize) return 0;
  std::memset(info->value, 0, sizeof info->value);
  info->size = kInfoSize;
  ce::HKEY key = nullptr;
  if (ce::RegOpenKeyEx(ce::HKEY_CURRENT_USER, u"ControlPanel\\Owner", 0, ce::KEY_READ, &key) != 0) return 0;
  bool smartphone = (ZQGetDevicePlatform() >> 8) == kSmartphoneFamily;
  ce::DWORD size = smartphone ? kNameValueBytes : kOwnerValueBytes;
  ce::DWORD type = 0;
  long status = ce::RegQueryValueEx(key, smartphone ? u"Name" : u"Owner", nullptr, &type, info->value, &size);
  ce::RegCloseKey(key);
  if (status != 0) {
    std::memset(info->value, 0, sizeof info->value);
    return 0;
  }
  return 1;
}

char16_t* ZQGetOwnerName(char16_t* destination, std::size_t capacity) {
  if (!destination || capacity == 0) return destination;
  ZQOwnerInfo info{};
  info.size = kInfoSize;
  ZQGetOwnerInfo(&info);
  // The value need not hold a terminator: the scan stops at its end.
  std::size_t n = 0;
  while (n + 1 < capacity && 2 * n + 1 < sizeof info.value) {
    auto c = static_cast<char16_t>(info.value[2 * n] | info.value[2 * n + 1] << 8);
    if (c == 0) break;
    destination[n++] = c;
  }
  destination[n] = 0;
  return destination;
}
