// Time, system information and the other small kernel services.
#include <sys/statvfs.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "ce/kernel.h"
#include "ce/user.h"
#include "device.h"
#include "host.h"
#include "profile.h"
#include "text.h"

namespace ce {
namespace {

// One per thread, so that a failing call on one thread does not disturb the error another is about
// to read.
thread_local DWORD tLastError = 0;

// The device's memory, as a handheld of its day reports it.
constexpr DWORD kTotalPhysical = 64u << 20;

// The size is in bytes and must include the terminator: "PocketPC" needs 18. A buffer that is too
// small is left untouched.
BOOL CopyWide(std::u16string_view text, void* buffer, UINT bytes) {
  if (!buffer || bytes < (text.size() + 1) * 2) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  auto* out = static_cast<char16_t*>(buffer);
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = 0;
  return 1;
}

}  // namespace

DWORD GetLastError() { return tLastError; }
void SetLastError(DWORD code) { tLastError = code; }

DWORD GetTickCount() { return host::current().now(); }

// The host is told whether the window's thread is sleeping, because that thread drives the
// headless clock.
void Sleep(DWORD milliseconds) { host::current().sleep(milliseconds, detail::IsWindowThread()); }

void GetLocalTime(SYSTEMTIME* out) {
  // Seconds and milliseconds both come from this one reading; two readings could fall on either
  // side of a second and disagree.
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  // The C library counts years from 1900 and months from 0, so 103 and 0 become 2003 and 1.
  out->wYear = static_cast<WORD>(local.tm_year + 1900);
  out->wMonth = static_cast<WORD>(local.tm_mon + 1);
  out->wDayOfWeek = static_cast<WORD>(local.tm_wday);
  out->wDay = static_cast<WORD>(local.tm_mday);
  out->wHour = static_cast<WORD>(local.tm_hour);
  out->wMinute = static_cast<WORD>(local.tm_min);
  out->wSecond = static_cast<WORD>(local.tm_sec);
  out->wMilliseconds = static_cast<WORD>(ms);
}

BOOL GetVersionEx(OSVERSIONINFO* info) {
  if (!info) return SetLastError(ERROR_INVALID_PARAMETER), 0;
  const Profile& p = CurrentProfile();
  info->dwMajorVersion = p.osMajor;
  info->dwMinorVersion = p.osMinor;
  info->dwBuildNumber = p.osBuild;
  info->dwPlatformId = VER_PLATFORM_WIN32_CE;
  info->szCSDVersion[0] = 0;
  return 1;
}

void GlobalMemoryStatus(MEMORYSTATUS* status) {
  status->dwLength = sizeof(MEMORYSTATUS);
  // Capped at the total, or the load below would wrap under zero. With 16 MB free the load is 100
  // - 25 = 75. The product is taken in 64 bits, since a hundred times 64 MB does not fit in 32.
  const DWORD available = std::min(CurrentProfile().freeMemory, kTotalPhysical);
  status->dwMemoryLoad = 100 - static_cast<DWORD>(100ull * available / kTotalPhysical);
  status->dwTotalPhys = kTotalPhysical;
  status->dwAvailPhys = available;
  status->dwTotalPageFile = 0;
  status->dwAvailPageFile = 0;
  status->dwTotalVirtual = 32u << 20;
  status->dwAvailVirtual = 24u << 20;
}

void GetSystemInfo(SYSTEM_INFO* info) {
  *info = SYSTEM_INFO{};
  info->wProcessorArchitecture = 5;  // ARM
  info->dwPageSize = 4096;
  info->dwActiveProcessorMask = 1;
  info->dwNumberOfProcessors = 1;
  info->dwProcessorType = CurrentProfile().processorType;
  info->dwAllocationGranularity = 65536;
  info->wProcessorLevel = 4;
}

BOOL GetStoreInformation(STORE_INFORMATION* info) {
  struct statvfs fs {};
  // The null test comes first; a storage root that cannot be examined gives the same error.
  if (!info || statvfs(CurrentProfile().storageRoot.c_str(), &fs) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A desktop disk is far larger than these 32-bit fields can hold. The cap also stays positive
  // when a program reads the value as signed: 500 GB is reported as 2147483647.
  auto clamp = [](unsigned long long v) { return static_cast<DWORD>(std::min<unsigned long long>(v, 0x7FFFFFFF)); };
  // The block count is in units of f_frsize and is widened before multiplying, so that the product
  // cannot overflow before it is clamped.
  info->dwStoreSize = clamp(static_cast<unsigned long long>(fs.f_blocks) * fs.f_frsize);
  info->dwFreeSize = clamp(static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize);
  return 1;
}

LANGID GetUserDefaultLangID() { return CurrentProfile().language; }
LANGID GetSystemDefaultLangID() { return CurrentProfile().language; }

// For the two text queries, param is the buffer's size in bytes, as CopyWide expects. The work
// area ignores it and needs only a pointer.
BOOL SystemParametersInfo(UINT action, UINT param, void* value, UINT) {
  const Profile& p = CurrentProfile();
  switch (action) {
    case SPI_GETPLATFORMTYPE:
      switch (p.platform) {
        case Profile::Platform::PocketPC:
          return CopyWide(u"PocketPC", value, param);
        case Profile::Platform::PalmPC2:
          return CopyWide(u"Palm PC2", value, param);
        case Profile::Platform::Smartphone:
          SetLastError(ERROR_ACCESS_DENIED);  // as a Smartphone answers
          return 0;
      }
      return 0;
    case SPI_GETOEMINFO:
      return CopyWide(p.oem, value, param);
    // The task bar is at the top, so the area starts below it and runs to the bottom of the
    // screen.
    case SPI_GETWORKAREA: {
      if (!value) return SetLastError(ERROR_INVALID_PARAMETER), 0;
      *static_cast<RECT*>(value) = RECT{0, p.taskBarHeight(), p.screenWidth, p.screenHeight};
      return 1;
    }
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
}

void OutputDebugString(LPCWSTR text) { detail::AppendDebugLine(detail::ToUtf8(detail::WideView(text))); }

// The name is ignored: every call gives the same handle, and never null.
HMODULE GetModuleHandle(LPCWSTR) { return reinterpret_cast<HMODULE>(std::uintptr_t{0x10000}); }

// Ignores the module and always names the running program, as "\Program Files\Foo\Foo.exe" for
// "Foo". The size counts characters, and the result leaves out the terminator. These 26 characters
// in a buffer of 10 give the first 9, a zero and ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileName(HMODULE, LPWSTR buffer, DWORD size) {
  const std::string& name = CurrentProfile().programName;
  std::u16string path = u"\\Program Files\\" + detail::ToUtf16(name) + u"\\" + detail::ToUtf16(name) + u".exe";
  if (!buffer || size == 0) return 0;
  DWORD n = std::min<DWORD>(static_cast<DWORD>(path.size()), size - 1);
  std::copy_n(path.begin(), n, buffer);
  buffer[n] = 0;
  if (n < path.size()) SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return n;
}

}  // namespace ce
