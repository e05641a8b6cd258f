// The kernel's handle table: threads, processes, events and files share one
// namespace of handles, closed by CloseHandle.
#pragma once

#include <memory>

#include "ce/types.h"

namespace ce::detail {

struct KernelObject {
  virtual ~KernelObject() = default;
};

HANDLE AddHandle(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);
// Removes the handle; false when it was not open.
bool RemoveHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> Lookup(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(LookupHandle(handle));
}

}  // namespace ce::detail
