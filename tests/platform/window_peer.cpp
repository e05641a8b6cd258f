// A second program on the test's device: it opens a window with the class and
// title it is given, says "ready", and says "raised" once another program has
// brought it to the front (or gives up after a few seconds).
#include <unistd.h>

#include <cstdio>
#include <string>

#include "ce/testing.h"
#include "ce/user.h"

namespace {
ce::LRESULT PeerProc(ce::HWND w, ce::UINT m, ce::WPARAM wp, ce::LPARAM lp) { return ce::DefWindowProc(w, m, wp, lp); }

std::u16string Widen(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }
}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  ce::testing::StartDevice({"--storage", argv[1]}, "peer");
  std::u16string cls = Widen(argv[2]), title = Widen(argv[3]);
  ce::WNDCLASS wc{};
  wc.lpfnWndProc = PeerProc;
  wc.lpszClassName = cls.c_str();
  ce::RegisterClass(&wc);
  ce::HWND window = ce::CreateWindow(cls.c_str(), title.c_str(), ce::WS_VISIBLE, ce::CW_USEDEFAULT, ce::CW_USEDEFAULT,
                                     ce::CW_USEDEFAULT, ce::CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  if (!window) return 3;
  std::printf("ready\n");
  std::fflush(stdout);
  for (int i = 0; i < 500; ++i) {
    ce::MSG msg;
    while (ce::PeekMessage(&msg, nullptr, 0, 0, ce::PM_REMOVE)) ce::DispatchMessage(&msg);
    if (ce::testing::RaiseCount() > 0) {
      std::printf("raised\n");
      return 0;
    }
    usleep(10000);
  }
  return 1;
}
