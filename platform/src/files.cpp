// The device's files (ce/files.h) over host files under the storage root, and
// the tests' faults (ce/testing_storage.h).
#include "ce/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

#include "ce/testing_storage.h"
#include "devicepath.h"
#include "handles.h"
#include "text.h"

namespace ce {
namespace {

using testing::FileOp;
// Implements device file calls with POSIX calls on host files, and lets tests make chosen
// operations fail. Paths are resolved to a host folder descriptor and a name, and the entry is
// then reached relative to that folder. An opened file becomes a reference-counted object behind a
// handle; a table of open files, keyed by object and guarded by one mutex, backs the sharing
// checks of opening, deleting and moving. Host errors are translated to device codes and left in
// the last error. The fault table is sized by the value of Flush, so an operation numbered above
// it would index past the end.
constexpr int kFileOps = static_cast<int>(FileOp::Flush) + 1;

// Lets `skip` calls through and then fails `count` calls. With skip 2 and count 1, the third call
// fails and the fourth works again.
struct Fault {
  int skip = 0;
  int count = 0;
};

// What share-mode checks need to know of an open handle.
struct OpenFile {
  // Device and inode identify the file itself, so two names or spellings that lead to the same
  // file are recognised as one.
  dev_t device;
  ino_t inode;
  DWORD access;
  DWORD share;
};

// The mutex guards both the faults and the open table. It is not recursive, so no FileObject may
// be destroyed while it is held: the destructor locks it too.
struct FileState {
  std::mutex mutex;
  Fault faults[kFileOps];
  // The pointer serves only as a key and is not followed, so the table does not keep a file object
  // alive.
  std::map<const void*, OpenFile> open;  // by file object
};

// Never destroyed: file objects still in the handle table at exit unregister
// themselves from it.
FileState& State() {
  static FileState* state = new FileState;
  return *state;
}

// Owns the descriptor and closes it when the last reference goes, which may be after the handle
// was closed if a call is still using the file.
struct FileObject : detail::KernelObject {
  int fd = -1;
  DWORD access = 0;
  ~FileObject() override {
    {
      // The entry goes before the descriptor is closed, so the table does not describe a file that
      // is already shut. Erasing is harmless for an object that was never entered, as when
      // CreateFile fails midway.
      std::lock_guard lock(State().mutex);
      State().open.erase(this);
    }
    ::close(fd);
  }
};

// Each call uses up one step of the fault, so an operation must ask once. Callers do so after
// their argument checks, and a call refused for bad arguments does not count.
bool Faulted(FileOp op) {
  FileState& state = State();
  std::lock_guard lock(state.mutex);
  Fault& f = state.faults[static_cast<int>(op)];
  if (f.count <= 0) return false;
  if (f.skip > 0) {
    --f.skip;
    return false;
  }
  --f.count;
  return true;
}

DWORD FaultError(FileOp op) {
  switch (op) {
    case FileOp::Read:
    case FileOp::Seek:
    case FileOp::Size:
      return ERROR_READ_FAULT;
    case FileOp::Write:
    case FileOp::Flush:
      return ERROR_WRITE_FAULT;
    // Opening, creating, deleting, renaming and making folders all report refused access.
    default:
      return ERROR_ACCESS_DENIED;
  }
}

// `parentExists` splits ENOENT in two: the file is missing from an existing folder, or the path to
// it is missing. `fallback` is for errors without an entry here, so each caller can name its own
// kind of failure.
DWORD HostError(int error, DWORD fallback, bool parentExists = true) {
  switch (error) {
    case ENOENT:
      return parentExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case EBUSY:
    case EINVAL:
    case ELOOP:  // a symbolic link where a file or folder should be
      return ERROR_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG:
      return ERROR_INVALID_NAME;
    default:
      return fallback;
  }
}

// Returning 0 lets a caller fail in one statement. Functions that return a handle or a position
// follow it with a comma and their own failure value.
BOOL Fail(DWORD code) {
  SetLastError(code);
  return 0;
}

// The shared pointer keeps the object, and so its descriptor, alive for the whole call even if
// another thread closes the handle meanwhile.
std::shared_ptr<FileObject> FileOf(HANDLE handle) {
  auto file = detail::Lookup<FileObject>(handle);
  if (!file) SetLastError(ERROR_INVALID_HANDLE);
  return file;
}

// Sets the last error on failure, so callers just return their failure value.
bool Resolve(LPCWSTR path, detail::HostPath* out) {
  if (!path) return Fail(ERROR_INVALID_PARAMETER);
  DWORD error = detail::ResolveDevicePath(detail::WideView(path), out);
  if (error != ERROR_SUCCESS) return Fail(error);
  return true;
}

bool Reads(DWORD access) { return (access & GENERIC_READ) != 0; }
bool Writes(DWORD access) { return (access & GENERIC_WRITE) != 0; }

// Whether a new handle may open the file alongside `other`: each must share
// what the other does with it.
bool SharesWith(const OpenFile& other, DWORD access, DWORD share) {
  // The test runs both ways. If the file is open for reading with only read sharing, a new reader
  // that shares reading passes, while a new writer is refused. An access of 0 asks for nothing and
  // needs no sharing from the others.
  if (Reads(access) && !(other.share & FILE_SHARE_READ)) return false;
  if (Writes(access) && !(other.share & FILE_SHARE_WRITE)) return false;
  if (Reads(other.access) && !(share & FILE_SHARE_READ)) return false;
  if (Writes(other.access) && !(share & FILE_SHARE_WRITE)) return false;
  return true;
}

// Call with the state locked.
bool IsOpen(const FileState& state, const struct stat& st) {
  for (const auto& [object, file] : state.open) {
    if (file.device == st.st_dev && file.inode == st.st_ino) return true;
  }
  return false;
}

// Opens per `creation`, never through a symbolic link; `existed` tells
// whether the file was there before.
int OpenHost(const detail::HostPath& where, int mode, DWORD creation, bool* existed) {
  // A negative descriptor means that there is no parent folder. Reporting ENOENT lets HostError
  // choose between a missing file and a missing path.
  if (where.folder.get() < 0) {
    errno = ENOENT;
    return -1;
  }
  mode |= O_NOFOLLOW;
  const int folder = where.folder.get();
  const char* name = where.name.c_str();
  bool mayCreate = creation == CREATE_NEW || creation == CREATE_ALWAYS || creation == OPEN_ALWAYS;
  // The file may come or go between the two opens; try again a few times.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (mayCreate) {
      // O_EXCL makes creation fail when the name exists, which is how `existed` is known for
      // certain. A plain O_CREAT would not tell a new file from an old one.
      int fd = ::openat(folder, name, mode | O_CREAT | O_EXCL, 0666);
      if (fd >= 0) {
        *existed = false;
        return fd;
      }
      // An existing file is an error for CREATE_NEW; the other creating modes go on to open it.
      if (errno != EEXIST || creation == CREATE_NEW) return -1;
    }
    int fd = ::openat(folder, name, mode);
    // ENOENT here, after EEXIST above, means that the file vanished between the two opens, so the
    // loop tries to create it again. Modes that may not create return the error at once.
    if (fd >= 0 || errno != ENOENT || !mayCreate) {
      *existed = true;
      return fd;
    }
  }
  return -1;
}

