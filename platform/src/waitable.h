// A kernel object that can be waited for: events, threads and processes.
#pragma once

#include <condition_variable>
#include <mutex>

#include "ce/types.h"
#include "handles.h"

namespace ce::detail {

class Waitable : public KernelObject {
 public:
  explicit Waitable(bool autoReset = false) : autoReset_(autoReset) {}
  bool wait(DWORD milliseconds);  // true when signalled in time
  void signal();
  void reset();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool signalled_ = false;
  bool autoReset_;
};

}  // namespace ce::detail
