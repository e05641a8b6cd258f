// Kernel services: time, threads, locks, processes and system information.
#pragma once

#include "ce/types.h"

namespace ce {

// --- time ---------------------------------------------------------------
DWORD GetTickCount();  // milliseconds since the device started; wraps at 2^32
void Sleep(DWORD milliseconds);

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
void GetLocalTime(SYSTEMTIME* time);

// --- threads and synchronisation ---------------------------------------
using LPTHREAD_START_ROUTINE = DWORD (*)(void* parameter);
HANDLE CreateThread(void* security, std::size_t stackSize, LPTHREAD_START_ROUTINE start, void* parameter,
                    DWORD flags, DWORD* threadId);
DWORD GetCurrentThreadId();
BOOL SetThreadPriority(HANDLE thread, int priority);
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = -1;
constexpr int THREAD_PRIORITY_HIGHEST = -2;
constexpr int THREAD_PRIORITY_TIME_CRITICAL = -15;

HANDLE CreateEvent(void* security, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
// Threads and processes are signalled when they end; events when set.
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
BOOL GetExitCodeThread(HANDLE thread, DWORD* code);
BOOL GetExitCodeProcess(HANDLE process, DWORD* code);
constexpr DWORD STILL_ACTIVE = 259;

// Closes any kernel object: thread, process, event or file.
BOOL CloseHandle(HANDLE object);

// Recursive, as on the device.
struct CRITICAL_SECTION {
  void* impl = nullptr;
};
void InitializeCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);

long InterlockedIncrement(long volatile* value);
long InterlockedDecrement(long volatile* value);
long InterlockedExchange(long volatile* value, long newValue);

// --- processes ----------------------------------------------------------
struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
// The device knows the help viewer ("peghelp.exe") and the browser
// ("iexplore.exe"); the host opens their file or address. Any other image is
// looked up in the device's file system and started only if the host can.
BOOL CreateProcess(LPCWSTR image, LPCWSTR commandLine, void* processSecurity, void* threadSecurity,
                   BOOL inheritHandles, DWORD flags, void* environment, LPCWSTR currentDirectory,
                   void* startupInfo, PROCESS_INFORMATION* info);

// The program's own image path on the device ("\Program Files\<name>\<name>.exe").
DWORD GetModuleFileName(HMODULE module, LPWSTR buffer, DWORD size);
HMODULE GetModuleHandle(LPCWSTR name);

// --- system information -------------------------------------------------
struct OSVERSIONINFO {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
};
constexpr DWORD VER_PLATFORM_WIN32_CE = 3;
BOOL GetVersionEx(OSVERSIONINFO* info);

struct MEMORYSTATUS {
  DWORD dwLength;
  DWORD dwMemoryLoad;
  DWORD dwTotalPhys;
  DWORD dwAvailPhys;
  DWORD dwTotalPageFile;
  DWORD dwAvailPageFile;
  DWORD dwTotalVirtual;
  DWORD dwAvailVirtual;
};
void GlobalMemoryStatus(MEMORYSTATUS* status);

struct SYSTEM_INFO {
  WORD wProcessorArchitecture;
  WORD wReserved;
  DWORD dwPageSize;
  void* lpMinimumApplicationAddress;
  void* lpMaximumApplicationAddress;
  DWORD dwActiveProcessorMask;
  DWORD dwNumberOfProcessors;
  DWORD dwProcessorType;
  DWORD dwAllocationGranularity;
  WORD wProcessorLevel;
  WORD wProcessorRevision;
};
constexpr DWORD PROCESSOR_STRONGARM = 2577;
void GetSystemInfo(SYSTEM_INFO* info);

// Storage memory of the device's object store.
struct STORE_INFORMATION {
  DWORD dwStoreSize;
  DWORD dwFreeSize;
};
BOOL GetStoreInformation(STORE_INFORMATION* info);

LANGID GetUserDefaultLangID();
LANGID GetSystemDefaultLangID();

// System parameters. Platform type and OEM string fill a wide buffer of
// `param` bytes; on a Smartphone the platform-type query is refused with
// ERROR_ACCESS_DENIED.
constexpr UINT SPI_GETWORKAREA = 48;
constexpr UINT SPI_GETPLATFORMTYPE = 257;
constexpr UINT SPI_GETOEMINFO = 258;
BOOL SystemParametersInfo(UINT action, UINT param, void* value, UINT winIni);

void OutputDebugString(LPCWSTR text);

}  // namespace ce
