// Threads, events, critical sections and waits.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "ce/kernel.h"
#include "device.h"
#include "handles.h"
#include "host.h"
#include "waitable.h"

namespace ce {
namespace detail {

// Time is measured on the host's clock. The signal is tested before the time, so a wait of 0
// milliseconds still succeeds on an object that is already signalled.
bool Waitable::wait(DWORD milliseconds) {
  std::unique_lock lock(mutex_);
  std::uint32_t start = host::current().now();
  for (;;) {
    if (signalled_) {
      // Cleared under the same lock that saw it set, so one signal lets a single waiter through.
      if (autoReset_) signalled_ = false;
      return true;
    }
    if (milliseconds != INFINITE && host::current().now() - start >= milliseconds) return false;
    if (IsWindowThread()) {
      // The window's thread drives the headless clock: while it waits, time
      // must move on, or a thread it waits for could sleep for ever.
      lock.unlock();
      host::current().sleep(1, true);
      // A short pause in real time, with the lock free, gives other threads the chance to call
      // signal(), which needs the mutex.
      std::this_thread::sleep_for(std::chrono::microseconds(50));
      lock.lock();
    } else {
      // Wakes at least every millisecond to look at the host's clock again, which can move on
      // without a notification.
      changed_.wait_for(lock, std::chrono::milliseconds(1));
    }
  }
}

void Waitable::signal() {
  {
    std::lock_guard lock(mutex_);
    signalled_ = true;
  }
  // Wakes all waiters. On an auto-reset object the first to take the lock clears the signal, and
  // the rest go back to waiting.
  changed_.notify_all();
}

void Waitable::reset() {
  std::lock_guard lock(mutex_);
  signalled_ = false;
}

namespace {

struct ThreadObject : Waitable {
  std::atomic<DWORD> exitCode{STILL_ACTIVE};
};

// Numbers start at 1 because a tThreadId of 0 means that the thread has none yet.
std::atomic<DWORD> gNextThreadId{1};
thread_local DWORD tThreadId = 0;

}  // namespace
}  // namespace detail

// Threads from CreateThread have their number already; others, such as the main thread, get one at
// their first call.
DWORD GetCurrentThreadId() {
  if (detail::tThreadId == 0) detail::tThreadId = detail::gNextThreadId++;
  return detail::tThreadId;
}

HANDLE CreateThread(void*, std::size_t, LPTHREAD_START_ROUTINE start, void* parameter, DWORD, DWORD* threadId) {
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto object = std::make_shared<detail::ThreadObject>();
  DWORD id = detail::gNextThreadId++;
  // Filled in before the thread starts, so the new thread may rely on it.
  if (threadId) *threadId = id;
  // The thread keeps its object alive, so closing the handle early is safe.
  std::thread([object, start, parameter, id] {
    detail::tThreadId = id;
    DWORD code = start(parameter);
    // Stored before the signal, so that a thread released by its wait reads the final code, not
    // STILL_ACTIVE.
    object->exitCode = code;
    object->signal();
  }).detach();
  return detail::AddHandle(object);
}

BOOL SetThreadPriority(HANDLE thread, int) { return detail::Lookup<detail::ThreadObject>(thread) ? 1 : 0; }

// Does not wait: a thread that is still running yields STILL_ACTIVE.
BOOL GetExitCodeThread(HANDLE thread, DWORD* code) {
  auto object = detail::Lookup<detail::ThreadObject>(thread);
  if (!object || !code) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  *code = object->exitCode;
  return 1;
}

HANDLE CreateEvent(void*, BOOL manualReset, BOOL initialState, LPCWSTR) {
  // Waitable takes the opposite flag, whether it resets itself, hence the negation.
  auto object = std::make_shared<detail::Waitable>(!manualReset);
  if (initialState) object->signal();
  return detail::AddHandle(object);
}

BOOL SetEvent(HANDLE event) {
  auto object = detail::Lookup<detail::Waitable>(event);
  if (!object) return SetLastError(ERROR_INVALID_HANDLE), 0;
  object->signal();
  return 1;
}

BOOL ResetEvent(HANDLE event) {
  auto object = detail::Lookup<detail::Waitable>(event);
  if (!object) return SetLastError(ERROR_INVALID_HANDLE), 0;
  object->reset();
  return 1;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  auto object = detail::Lookup<detail::Waitable>(handle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  return object->wait(milliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

// Closing a thread's handle does not stop the thread.
BOOL CloseHandle(HANDLE handle) {
  if (!detail::RemoveHandle(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return 1;
}

// Recursive, because a thread may enter a section it already holds; it must leave as often as it
// entered. Entering or leaving needs this call first, as neither checks for null.
void InitializeCriticalSection(CRITICAL_SECTION* section) { section->impl = new std::recursive_mutex; }

void DeleteCriticalSection(CRITICAL_SECTION* section) {
  delete static_cast<std::recursive_mutex*>(section->impl);
  section->impl = nullptr;
}

void EnterCriticalSection(CRITICAL_SECTION* section) { static_cast<std::recursive_mutex*>(section->impl)->lock(); }

void LeaveCriticalSection(CRITICAL_SECTION* section) {
  static_cast<std::recursive_mutex*>(section->impl)->unlock();
}

// Increment and decrement return the new value, while the exchange returns the old one.
long InterlockedIncrement(long volatile* value) { return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST); }
long InterlockedDecrement(long volatile* value) { return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST); }
long InterlockedExchange(long volatile* value, long newValue) {
  return __atomic_exchange_n(value, newValue, __ATOMIC_SEQ_CST);
}

}  // namespace ce
