/*
 * One locked map keeps a share of each open object under ids that count up by 4 from 0x100, so a
 * closed handle's id is not given out again. Lookups return a further share, which keeps the
 * object alive even if its handle is closed meanwhile.
 */
#include "handles.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace ce::detail {
namespace {

std::mutex gLock;
std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> gObjects;
std::uintptr_t gNext = 0x100;

}  // namespace

HANDLE AddHandle(std::shared_ptr<KernelObject> object) {
  std::lock_guard lock(gLock);
  std::uintptr_t id = gNext;
  gNext += 4;
  gObjects.emplace(id, std::move(object));
  return reinterpret_cast<HANDLE>(id);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle) {
  std::lock_guard lock(gLock);
  auto it = gObjects.find(reinterpret_cast<std::uintptr_t>(handle));
  return it == gObjects.end() ? nullptr : it->second;
}

bool RemoveHandle(HANDLE handle) {
  // Being declared before the guard, it is destroyed after it, so an object's destructor may use
  // this table without deadlocking.
  std::shared_ptr<KernelObject> doomed;  // destroyed outside the lock
  std::lock_guard lock(gLock);
  auto it = gObjects.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == gObjects.end()) return false;
  doomed = std::move(it->second);
  gObjects.erase(it);
  return true;
}

}  // namespace ce::detail