// Where the last component is, as found without following a link; false
// (errno set) when it is not there.
bool StatEntry(const detail::HostPath& where, struct stat* st) {
  if (where.folder.get() < 0) {
    errno = ENOENT;
    return false;
  }
  return ::fstatat(where.folder.get(), where.name.c_str(), st, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace

HANDLE CreateFile(LPCWSTR path, DWORD access, DWORD share, void*, DWORD creation, DWORD, HANDLE) {
  // The range test relies on the creation codes being consecutive from CREATE_NEW to
  // TRUNCATE_EXISTING. Truncating needs write access, because ftruncate fails on a read-only
  // descriptor.
  if (creation < CREATE_NEW || creation > TRUNCATE_EXISTING || (creation == TRUNCATE_EXISTING && !Writes(access))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  detail::HostPath where;
  if (!Resolve(path, &where)) return INVALID_HANDLE_VALUE;
  if (where.isRoot) return Fail(ERROR_ACCESS_DENIED), INVALID_HANDLE_VALUE;
  // For faults, every mode except OPEN_EXISTING counts as a creation, TRUNCATE_EXISTING included.
  FileOp op = creation == OPEN_EXISTING ? FileOp::Open : FileOp::Create;
  if (Faulted(op)) return Fail(FaultError(op)), INVALID_HANDLE_VALUE;

  // An access of 0 still opens the host file for reading, since a descriptor needs some mode;
  // ReadFile then refuses by the stored access. O_CLOEXEC keeps the descriptor out of programs
  // started by exec.
  int mode = (Writes(access) ? (Reads(access) ? O_RDWR : O_WRONLY) : O_RDONLY) | O_CLOEXEC;
  bool existed = false;
  int fd = OpenHost(where, mode, creation, &existed);
  if (fd < 0) {
    // Only CREATE_NEW reports ERROR_FILE_EXISTS; HostError would turn the same errno into
    // ERROR_ALREADY_EXISTS.
    DWORD error = (errno == EEXIST && creation == CREATE_NEW)
                      ? ERROR_FILE_EXISTS
                      : HostError(errno, ERROR_ACCESS_DENIED, where.parentExists);
    return Fail(error), INVALID_HANDLE_VALUE;
  }
  auto file = std::make_shared<FileObject>();
  file->fd = fd;  // closed by the object from here on
  file->access = access;
  struct stat st;
  if (::fstat(fd, &st) != 0) return Fail(ERROR_ACCESS_DENIED), INVALID_HANDLE_VALUE;
  // The host lets a folder be opened for reading, so it has to be refused here.
  if (S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED), INVALID_HANDLE_VALUE;
  {
    FileState& state = State();
    // The check, the truncation and the new entry share one lock, so two conflicting opens cannot
    // both pass. `file` is declared outside this block: on a failing return the lock is released
    // first, and the object's destructor can then take it.
    std::lock_guard lock(state.mutex);
    for (const auto& [object, other] : state.open) {
      if (other.device == st.st_dev && other.inode == st.st_ino && !SharesWith(other, access, share))
        return Fail(ERROR_SHARING_VIOLATION), INVALID_HANDLE_VALUE;
    }
    // Truncate only once the sharing check let us in.
    if (existed && (creation == CREATE_ALWAYS || creation == TRUNCATE_EXISTING) && ::ftruncate(fd, 0) != 0)
      return Fail(HostError(errno, ERROR_WRITE_FAULT)), INVALID_HANDLE_VALUE;
    state.open[file.get()] = OpenFile{st.st_dev, st.st_ino, access, share};
  }
  HANDLE handle = detail::AddHandle(std::move(file));
  // The last error matters on success too: ERROR_ALREADY_EXISTS tells the caller that
  // CREATE_ALWAYS or OPEN_ALWAYS found a file there.
  SetLastError(existed && (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                 : ERROR_SUCCESS);
  return handle;
}

BOOL ReadFile(HANDLE handle, void* buffer, DWORD count, DWORD* done, void*) {
  if (done) *done = 0;
  auto file = FileOf(handle);
  if (!file) return 0;
  if (!Reads(file->access)) return Fail(ERROR_ACCESS_DENIED);
  if (!buffer && count > 0) return Fail(ERROR_INVALID_PARAMETER);
  if (Faulted(FileOp::Read)) return Fail(ERROR_READ_FAULT);
  DWORD got = 0;
  // The host may return fewer bytes than asked for, so reading goes on until the count is met or
  // the file ends. With 10 bytes left and 64 asked for, the call succeeds with `done` at 10; at
  // the end of the file it succeeds with 0.
  while (got < count) {
    ssize_t n = ::read(file->fd, static_cast<char*>(buffer) + got, count - got);
    // An interrupted call transferred nothing and is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Bytes read before the error are still reported, as the file position has moved past them.
      if (done) *done = got;
      return Fail(HostError(errno, ERROR_READ_FAULT));
    }
    if (n == 0) break;
    got += static_cast<DWORD>(n);
  }
  if (done) *done = got;
  return 1;
}

BOOL WriteFile(HANDLE handle, const void* buffer, DWORD count, DWORD* done, void*) {
  if (done) *done = 0;
  auto file = FileOf(handle);
  if (!file) return 0;
  if (!Writes(file->access)) return Fail(ERROR_ACCESS_DENIED);
  if (!buffer && count > 0) return Fail(ERROR_INVALID_PARAMETER);
  if (Faulted(FileOp::Write)) return Fail(ERROR_WRITE_FAULT);
  DWORD put = 0;
  while (put < count) {
    ssize_t n = ::write(file->fd, static_cast<const char*>(buffer) + put, count - put);
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes written counts as a failure, since repeating the call could loop for ever. errno
    // is consulted only for a negative result, as it says nothing about a zero one.
    if (n <= 0) {
      if (done) *done = put;
      return Fail(n < 0 ? HostError(errno, ERROR_WRITE_FAULT) : ERROR_WRITE_FAULT);
    }
    put += static_cast<DWORD>(n);
  }
  if (done) *done = put;
  return 1;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LONG* high, DWORD method) {
  auto file = FileOf(handle);
  if (!file) return INVALID_SET_FILE_POINTER;
  if (method > FILE_END) return Fail(ERROR_INVALID_PARAMETER), INVALID_SET_FILE_POINTER;
  // Without `high` the distance is signed, so -1 moves back one byte.
  std::int64_t move = distance;
  if (high) {
    // With `high` the two halves form one signed 64-bit distance and the low half is taken as
    // unsigned: high 1 and low 0 move 4294967296 bytes, while moving back by one needs -1 in both.
    std::uint64_t bits =
        (std::uint64_t{static_cast<std::uint32_t>(*high)} << 32) | static_cast<std::uint32_t>(distance);
    move = static_cast<std::int64_t>(bits);
  }
  if (Faulted(FileOp::Seek)) return Fail(ERROR_READ_FAULT), INVALID_SET_FILE_POINTER;
  // The target is worked out from an absolute base and checked before the seek, so a refused move
  // leaves the file position where it was.
  std::int64_t base = 0;
  if (method == FILE_CURRENT) {
    base = ::lseek(file->fd, 0, SEEK_CUR);
  } else if (method == FILE_END) {
    struct stat st;
    // -1 marks a failed fstat and is caught by the same test as a failed lseek.
    base = ::fstat(file->fd, &st) == 0 ? st.st_size : -1;
  }
  if (base < 0) return Fail(ERROR_READ_FAULT), INVALID_SET_FILE_POINTER;
  std::int64_t target = 0;
  // A sum outside 64 bits is refused instead of wrapping to a wrong position.
  if (__builtin_add_overflow(base, move, &target)) return Fail(ERROR_INVALID_PARAMETER), INVALID_SET_FILE_POINTER;
  if (target < 0) return Fail(ERROR_NEGATIVE_SEEK), INVALID_SET_FILE_POINTER;
  // Without `high` the caller could not see a position past 4 GB.
  if (!high && target > 0xFFFFFFFFll) return Fail(ERROR_INVALID_PARAMETER), INVALID_SET_FILE_POINTER;
  if (::lseek(file->fd, target, SEEK_SET) < 0)
    return Fail(HostError(errno, ERROR_INVALID_PARAMETER)), INVALID_SET_FILE_POINTER;
  if (high) *high = static_cast<LONG>(target >> 32);
  // The low half of a valid position can equal INVALID_SET_FILE_POINTER, as at 0xFFFFFFFF. The
  // caller tells the two apart by the last error, so it must be cleared on success.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(target & 0xFFFFFFFFll);
}

DWORD GetFileSize(HANDLE handle, DWORD* high) {
  auto file = FileOf(handle);
  if (!file) return INVALID_FILE_SIZE;
  if (Faulted(FileOp::Size)) return Fail(ERROR_READ_FAULT), INVALID_FILE_SIZE;
  struct stat st;
  if (::fstat(file->fd, &st) != 0) return Fail(ERROR_READ_FAULT), INVALID_FILE_SIZE;
  auto size = static_cast<std::uint64_t>(st.st_size);
  // A size of 4294967301 is given as high 1 and low 5. Without `high` the caller gets just the 5.
  if (high) *high = static_cast<DWORD>(size >> 32);
  // As with positions, a valid low half can look like INVALID_FILE_SIZE, and a cleared last error
  // marks it as real.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

BOOL SetEndOfFile(HANDLE handle) {
  auto file = FileOf(handle);
  if (!file) return 0;
  if (!Writes(file->access)) return Fail(ERROR_ACCESS_DENIED);
  if (Faulted(FileOp::Write)) return Fail(ERROR_WRITE_FAULT);
  // The current position becomes the length. That shortens the file or, when the position is past
  // the end, lengthens it with zero bytes; the position itself stays.
  off_t at = ::lseek(file->fd, 0, SEEK_CUR);
  if (at < 0 || ::ftruncate(file->fd, at) != 0) return Fail(HostError(errno, ERROR_WRITE_FAULT));
  return 1;
}

BOOL FlushFileBuffers(HANDLE handle) {
  auto file = FileOf(handle);
  if (!file) return 0;
  if (!Writes(file->access)) return Fail(ERROR_ACCESS_DENIED);
  if (Faulted(FileOp::Flush)) return Fail(ERROR_WRITE_FAULT);
  if (::fsync(file->fd) != 0) return Fail(ERROR_WRITE_FAULT);
  return 1;
}

BOOL DeleteFile(LPCWSTR path) {
  detail::HostPath where;
  if (!Resolve(path, &where)) return 0;
  if (where.isRoot) return Fail(ERROR_ACCESS_DENIED);
  struct stat st;
  // The entry is looked up first, both to refuse folders and to get the identity that IsOpen
  // compares. A missing file also leaves a waiting fault unused.
  if (!StatEntry(where, &st)) return Fail(HostError(errno, ERROR_ACCESS_DENIED, where.parentExists));
  if (S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  if (Faulted(FileOp::Delete)) return Fail(ERROR_ACCESS_DENIED);
  FileState& state = State();
  // Held until the function returns, so no CreateFile can enter this file in the table between the
  // check and the unlink.
  std::lock_guard lock(state.mutex);
  if (IsOpen(state, st)) return Fail(ERROR_SHARING_VIOLATION);
  // A link goes itself; what it points at stays.
  if (::unlinkat(where.folder.get(), where.name.c_str(), 0) != 0)
    return Fail(HostError(errno, ERROR_ACCESS_DENIED, where.parentExists));
  return 1;
}

BOOL CreateDirectory(LPCWSTR path, void*) {
  detail::HostPath where;
  if (!Resolve(path, &where)) return 0;
  if (where.isRoot) return Fail(ERROR_ALREADY_EXISTS);
  if (Faulted(FileOp::CreateDirectory)) return Fail(ERROR_ACCESS_DENIED);
  // Checked up front because mkdirat needs a valid folder descriptor for a relative name.
  if (where.folder.get() < 0) return Fail(ERROR_PATH_NOT_FOUND);
  if (::mkdirat(where.folder.get(), where.name.c_str(), 0777) != 0)
    return Fail(HostError(errno, ERROR_ACCESS_DENIED, false));
  return 1;
}

BOOL RemoveDirectory(LPCWSTR path) {
  detail::HostPath where;
  if (!Resolve(path, &where)) return 0;
  if (where.isRoot) return Fail(ERROR_ACCESS_DENIED);
  if (Faulted(FileOp::Delete)) return Fail(ERROR_ACCESS_DENIED);
  if (where.folder.get() < 0) return Fail(ERROR_PATH_NOT_FOUND);
  if (::unlinkat(where.folder.get(), where.name.c_str(), AT_REMOVEDIR) != 0) {
    // The host may report a folder that is not empty as EEXIST or as ENOTEMPTY. HostError would
    // read the first as "already exists", so it is handled here.
    DWORD error = errno == EEXIST ? ERROR_DIR_NOT_EMPTY : HostError(errno, ERROR_ACCESS_DENIED, where.parentExists);
    return Fail(error);
  }
  return 1;
}

BOOL MoveFile(LPCWSTR from, LPCWSTR to) { return MoveFileEx(from, to, 0); }

BOOL MoveFileEx(LPCWSTR from, LPCWSTR to, DWORD flags) {
  // Any flag other than replacing is refused rather than ignored.
  if (flags & ~MOVEFILE_REPLACE_EXISTING) return Fail(ERROR_INVALID_PARAMETER);
  detail::HostPath source;
  detail::HostPath target;
  if (!Resolve(from, &source) || !Resolve(to, &target)) return 0;
  if (source.isRoot || target.isRoot) return Fail(ERROR_ACCESS_DENIED);
  struct stat st;
  if (!StatEntry(source, &st)) return Fail(HostError(errno, ERROR_ACCESS_DENIED, source.parentExists));
  if (target.folder.get() < 0) return Fail(ERROR_PATH_NOT_FOUND);

  if (Faulted(FileOp::Rename)) return Fail(ERROR_ACCESS_DENIED);

  FileState& state = State();
  // A unique_lock, so that it can be released before the slow syncs at the end. Until then it
  // keeps the open checks and the rename together.
  std::unique_lock lock(state.mutex);
  if (IsOpen(state, st)) return Fail(ERROR_SHARING_VIOLATION);
  std::string destination = target.name;
  bool replace = (flags & MOVEFILE_REPLACE_EXISTING) != 0;
  if (target.path == source.path) {
    // The target names the source itself: at most its case changes.
    destination = target.leaf;
    // The same spelling leaves nothing to rename, and the move counts as done.
    if (destination == source.name) return 1;
    // A change of case must not overwrite a different host entry that already has the new
    // spelling, even when replacing was asked for.
    replace = false;
  } else if (struct stat existing; StatEntry(target, &existing)) {
    if (!replace) return Fail(ERROR_ALREADY_EXISTS);
    // Replacing works between files only: a folder neither replaces anything nor is replaced.
    if (S_ISDIR(existing.st_mode) || S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    if (IsOpen(state, existing)) return Fail(ERROR_SHARING_VIOLATION);
  }
  // Both ends are named from folders inside the storage: a link there is
  // moved itself, never followed.
  int result = ::renameat2(source.folder.get(), source.name.c_str(), target.folder.get(), destination.c_str(),
                           replace ? 0 : RENAME_NOREPLACE);
  // RENAME_NOREPLACE makes the host check again, so a target that appeared after the lookup above
  // fails with EEXIST and is reported as already existing.
  if (result != 0) return Fail(HostError(errno, ERROR_ACCESS_DENIED, target.parentExists));
  lock.unlock();
  // The rename itself lives in the folders' entries; make it durable too.
  ::fsync(target.folder.get());
  // A move within one folder changes a single directory, which the sync above has covered.
  if (source.parent != target.parent) ::fsync(source.folder.get());
  return 1;
}

DWORD GetFileAttributes(LPCWSTR path) {
  detail::HostPath where;
  if (!Resolve(path, &where)) return INVALID_FILE_ATTRIBUTES;
  struct stat st;
  if (!StatEntry(where, &st)) {
    SetLastError(HostError(errno, ERROR_ACCESS_DENIED, where.parentExists));
    return INVALID_FILE_ATTRIBUTES;
  }
  // A link is neither a file nor a folder of the device.
  if (S_ISLNK(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_FILE_ATTRIBUTES;
  }
  return S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

namespace detail {

// Forgets the entries without closing the files: handles still open keep working but no longer
// count in sharing checks. Their objects later erase an entry that is gone, which does nothing.
void ForgetFileState() {
  FileState& state = State();
  std::lock_guard lock(state.mutex);
  state.open.clear();
  for (Fault& f : state.faults) f = Fault{};
}

}  // namespace detail

namespace testing {

void FailFileOp(FileOp op, int skip, int count) {
  FileState& state = State();
  std::lock_guard lock(state.mutex);
  // Replaces an earlier fault for the same operation, including what was left of its counts. With
  // skip 1 and count 2, the second and third calls fail.
  state.faults[static_cast<int>(op)] = Fault{skip, count};
}

// Clears the faults alone; unlike ForgetFileState it leaves the table of open files in place.
void ClearFileFaults() {
  FileState& state = State();
  std::lock_guard lock(state.mutex);
  for (Fault& f : state.faults) f = Fault{};
}

std::string HostPath(const std::u16string& devicePath) {
  detail::HostPath where;
  // A path that does not resolve gives an empty string, so a test has to check for that before
  // using the result.
  if (detail::ResolveDevicePath(devicePath, &where) != ERROR_SUCCESS) return {};
  return where.path;
}

}  // namespace testing
}  // namespace ce
