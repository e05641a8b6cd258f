/*
 * Keeps the registry in one checksummed file that several programs share, with a parsed copy
 * cached in memory. ReadRegistry and ChangeRegistry hold the state's mutex, compare the cached
 * file's inode with the one on disk and reload if another program has replaced it. A change is
 * made on a copy under the device lock, written to a temporary file and renamed into place, and
 * only then becomes the cache. Callbacks run with the mutex held, so they must not call either
 * function again.
 */
#include "registry_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_set>

#include "ce/testing_storage.h"
#include "profile.h"

namespace ce::detail {
namespace {

constexpr std::uint8_t kMagic[4] = {'V', 'R', 'E', 'G'};
constexpr std::uint16_t kVersion = 1;
constexpr std::uint8_t kMachineRoot = 1;
constexpr std::uint8_t kUserRoot = 2;
// Smallest records, for checking counts before reading them.
constexpr std::size_t kMinKeyRecord = 1 + 2 + 4;
// An empty name's length field, the type and the data size.
constexpr std::size_t kMinValueRecord = 2 + 4 + 4;
// A registry this large is not one we wrote.
constexpr std::size_t kMaxRegistryFile = 64u << 20;

// --- format ------------------------------------------------------------------

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    // One step for each bit of the index, with the CRC-32 polynomial in its bit-reversed form, so
    // RegistryChecksum can handle a whole byte per lookup.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

void PutU8(std::vector<std::uint8_t>& out, std::uint8_t v) { out.push_back(v); }
void PutU16LE(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32LE(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}
void SetU32LE(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
// A length-prefixed UTF-16LE string; names and paths are kept within
// kMaxRegPath units, so the length always fits.
void PutText(std::vector<std::uint8_t>& out, std::u16string_view text) {
  PutU16LE(out, static_cast<std::uint16_t>(text.size()));
  for (char16_t c : text) PutU16LE(out, c);
}

// Reads little-endian fields; a read past the end yields zeros and marks the
// reader bad, which the parser checks before it trusts a count.
class Reader {
 public:
  Reader(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
  bool bad() const { return bad_; }
  std::size_t left() const { return size_ - at_; }
  std::size_t at() const { return at_; }

  // Take has already moved past the field, so the readers look back from at_.
  std::uint8_t U8() { return Take(1) ? bytes_[at_ - 1] : 0; }
  std::uint16_t U16LE() {
    if (!Take(2)) return 0;
    return static_cast<std::uint16_t>(bytes_[at_ - 2] | (bytes_[at_ - 1] << 8));
  }
  std::uint32_t U32LE() {
    if (!Take(4)) return 0;
    const std::uint8_t* p = bytes_ + at_ - 4;
    // The top byte is widened to unsigned first, since a value of 0x80 or more shifted by 24 would
    // not fit in an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
  }
  std::u16string Text() {
    std::size_t length = U16LE();
    std::u16string text;
    if (!Take(2 * length)) return text;
    const std::uint8_t* p = bytes_ + at_ - 2 * length;
    text.resize(length);
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    return text;
  }
  std::vector<std::uint8_t> Bytes(std::size_t count) {
    // The count is checked against the remaining bytes before anything is allocated, so a damaged
    // size field cannot cause a huge allocation.
    if (!Take(count)) return {};
    return {bytes_ + at_ - count, bytes_ + at_};
  }

 private:
  bool Take(std::size_t count) {
    // Compares with what is left instead of adding to at_, which could overflow. at_ never passes
    // size_, and once a read has failed all later ones fail too.
    if (bad_ || count > size_ - at_) {
      bad_ = true;
      return false;
    }
    at_ += count;
    return true;
  }

  const std::uint8_t* bytes_;
  std::size_t size_;
  std::size_t at_ = 0;
  bool bad_ = false;
};

// An empty name is allowed here, as values may have one; ValidKeyPath rules it out for the parts
// of a path.
bool ValidName(std::u16string_view name) {
  return name.size() <= kMaxRegName && name.find(u'\0') == std::u16string_view::npos;
}

// The empty path is the root. Leading, doubled and trailing backslashes all produce an empty part
// and are refused: "A\" fails on the empty name after the backslash.
bool ValidKeyPath(std::u16string_view path) {
  if (path.empty()) return true;
  if (path.size() > kMaxRegPath) return false;
  std::size_t at = 0;
  while (true) {
    std::size_t end = path.find(u'\\', at);
    std::u16string_view name = path.substr(at, end == std::u16string_view::npos ? path.npos : end - at);
    if (name.empty() || !ValidName(name)) return false;
    if (end == std::u16string_view::npos) return true;
    at = end + 1;
  }
}

// "A\B" gives "A", and "A" gives "", the root's own entry in the hive.
std::u16string ParentOf(std::u16string_view folded) {
  std::size_t cut = folded.rfind(u'\\');
  return std::u16string(cut == std::u16string_view::npos ? std::u16string_view{} : folded.substr(0, cut));
}

// One key record, checked; false (with the reason) on the first fault.
bool ReadKey(Reader& in, RegKey* key, std::string* reason) {
  key->path = in.Text();
  if (in.bad()) return *reason = "truncated key record", false;
  if (!ValidKeyPath(key->path)) return *reason = "malformed key path", false;
  std::uint32_t count = in.U32LE();
  // Bounds the count before reserve uses it: with 25 bytes left, at most 2 values of 10 bytes can
  // follow.
  if (in.bad() || count > in.left() / kMinValueRecord) return *reason = "value count exceeds the file", false;
  std::unordered_set<std::u16string> seen;
  key->values.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    RegValue value;
    value.name = in.Text();
    value.type = in.U32LE();
    std::uint32_t size = in.U32LE();
    value.data = in.Bytes(size);
    // One check covers the four reads above, because a failed read yields zeros or nothing and the
    // reader stays bad.
    if (in.bad()) return *reason = "truncated value record", false;
    if (!ValidName(value.name)) return *reason = "malformed value name", false;
    // Names are compared folded, since FindValue ignores case and could never reach the second of
    // "Run" and "RUN".
    if (!seen.insert(FoldName(value.name)).second) return *reason = "value listed twice", false;
    key->values.push_back(std::move(value));
  }
  return true;
}

// --- the shared file -----------------------------------------------------------

struct StoreState {
  std::mutex mutex;
  bool loaded = false;
  std::string root;  // the storage root `data` came from
  RegistryData data;
  // The file `data` was read from or saved as, held open so that its inode
  // cannot be reused: a different inode at the path means another program
  // replaced the file.
  int fd = -1;
  std::optional<testing::RegistrySaveFault> fault;
};

// Never destroyed, so a save from another static's destructor still works.
StoreState& Store() {
  static StoreState* state = new StoreState;
  return *state;
}

std::string RegistryPath(const std::string& root) { return root + "/registry.dat"; }

// The exclusive lock that every program on the device takes around
// reload-modify-write. Released when closed.
class DeviceLock {
 public:
  explicit DeviceLock(const std::string& root) {
    fd_ = ::open((root + "/registry.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) return;
    int result;
    // A signal can interrupt the wait for the lock, so the call is repeated; any other failure
    // leaves the lock not held.
    while ((result = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~DeviceLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor and so release the lock early.
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Goes back to an empty registry that is not marked loaded, so the next call with a storage root
// looks at the file again. An armed save fault is left alone.
void Forget(StoreState& s) {
  if (s.fd >= 0) ::close(s.fd);
  s.fd = -1;
  s.loaded = false;
  s.root.clear();
  s.data = RegistryData{};
}

bool UpToDate(const StoreState& s, const std::string& root) {
  if (!s.loaded || s.root != root) return false;
  struct stat now;
  bool exists = ::stat(RegistryPath(root).c_str(), &now) == 0;
  // No descriptor while loaded means there was no file to read, or it was set aside; that stays
  // current until a file appears.
  if (s.fd < 0) return !exists;
  struct stat held;
  // Inode numbers are unique only within one device, so both are compared.
  return exists && ::fstat(s.fd, &held) == 0 && held.st_dev == now.st_dev && held.st_ino == now.st_ino;
}

bool ReadAll(int fd, std::vector<std::uint8_t>* bytes, std::string* reason) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return *reason = std::strerror(errno), false;
  // Checked before the buffer is sized from it.
  if (static_cast<std::uint64_t>(st.st_size) > kMaxRegistryFile) return *reason = "file too large", false;
  bytes->resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  // A read may return fewer bytes than asked for, so it continues from where the last one stopped.
  while (got < bytes->size()) {
    ssize_t n = ::read(fd, bytes->data() + got, bytes->size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return *reason = std::strerror(errno), false;
    if (n == 0) return *reason = "file shrank while read", false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads the file into `s`. A corrupt file is renamed to ".bad" (only under the
// device lock, so that a good file another program just wrote is never the
// one moved) and the registry starts empty.
void Load(StoreState& s, const std::string& root, bool locked) {
  Forget(s);
  const std::string path = RegistryPath(root);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    int error = errno;
    // A file that is there but cannot be read is neither used nor replaced.
    if (error != ENOENT) std::fprintf(stderr, "vuv: cannot read %s: %s\n", path.c_str(), std::strerror(error));
    // A missing file counts as a loaded, empty registry that may be saved. After any other error
    // `loaded` stays false, which makes ChangeRegistry refuse to write over the file.
    s.loaded = error == ENOENT;
    s.root = root;
    return;
  }
  std::vector<std::uint8_t> bytes;
  std::string reason;
  // Parsed into a local, so a file that fails halfway leaves `s` empty rather than partly filled.
  RegistryData data;
  if (ReadAll(fd, &bytes, &reason) && ParseRegistry(bytes.data(), bytes.size(), &data, &reason)) {
    s.data = std::move(data);
    s.fd = fd;
    s.loaded = true;
    s.root = root;
    return;
  }
  ::close(fd);
  if (!locked) {
    // Without the lock the file stays in place, and the next call looks again.
    std::fprintf(stderr, "vuv: the registry file %s is unreadable (%s); using an empty registry\n", path.c_str(),
                 reason.c_str());
    return;
  }
  std::string aside = path + ".bad";
  bool moved = ::rename(path.c_str(), aside.c_str()) == 0;
  std::fprintf(stderr, "vuv: the registry file %s is unreadable (%s); %s%s, starting with an empty registry\n",
               path.c_str(), reason.c_str(), moved ? "kept it as " : "could not set it aside as ", aside.c_str());
  // If the rename failed, the damaged file is still in place; `loaded` stays false so that
  // ChangeRegistry does not overwrite it.
  s.loaded = moved;
  s.root = root;
}

bool WriteAll(int fd, const std::uint8_t* bytes, std::size_t size) {
  std::size_t put = 0;
  while (put < size) {
    ssize_t n = ::write(fd, bytes + put, size - put);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    put += static_cast<std::size_t>(n);
  }
  return true;
}

// Syncing a file does not make its directory entry durable, so the folder is synced after the
// rename. Failure is ignored because the new file is already in place.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes `data` to a temporary file beside the registry, makes it durable and
// renames it over the registry, so that a reader sees the old file or the new
// one and a crash at any point loses nothing already saved.
bool Save(StoreState& s, const std::string& root, const RegistryData& data) {
  std::optional<testing::RegistrySaveFault> fault = s.fault;
  // Cleared before anything else can fail, so an armed fault affects a single save.
  s.fault.reset();
  std::vector<std::uint8_t> bytes = SerializeRegistry(data);
  if (bytes.size() > kMaxRegistryFile) return false;  // it could not be read back
  std::string temp = RegistryPath(root) + ".XXXXXX";
  // Created in the registry's own folder, because rename cannot cross file systems. mkostemp
  // writes the chosen name into `temp`.
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok;
  if (fault == testing::RegistrySaveFault::WhileWritingTemp) {
    // Half the bytes stand for a program that stopped in the middle of writing.
    WriteAll(fd, bytes.data(), bytes.size() / 2);
    ok = false;
  } else {
    // The order matters: the contents must be on disk before the rename makes them visible, or a
    // crash could leave an incomplete file under the real name. Each step runs only if the one
    // before it succeeded.
    ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0 &&
         fault != testing::RegistrySaveFault::BeforeRename && ::rename(temp.c_str(), RegistryPath(root).c_str()) == 0;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    ::close(fd);
    std::fprintf(stderr, "vuv: could not save the registry in %s\n", root.c_str());
    return false;
  }
  SyncFolder(root);
  if (s.fd >= 0) ::close(s.fd);
  // The descriptor still refers to the renamed file, so UpToDate sees our own save as current and
  // does not reload it.
  s.fd = fd;
  return true;
}

}  // namespace

// Each hive starts with its root under the empty path, so the lookups in the registry calls find a
// predefined root like any other key.
RegistryData::RegistryData() {
  machine.emplace(u"", RegKey{});
  user.emplace(u"", RegKey{});
}

// Folds only a to z, so "Run" becomes "RUN" while accented letters stay distinct. Hive keys are
// stored folded, so every lookup must go through here; changing the rule would make existing files
// fail or match differently.
std::u16string FoldName(std::u16string_view name) {
  std::u16string folded(name);
  for (char16_t& c : folded) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  }
  return folded;
}

// CRC-32, a byte at a time, with the usual inversion at the start and the end.
std::uint32_t RegistryChecksum(const std::uint8_t* bytes, std::size_t size) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) c = kCrcTable[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> SerializeRegistry(const RegistryData& data) {
  std::vector<std::uint8_t> out(kMagic, kMagic + 4);
  PutU16LE(out, kVersion);
  PutU16LE(out, 0);
  PutU32LE(out, static_cast<std::uint32_t>(data.machine.size() + data.user.size()));
  PutU32LE(out, 0);  // checksum, filled in below
  for (const auto* hive : {&data.machine, &data.user}) {
    // The folded name is not written; ParseRegistry derives it again from the path.
    for (const auto& [folded, key] : *hive) {
      PutU8(out, hive == &data.machine ? kMachineRoot : kUserRoot);
      PutText(out, key.path);
      PutU32LE(out, static_cast<std::uint32_t>(key.values.size()));
      for (const RegValue& value : key.values) {
        PutText(out, value.name);
        PutU32LE(out, value.type);
        PutU32LE(out, static_cast<std::uint32_t>(value.data.size()));
        out.insert(out.end(), value.data.begin(), value.data.end());
      }
    }
  }
  // The checksum field follows 4 + 2 + 2 + 4 bytes of header. The sum covers only what comes after
  // the header, so filling it in does not alter it.
  SetU32LE(out.data() + 12, RegistryChecksum(out.data() + kRegistryHeaderSize, out.size() - kRegistryHeaderSize));
  return out;
}

bool ParseRegistry(const std::uint8_t* bytes, std::size_t size, RegistryData* out, std::string* reason) {
  Reader in(bytes, size);
  std::vector<std::uint8_t> magic = in.Bytes(4);
  std::uint16_t version = in.U16LE();
  std::uint16_t reserved = in.U16LE();
  std::uint32_t count = in.U32LE();
  std::uint32_t checksum = in.U32LE();
  // Must come before the comparison below, since `magic` is empty when the input is too short.
  if (in.bad()) return *reason = "shorter than its header", false;
  if (std::memcmp(magic.data(), kMagic, 4) != 0) return *reason = "not a registry file", false;
  if (version != kVersion) return *reason = "unknown version " + std::to_string(version), false;
  if (reserved != 0) return *reason = "malformed header", false;
  if (RegistryChecksum(bytes + kRegistryHeaderSize, size - kRegistryHeaderSize) != checksum)
    return *reason = "checksum mismatch", false;
  if (count > in.left() / kMinKeyRecord) return *reason = "key count exceeds the file", false;

  RegHive hives[2];
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint8_t root = in.U8();
    // Reading past the end yields 0, which is neither root, so bad() decides which reason to give.
    if (root != kMachineRoot && root != kUserRoot) return *reason = in.bad() ? "truncated" : "unknown root", false;
    RegKey key;
    if (!ReadKey(in, &key, reason)) return false;
    std::u16string folded = FoldName(key.path);
    if (!hives[root - 1].emplace(std::move(folded), std::move(key)).second) return *reason = "key listed twice", false;
  }
  if (in.left() != 0) return *reason = "bytes after the last key", false;
  for (RegHive& hive : hives) {
    // A file need not list the root itself; without it, top-level keys would fail the parent
    // check.
    hive.try_emplace(u"");
    for (const auto& [folded, key] : hive) {
      // Done after all keys are read, so their order in the file does not matter. Checking the
      // direct parent of each key is enough to connect every key to the root.
      if (!folded.empty() && hive.find(ParentOf(folded)) == hive.end())
        return *reason = "key without its parent", false;
    }
  }
  // `out` is touched only here, so a caller's data survives a failed parse.
  out->machine = std::move(hives[0]);
  out->user = std::move(hives[1]);
  return true;
}

LONG ReadRegistry(const std::function<LONG(const RegistryData&)>& read) {
  StoreState& s = Store();
  std::lock_guard guard(s.mutex);
  const std::string root = CurrentProfile().storageRoot;
  // With no storage root there is no file, and reads see an empty registry.
  if (root.empty()) {
    Forget(s);
  } else if (!UpToDate(s, root)) {
    // Held only while loading. If it cannot be taken the file is still read, but Load then leaves
    // a corrupt one where it is.
    DeviceLock lock(root);
    Load(s, root, lock.held());
  }
  return read(s.data);
}

LONG ChangeRegistry(const std::function<LONG(RegistryData&, bool* changed)>& change) {
  StoreState& s = Store();
  std::lock_guard guard(s.mutex);
  const std::string root = CurrentProfile().storageRoot;
  if (root.empty()) return static_cast<LONG>(ERROR_WRITE_FAULT);
  DeviceLock lock(root);
  if (!lock.held()) return static_cast<LONG>(ERROR_WRITE_FAULT);
  // Tested after the lock is taken, because another program may have saved while this one waited;
  // changing an older copy would lose its update.
  if (!UpToDate(s, root)) Load(s, root, true);
  if (!s.loaded) return static_cast<LONG>(ERROR_WRITE_FAULT);
  // Working on a copy means that a failing callback or a failed save leaves the cached registry
  // matching the file.
  RegistryData copy = s.data;
  bool changed = false;
  LONG result = change(copy, &changed);
  // A callback that succeeds without setting `changed` costs no write.
  if (result != static_cast<LONG>(ERROR_SUCCESS) || !changed) return result;
  if (!Save(s, root, copy)) return static_cast<LONG>(ERROR_WRITE_FAULT);
  s.data = std::move(copy);
  s.loaded = true;
  s.root = root;
  return result;
}

void ForgetRegistryStore() {
  StoreState& s = Store();
  std::lock_guard guard(s.mutex);
  Forget(s);
  s.fault.reset();
}

}  // namespace ce::detail

namespace ce::testing {

// The fault waits for the next call that really saves; reads and changes that alter nothing do not
// use it up, while ForgetRegistryStore discards it.
void FailNextRegistrySave(RegistrySaveFault stage) {
  detail::StoreState& s = detail::Store();
  std::lock_guard guard(s.mutex);
  s.fault = stage;
}

}  // namespace ce::testing
