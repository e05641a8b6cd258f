// Accelerator tables on arbitrary bytes: the reader takes whole entries up to
// the one flagged last, and a table loaded from the program's resources turns
// each of its own keys into the command of the first entry for that key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "accelerators.h"
#include "ce/resources.h"
#include "ce/testing.h"
#include "ce/testing_resources.h"
#include "ce/user.h"

namespace {

std::vector<ce::WPARAM> gCommands;

ce::LRESULT Proc(ce::HWND window, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) {
  if (message == ce::WM_COMMAND) gCommands.push_back(wParam);
  return ce::DefWindowProc(window, message, wParam, lParam);
}

ce::HWND Window() {
  static const ce::HWND window = [] {
    ce::testing::StartDevice({}, "accelerators");
    ce::WNDCLASS c{};
    c.lpfnWndProc = Proc;
    c.lpszClassName = u"fuzz";
    ce::RegisterClass(&c);
    return ce::CreateWindow(u"fuzz", u"fuzz", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }();
  return window;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ce::HWND window = Window();
  if (!window) std::abort();
  const std::vector<ce::ACCEL> entries = ce::detail::ParseAccelerators(data, size);
  if (entries.size() > size / 8) std::abort();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::uint8_t* p = data + 8 * i;
    const bool last = (p[0] & 0x80) != 0;
    if (entries[i].fVirt != (p[0] & 0x7F) || entries[i].key != (p[2] | (p[3] << 8)) ||
        entries[i].cmd != (p[4] | (p[5] << 8)) || (last && i + 1 != entries.size()))
      std::abort();
  }

  ce::testing::UseResources({{{9, {}}, {1, {}}, std::vector<std::uint8_t>(data, data + size)}});
  ce::HACCEL table = ce::LoadAccelerators(nullptr, ce::MAKEINTRESOURCE(1));
  if ((table != nullptr) != !entries.empty()) std::abort();
  for (std::size_t i = 0; table && i < entries.size() && i < 16; ++i) {
    const ce::ACCEL& a = entries[i];
    const bool virtualKey = (a.fVirt & ce::FVIRTKEY) != 0;
    // No modifier is held on the device: an entry asking for one never matches.
    if (virtualKey && (a.fVirt & (ce::FSHIFT | ce::FCONTROL | ce::FALT))) continue;
    ce::MSG msg{};
    msg.hwnd = window;
    msg.message = virtualKey ? ce::WM_KEYDOWN : ce::WM_CHAR;
    msg.wParam = a.key;
    const ce::ACCEL* first = nullptr;
    for (const ce::ACCEL& e : entries) {
      const bool eVirtual = (e.fVirt & ce::FVIRTKEY) != 0;
      const bool needsModifier = (e.fVirt & (ce::FSHIFT | ce::FCONTROL | ce::FALT)) != 0;
      if (e.key == a.key && eVirtual == virtualKey && (!eVirtual || !needsModifier)) {
        first = &e;
        break;
      }
    }
    gCommands.clear();
    if (ce::TranslateAccelerator(window, table, &msg) != 1 || gCommands.size() != 1 ||
        gCommands[0] != ce::MAKEWPARAM(first->cmd, 1))
      std::abort();
  }
  if (table) ce::DestroyAcceleratorTable(table);
  ce::testing::ForgetUsedResources();
  return 0;
}
