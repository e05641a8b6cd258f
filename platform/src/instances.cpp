// Finding and raising the windows of other programs on the same device.
// Each program lists its top-level windows in a file of its own under the
// device's storage; a raise request travels as a datagram to the program's
// socket, and only requests from the same user are honoured.
#include "instances.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include <poll.h>

#include "ce/user.h"
#include "host.h"
#include "profile.h"
#include "text.h"
#include "window.h"

namespace ce::detail {
namespace {

namespace fs = std::filesystem;

// A window as its own process knows it. The number means nothing here except when sent back to
// that process.
struct Remote {
  long pid;
  std::uintptr_t window;
};

// Handles for remote windows are made up from here: the base plus four times the index in
// gRemotes, so index 0 is 0x7F000000 and index 3 is 0x7F00000C. Entries are only appended until
// StopInstanceListener clears them, which keeps earlier handles pointing at the same entry.
constexpr std::uintptr_t kRemoteBase = 0x7F000000;
std::vector<Remote> gRemotes;

// Guards gRequests, which the listener thread fills and ServiceRaiseRequests empties.
std::mutex gRequestLock;
std::vector<std::uintptr_t> gRequests;
std::atomic<bool> gStop{false};
std::thread gListener;
int gSocket = -1;
int gStopPipe[2] = {-1, -1};  // written to end the listener at once

fs::path Folder() { return fs::path(CurrentProfile().storageRoot) / ".vuv" / "windows"; }

// Listener and sender both build the address here and must agree on it byte for byte. For user
// 1000 and process 42 the name is "vuv-raise-1000-42".
sockaddr_un Address(long pid, socklen_t* length) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // An abstract name: nothing on disk to clean up after a crash.
  std::string name = "vuv-raise-" + std::to_string(getuid()) + "-" + std::to_string(pid);
  // The first byte of sun_path stays zero, which marks the name as abstract. In such a name
  // trailing zeros would count, so the length ends exactly after the last character instead of
  // covering the whole structure.
  std::copy(name.begin(), name.end(), address.sun_path + 1);
  *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return address;
}

// Keeps tabs and newlines out of the fields, since PublishWindows uses them to separate fields and
// lines. The backslash is doubled so that Unescape can tell a real one from an escape.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

// Reads from left to right and consumes both characters of an escape, so a doubled backslash
// before "t" gives a backslash and a "t", not a tab. A lone backslash at the end is kept.
std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      char n = text[++i];
      out += n == 't' ? '\t' : n == 'n' ? '\n' : n;
    } else {
      out += text[i];
    }
  }
  return out;
}

void Listen(int sock, int stop) {
  while (!gStop) {
    pollfd p[2] = {{sock, POLLIN, 0}, {stop, POLLIN, 0}};
    // There is no timeout, so the stop pipe is what ends a quiet wait. Its byte is written after
    // gStop is set, so going back to the loop's test ends the thread.
    if (poll(p, 2, -1) <= 0 || (p[1].revents & POLLIN)) continue;
    char buffer[64] = {};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    // One byte is held back so that the zeroed buffer stays terminated for sscanf.
    iovec io{buffer, sizeof(buffer) - 1};
    msghdr msg{};
    msg.msg_iov = &io;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof(control);
    ssize_t n = recvmsg(sock, &msg, 0);
    if (n <= 0) continue;
    const ucred* sender = nullptr;
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
      // The kernel attaches these credentials because StartInstanceListener turned on SO_PASSCRED.
      if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS) sender = reinterpret_cast<const ucred*>(CMSG_DATA(c));
    }
    if (!sender || sender->uid != getuid()) continue;  // another user's program
    unsigned long long window = 0;
    if (std::sscanf(buffer, "raise %llx", &window) != 1) continue;
    {
      std::lock_guard lock(gRequestLock);
      gRequests.push_back(static_cast<std::uintptr_t>(window));
    }
    // The request is queued before the wake, so that it is there to be found.
    host::current().wake();
  }
}

}  // namespace

// Stops a running listener first, so it can be called again at a restart. If a step fails, the
// program goes on without a listener and cannot be raised by others.
void StartInstanceListener() {
  StopInstanceListener();
  gSocket = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (gSocket < 0) return;
  int on = 1;
  // Set before the bind, so that no datagram can arrive without the credentials Listen demands.
  setsockopt(gSocket, SOL_SOCKET, SO_PASSCRED, &on, sizeof(on));
  socklen_t length = 0;
  sockaddr_un address = Address(getpid(), &length);
  if (bind(gSocket, reinterpret_cast<sockaddr*>(&address), length) != 0) {
    close(gSocket);
    gSocket = -1;
    return;
  }
  if (pipe2(gStopPipe, O_CLOEXEC) != 0) {
    close(gSocket);
    gSocket = -1;
    return;
  }
  // The static registers the handler once, however often the listener starts. A thread still
  // joinable when gListener is destroyed at exit would end the program through std::terminate.
  static bool stopAtExit = (std::atexit([] { StopInstanceListener(); }), true);
  (void)stopAtExit;
  // Must precede the thread, which would otherwise see the flag of the last stop and return at
  // once.
  gStop = false;
  gListener = std::thread(Listen, gSocket, gStopPipe[0]);
}

