// Reading a module file whole through the device's file system.
#include <cstdio>
#include <new>

#include "ce/files.h"
#include "vuv/tracker/s3m_module.h"

namespace {

// Closes the handle on every return path; copying is deleted because two owners would close it
// twice.
class FileHandle {
 public:
  explicit FileHandle(ce::HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (handle_ != ce::INVALID_HANDLE_VALUE) ce::CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ce::HANDLE get() const { return handle_; }

 private:
  ce::HANDLE handle_;
};

}  // namespace

int ZQReadWholeFile(const char16_t* path, std::size_t limit, std::unique_ptr<std::uint8_t[]>& bytes,
                    std::size_t& size) {
  FileHandle file(ce::CreateFile(path, ce::GENERIC_READ, ce::FILE_SHARE_READ, nullptr, ce::OPEN_EXISTING,
                                 ce::FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == ce::INVALID_HANDLE_VALUE) return 0;
  ce::DWORD high = 0;
  ce::DWORD low = ce::GetFileSize(file.get(), &high);
  // INVALID_FILE_SIZE can also be the low half of a real size, so the last error decides; a
  // nonzero high half means 4 GiB or more.
  if ((low == ce::INVALID_FILE_SIZE && ce::GetLastError() != ce::ERROR_SUCCESS) || high != 0 || low > limit) return 0;
  // An empty file gets a one-byte block and still succeeds, with size 0.
  std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[low ? low : 1]);
  if (!block) {
    std::fprintf(stderr, "Failed to allocate %ld bytes\n", static_cast<long>(low));
    return 0;
  }
  // A short read is a failure: the loader must never parse bytes that were not in the file.
  for (ce::DWORD got = 0; got < low;) {
    ce::DWORD done = 0;
    // Success with zero bytes means the file ended early; without this test the loop would never
    // finish.
    if (!ce::ReadFile(file.get(), block.get() + got, low - got, &done, nullptr) || done == 0) return 0;
    got += done;
  }
  // The outputs are set only here, so a failure leaves both as they were.
  bytes = std::move(block);
  size = low;
  return 1;
}
