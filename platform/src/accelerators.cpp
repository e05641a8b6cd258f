// Accelerator tables: key-downs (or characters) turned into commands.
#include <map>
#include <vector>

#include "accelerators.h"
#include "ce/resources.h"
#include "ce/user.h"

namespace ce {
namespace detail {
namespace {

// A handle is an integer key into this map, not a pointer, so an unknown or destroyed handle
// simply misses the lookup.
std::map<std::uintptr_t, std::vector<ACCEL>> gTables;
// Not wound back when the tables are forgotten, so a handle kept from before does not match a
// table added later.
std::uintptr_t gNextTable = 0x20000;

HACCEL Add(std::vector<ACCEL> entries) {
  std::uintptr_t id = gNextTable;
  gNextTable += 4;
  gTables.emplace(id, std::move(entries));
  return reinterpret_cast<HACCEL>(id);
}

WORD Read16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

}  // namespace

std::vector<ACCEL> ParseAccelerators(const BYTE* data, std::size_t size) {
  std::vector<ACCEL> entries;
  // Without an end flag the loop takes every whole entry: 20 bytes give two, and the last 4 are
  // left.
  for (std::size_t at = 0; at + 8 <= size; at += 8) {
    WORD flags = Read16(data + at);
    // Bit 0x80 marks the end of the list and is masked off so that it never reaches fVirt.
    entries.push_back(ACCEL{static_cast<BYTE>(flags & 0x7F), Read16(data + at + 2), Read16(data + at + 4)});
    if (flags & 0x80) break;  // the last entry
  }
  return entries;
}

void ForgetAccelerators() { gTables.clear(); }

}  // namespace detail

HACCEL LoadAccelerators(HINSTANCE instance, LPCWSTR name) {
  HRSRC found = FindResource(instance, name, RT_ACCELERATOR());
  HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
  if (!loaded) return nullptr;
  auto entries = detail::ParseAccelerators(static_cast<const BYTE*>(LockResource(loaded)),
                                           SizeofResource(instance, found));
  // A resource without one whole entry gives null, like a missing one, and uses up no handle.
  if (entries.empty()) return nullptr;
  return detail::Add(std::move(entries));
}

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
  if (!entries || count <= 0) return SetLastError(ERROR_INVALID_PARAMETER), nullptr;
  return detail::Add(std::vector<ACCEL>(entries, entries + count));
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  return detail::gTables.erase(reinterpret_cast<std::uintptr_t>(table)) ? 1 : 0;
}

int TranslateAccelerator(HWND window, HACCEL table, MSG* msg) {
  auto it = detail::gTables.find(reinterpret_cast<std::uintptr_t>(table));
  if (!window || !msg || it == detail::gTables.end()) return 0;
  if (msg->message != WM_KEYDOWN && msg->message != WM_CHAR) return 0;
  // The modifiers are sampled now, not taken from the message.
  BYTE held = static_cast<BYTE>(((GetAsyncKeyState(VK_SHIFT) & 0x8000) ? FSHIFT : 0) |
                                ((GetAsyncKeyState(VK_CONTROL) & 0x8000) ? FCONTROL : 0) |
                                ((GetAsyncKeyState(VK_MENU) & 0x8000) ? FALT : 0));
  for (const ACCEL& a : it->second) {
    bool virtualKey = (a.fVirt & FVIRTKEY) != 0;
    // The modifiers must match exactly: with Shift and Control both down, an entry asking for
    // Control alone does not match. Character entries ignore them.
    bool match = virtualKey ? msg->message == WM_KEYDOWN && (a.fVirt & (FSHIFT | FCONTROL | FALT)) == held
                            : msg->message == WM_CHAR;
    if (match && a.key == msg->wParam) {
      // The first match wins. The handler runs inside this call and may destroy the table, so
      // nothing may touch the entry or the iterator afterwards.
      SendMessage(window, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
      return 1;
    }
  }
  return 0;
}

}  // namespace ce