void StopInstanceListener() {
  if (gListener.joinable()) {
    gStop = true;
    char wake = 1;
    if (write(gStopPipe[1], &wake, 1) != 1) std::perror("vuv: stopping the window listener");
    gListener.join();
  }
  // Closed only after the join, while no thread polls them any more. Setting -1 makes a second
  // stop harmless.
  for (int& fd : {std::ref(gSocket), std::ref(gStopPipe[0]), std::ref(gStopPipe[1])}) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  std::error_code ignored;
  if (!CurrentProfile().storageRoot.empty()) fs::remove(Folder() / std::to_string(getpid()), ignored);
  gRemotes.clear();
  std::lock_guard lock(gRequestLock);
  gRequests.clear();
}

void PublishWindows() {
  std::error_code error;
  fs::create_directories(Folder(), error);
  fs::path file = Folder() / std::to_string(getpid());
  std::ostringstream out;
  for (HWND h : TopLevelWindows()) {
    Window* w = Find(h);
    if (!w || w->destroying) continue;
    out << std::hex << reinterpret_cast<std::uintptr_t>(h) << '\t' << Escape(ToUtf8(w->className)) << '\t'
        << Escape(ToUtf8(w->title)) << '\n';
  }
  // No windows means no file, so other programs have nothing to search.
  if (out.str().empty()) {
    fs::remove(file, error);
    return;
  }
  // The ".new" name is not all digits, so FindRemoteWindow passes over it. The stream is closed at
  // the end of the block, before the rename shows readers the new list.
  fs::path temp = file;
  temp += ".new";
  {
    std::ofstream f(temp, std::ios::trunc);
    f << out.str();
    if (!f) return;
  }
  fs::rename(temp, file, error);
}

HWND FindRemoteWindow(const std::u16string& className, const std::u16string& title) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(Folder(), error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos || name.empty()) continue;
    long pid = std::strtol(name.c_str(), nullptr, 10);
    if (pid == getpid()) continue;
    // Signal 0 only probes. A process that exists but may not be signalled gives another error and
    // keeps its file.
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      fs::remove(entry.path(), error);  // left behind by a program that died
      continue;
    }
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string handle, cls, ttl;
      if (!std::getline(fields, handle, '\t') || !std::getline(fields, cls, '\t')) continue;
      // The result is not tested, because a window may have an empty title.
      std::getline(fields, ttl);
      if (!EqualNoCase(ToUtf16(Unescape(cls)), className) || ToUtf16(Unescape(ttl)) != title) continue;
      gRemotes.push_back(Remote{pid, static_cast<std::uintptr_t>(std::strtoull(handle.c_str(), nullptr, 16))});
      return reinterpret_cast<HWND>(kRemoteBase + (gRemotes.size() - 1) * 4);
    }
  }
  return nullptr;
}

bool IsRemoteWindow(HWND window) {
  auto v = reinterpret_cast<std::uintptr_t>(window);
  // The lower bound is tested first, since the unsigned subtraction would wrap for smaller values.
  // With two entries, 0x7F000000 to 0x7F000007 pass.
  return v >= kRemoteBase && (v - kRemoteBase) / 4 < gRemotes.size();
}

bool RaiseRemoteWindow(HWND window) {
  if (!IsRemoteWindow(window)) return false;
  const Remote& r = gRemotes[(reinterpret_cast<std::uintptr_t>(window) - kRemoteBase) / 4];
  int sock = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (sock < 0) return false;
  socklen_t length = 0;
  sockaddr_un address = Address(r.pid, &length);
  char text[40];
  int n = std::snprintf(text, sizeof(text), "raise %llx", static_cast<unsigned long long>(r.window));
  // True means that the datagram was handed over, not that the window came forward; the other
  // program may have closed it since.
  bool sent = sendto(sock, text, static_cast<std::size_t>(n), 0, reinterpret_cast<sockaddr*>(&address), length) == n;
  close(sock);
  return sent;
}

void ServiceRaiseRequests() {
  std::vector<std::uintptr_t> requests;
  {
    std::lock_guard lock(gRequestLock);
    // Taking the whole list at once lets the windows be raised without the lock, so the listener
    // is not held up.
    requests.swap(gRequests);
  }
  for (std::uintptr_t value : requests) {
    HWND window = reinterpret_cast<HWND>(value);
    if (Find(window)) SetForegroundWindow(window);
  }
}

}  // namespace ce::detail

namespace ce {

// Looks through this program's own windows first, where a null class or title matches any. The
// lists of other programs are read only when none fits.
HWND FindWindow(LPCWSTR className, LPCWSTR title) {
  std::u16string_view cls = detail::WideView(className), ttl = detail::WideView(title);
  for (HWND h : detail::TopLevelWindows()) {
    detail::Window* w = detail::Find(h);
    if (w && !w->destroying && (!className || detail::EqualNoCase(w->className, cls)) && (!title || w->title == ttl)) {
      return h;
    }
  }
  return detail::FindRemoteWindow(std::u16string(cls), std::u16string(ttl));
}

}  // namespace ce
