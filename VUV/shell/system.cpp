// The system and the device: versions, platform, processor, memory, the
// device id, random numbers and the handles the engine keeps.
#include <string>

#include "ce/kernel.h"
#include "ce/user.h"
#include "engine.h"
#include "services.h"
#include "vuv/graphics/screen.h"
#include "vuv/system.h"

using vuv::shell::State;

namespace {

constexpr std::uint32_t kEmulatorProcessor = 586;
constexpr std::uint32_t kFirstMusicBuild = 11171;

ce::OSVERSIONINFO Version() {
  ce::OSVERSIONINFO v{};
  // The size field has to be filled before the call, because the system reads it to learn which
  // layout of the structure it was given.
  v.dwOSVersionInfoSize = sizeof(v);
  ce::GetVersionEx(&v);
  return v;
}

}  // namespace

namespace vuv::shell {

// Ids from 0x10000000 up become four characters in single quotes, high byte first, so 0x41424344
// gives 'ABCD'; smaller ids are written in decimal. The buffer needs room for 10 characters: the
// longest decimal, 268435455, has nine digits, and the terminator follows.
void FormatDeviceId(std::uint32_t id, char16_t* buffer) {
  std::u16string text;
  if (id >= 0x10000000) {
    text = u"'";
    for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char16_t>((id >> shift) & 0xFF);
    text += u"'";
  } else {
    for (char c : std::to_string(id)) text += static_cast<char16_t>(c);
  }
  text.copy(buffer, text.size());
  buffer[text.size()] = 0;
}

}  // namespace vuv::shell

// A range below 1 answers 0 before the remainder is taken, which for 0 would divide by zero. It
// also draws no number, so the random sequence does not advance.
int ZQRandom(int n) { return n < 1 ? 0 : vuv::shell::NextRandom() % n; }
int ZQRandomBit() { return vuv::shell::NextRandom() & 1; }
int ZQRandomSign() { return (vuv::shell::NextRandom() & 1) ? 1 : -1; }

std::uint32_t ZQGetOSMajorVersion() { return Version().dwMajorVersion; }
std::uint32_t ZQGetOSMinorVersion() { return Version().dwMinorVersion; }

int ZQIsOSVersionAtLeast(std::uint32_t major, std::uint32_t minor) {
  ce::OSVERSIONINFO v = Version();
  // The minor number counts only when the major ones are equal: 5.0 passes a test for 4.20, while
  // 4.10 does not.
  return v.dwMajorVersion > major || (v.dwMajorVersion == major && v.dwMinorVersion >= minor) ? 1 : 0;
}

std::uint16_t ZQGetOSLevel() {
  if (ZQIsOSVersionAtLeast(4, 20)) return 771;
  return Version().dwBuildNumber < kFirstMusicBuild ? 768 : 770;
}

// A Smartphone refuses the platform-type query with "access denied".
std::uint16_t ZQGetDevicePlatform() {
  std::uint32_t major = Version().dwMajorVersion;
  if (major < 3) return 0;
  char16_t type[100] = {};  // the query's buffer of 200 bytes
  bool smartphone = false;
  if (!ce::SystemParametersInfo(ce::SPI_GETPLATFORMTYPE, sizeof(type), type, 0)) {
    // The error code is read straight after the failed query, before another call can replace it.
    if (ce::GetLastError() != ce::ERROR_ACCESS_DENIED) return 0;
    smartphone = true;
  }
  // By major version 3, 4, and 5 or later.
  struct Row {
    std::uint16_t palm, pocket, smart;
  };
  // ZQStartAudio relies on the high byte, which is 4 throughout the smart column. A 0 in the palm
  // column makes "Palm PC2" answer like an unknown name from version 4 on.
  constexpr Row kRows[3] = {{0x300, 0x302, 0x402}, {0, 0x303, 0x403}, {0, 0x305, 0x405}};
  const Row& row = kRows[major == 3 ? 0 : major == 4 ? 1 : 2];
  std::u16string_view name(type);
  if (smartphone || name == u"SmartPhone") return row.smart;
  if (name == u"PocketPC") return row.pocket;
  if (name == u"Palm PC2") return row.palm;
  return 0;
}

std::uint32_t ZQGetProcessorType() {
  ce::SYSTEM_INFO info{};
  ce::GetSystemInfo(&info);
  return info.dwProcessorType;
}

int ZQIsNotPentium() { return ZQGetProcessorType() != kEmulatorProcessor ? 1 : 0; }
std::uint32_t ZQGetDeviceId() { return 0; }
void ZQFormatDeviceId(char16_t* buffer) { vuv::shell::FormatDeviceId(ZQGetDeviceId(), buffer); }

std::uint32_t ZQGetFreeMemory() {
  ce::MEMORYSTATUS status{};
  status.dwLength = sizeof(status);
  ce::GlobalMemoryStatus(&status);
  return status.dwAvailPhys;
}

int ZQIsLandscape() {
  const vuv::graphics::ScreenLayout& g = vuv::graphics::Layout();
  return g.physicalWidth >= g.visibleHeight ? 1 : 0;
}

// Sleep counts milliseconds, so a tick is 10 ms and 50 ticks wait half a second.
void ZQSleepTicks(std::uint32_t ticks) { ce::Sleep(ticks * 10); }

ce::HINSTANCE ZQGetInstance() { return State().engine.instance; }
ce::HWND ZQGetMainWindow() { return State().engine.mainWindow; }
ce::HWND ZQGetCurrentMenuBar() { return State().engine.menuBar; }
std::uint32_t ZQGetCreatorId() { return State().description.creatorId; }
