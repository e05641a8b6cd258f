// Starting processes. The device's help viewer and browser are handed to the
// host, which opens the page or address on the desktop; programs of the
// device itself cannot run here.
#include <algorithm>
#include <filesystem>

#include "ce/kernel.h"
#include "devicepath.h"
#include "host.h"
#include "text.h"
#include "waitable.h"

namespace ce {
namespace {

constexpr DWORD kBadExeFormat = 193;

std::u16string ImageName(std::u16string_view image) {
  auto slash = image.find_last_of(u"\\/");
  return std::u16string(slash == std::u16string_view::npos ? image : image.substr(slash + 1));
}

// The help viewer's page: "file:" and a device path, possibly with an
// anchor. A bare file name is a page installed beside the running program.
bool OpenHelp(std::u16string page) {
  if (page.rfind(u"file:", 0) == 0) page.erase(0, 5);
  if (auto hash = page.find(u'#'); hash != std::u16string::npos) page.resize(hash);
  if (!page.empty() && page.find_first_of(u"\\/") == std::u16string::npos) {
    WCHAR module[260] = {};
    GetModuleFileName(nullptr, module, 260);
    std::u16string folder(detail::WideView(module));
    if (auto slash = folder.find_last_of(u'\\'); slash != std::u16string::npos) page = folder.substr(0, slash + 1) + page;
  }
  detail::HostPath path;
  if (detail::ResolveDevicePath(page, &path) != ERROR_SUCCESS || !std::filesystem::is_regular_file(path.path)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  return host::current().open(path.path);
}

// The browser opens web addresses only, never local files or other schemes.
bool OpenAddress(const std::u16string& address) {
  std::string url = detail::ToUtf8(address);
  bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  bool printable = std::all_of(url.begin(), url.end(), [](char c) { return c > ' ' && c != 0x7F; });
  if (!web || !printable) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return host::current().open(url);
}

}  // namespace

BOOL CreateProcess(LPCWSTR image, LPCWSTR commandLine, void*, void*, BOOL, DWORD, void*, LPCWSTR, void*,
                   PROCESS_INFORMATION* info) {
  std::u16string name = ImageName(detail::WideView(image));
  std::u16string arguments(detail::WideView(commandLine));
  bool started = false;
  if (detail::EqualNoCase(name, u"peghelp.exe") || detail::EqualNoCase(name, u"peghelp")) {
    started = OpenHelp(arguments);
  } else if (detail::EqualNoCase(name, u"iexplore.exe") || detail::EqualNoCase(name, u"iexplore")) {
    started = OpenAddress(arguments);
  } else {
    detail::HostPath path;
    bool present = detail::ResolveDevicePath(detail::WideView(image), &path) == ERROR_SUCCESS &&
                   std::filesystem::exists(path.path);
    SetLastError(present ? kBadExeFormat : ERROR_FILE_NOT_FOUND);
  }
  if (!started) return 0;
  if (info) {
    // The desktop owns what it opened: the device sees a process that ended.
    auto process = std::make_shared<detail::Waitable>();
    process->signal();
    auto thread = std::make_shared<detail::Waitable>();
    thread->signal();
    info->hProcess = detail::AddHandle(process);
    info->hThread = detail::AddHandle(thread);
    info->dwProcessId = 0x200;
    info->dwThreadId = 0x201;
  }
  return 1;
}

BOOL GetExitCodeProcess(HANDLE process, DWORD* code) {
  if (!detail::Lookup<detail::Waitable>(process) || !code) return SetLastError(ERROR_INVALID_HANDLE), 0;
  *code = 0;
  return 1;
}

}  // namespace ce
