/*
 * Unpacks a program from its own resources into its folder on the device and records the owner's
 * name and the install folder in the registry. InstallProgram reads the manifest into a Manifest,
 * attaches each file's bytes, makes the folder, then writes the files and the registry value.
 * Everything that can be wrong with the manifest is found before the first folder or file is
 * touched. After that point a failure is reported on stderr, and a single file that fails does not
 * stop the others. Repeated starts are cheap, because a file that already holds the right bytes is
 * left alone.
 */
#include "install.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ce/files.h"
#include "ce/kernel.h"
#include "ce/registry.h"
#include "ce/resources.h"
#include "devicepath.h"
#include "profile.h"
#include "registry_store.h"
#include "text.h"

namespace ce::detail {
namespace {

using Bytes = std::span<const std::uint8_t>;

// The id is the resource number. The bytes stay empty until FindPayloads fills them with a view of
// the resource data, which is not copied.
struct ManifestFile {
  unsigned id = 0;
  std::u16string name;
  Bytes bytes;
};

struct Manifest {
  std::u16string key;
  std::vector<ManifestFile> files;
};

std::optional<Bytes> ResourceBytes(LPCWSTR type, unsigned id) {
  HRSRC found = FindResource(nullptr, MAKEINTRESOURCE(id), type);
  if (!found) return std::nullopt;
  const void* data = LockResource(LoadResource(nullptr, found));
  if (!data) return std::nullopt;
  return Bytes(static_cast<const std::uint8_t*>(data), SizeofResource(nullptr, found));
}

// Text that survives a round trip through UTF-16 was valid UTF-8.
std::optional<std::u16string> Decode(std::string_view text) {
  std::u16string wide = ToUtf16(text);
  if (ToUtf8(wide) != text) return std::nullopt;
  return wide;
}

// Takes decimal digits only, and leaves *id alone on failure. The limit of five digits keeps the
// sum below 100000, so it cannot overflow before the range check: "00012" gives 12, while "0" and
// "70000" are refused because a resource number is 1 to 65535.
bool ParseId(std::string_view digits, unsigned* id) {
  if (digits.empty() || digits.size() > 5) return false;
  unsigned value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value == 0 || value > 0xFFFF) return false;
  *id = value;
  return true;
}

// A file lands in the program's folder: a plain name, nothing that climbs out.
bool PlainName(std::u16string_view name) {
  return !name.empty() && name != u"." && name != u".." && name.find_first_of(u"\\/") == std::u16string_view::npos;
}

// One line into `manifest`; the reason when it is malformed.
std::optional<std::string> ParseLine(std::string_view line, Manifest& manifest) {
  // Tabs and stray carriage returns count too; ParseManifest has already taken off the one that
  // ends a line.
  for (char c : line) {
    if (static_cast<unsigned char>(c) < 0x20) return "control character";
  }
  std::optional<std::u16string> wide = Decode(line);
  if (!wide) return "not UTF-8";
  std::u16string_view text = *wide;
  if (text.starts_with(u"key ")) {
    // An empty key means that no key line has been seen, which is why an empty path has to be
    // refused below.
    if (!manifest.key.empty()) return "a second key line";
    manifest.key = text.substr(4);
    if (manifest.key.empty()) return "empty key path";
    return std::nullopt;
  }
  if (!text.starts_with(u"file ")) return "expected \"key\" or \"file\"";
  // The prefix is plain ASCII, so its five characters are five bytes and the same offset fits the
  // undecoded line.
  std::string_view rest = line.substr(5);
  std::size_t space = rest.find(' ');
  ManifestFile file;
  // Only the first space separates, so "file 12 Data File.dat" gives id 12 and the name "Data
  // File.dat". With no second space there is no name, and the line is refused here.
  if (space == std::string_view::npos || !ParseId(rest.substr(0, space), &file.id)) return "bad file number";
  // The whole line decoded, and a cut just after an ASCII space cannot split a character, so the
  // rest decodes as well and the optional holds a value.
  file.name = *Decode(rest.substr(space + 1));
  if (!PlainName(file.name)) return "file name must be a plain name";
  // The comparison ignores case: "A.dat" and "a.dat" count as one file, and the second would
  // overwrite the first.
  for (const ManifestFile& other : manifest.files) {
    if (EqualNoCase(other.name, file.name)) return "file listed twice";
  }
  manifest.files.push_back(std::move(file));
  return std::nullopt;
}

bool ParseManifest(std::string_view text, Manifest& manifest) {
  int number = 0;
  while (!text.empty()) {
    // Blank lines are counted as well, so that the number in a message matches the line in the
    // manifest.
    ++number;
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack its newline; then everything is consumed and the loop ends.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) continue;
    if (std::optional<std::string> reason = ParseLine(line, manifest)) {
      std::fprintf(stderr, "vuv: install manifest line %d: %s; nothing installed\n", number, reason->c_str());
      return false;
    }
  }
  if (manifest.key.empty()) {
    std::fprintf(stderr, "vuv: install manifest has no key line; nothing installed\n");
    return false;
  }
  return true;
}

// Fetches every file's bytes, so that nothing is installed when one is missing.
bool FindPayloads(Manifest& manifest) {
  for (ManifestFile& file : manifest.files) {
    std::optional<Bytes> bytes = ResourceBytes(u"VUVFILE", file.id);
    if (!bytes) {
      std::fprintf(stderr, "vuv: install manifest names file %u, which the program lacks; nothing installed\n",
                   file.id);
      return false;
    }
    file.bytes = *bytes;
  }
  return true;
}

// Splits each unit by hand, low byte first, so the result does not depend on the host's byte
// order: "A" becomes 41 00 00 00. The zero unit at the end is part of the returned size, and so of
// the registry value.
std::vector<std::uint8_t> Utf16LE(std::u16string_view text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(2 * text.size() + 2);
  for (char16_t c : text) {
    bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

// Creates `folder` and the folders above it.
bool MakeFolders(const std::u16string& folder) {
  // The search starts at 1 to step over the leading backslash. For "\Program Files\Foo" the first
  // cut is 14, giving "\Program Files"; the next finds nothing, and substr then yields the whole
  // path.
  for (std::size_t cut = folder.find(u'\\', 1);; cut = folder.find(u'\\', cut + 1)) {
    std::u16string part = folder.substr(0, cut);
    if (!CreateDirectory(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    if (cut == std::u16string::npos) break;
  }
  // ERROR_ALREADY_EXISTS is also what a plain file of that name can cause, so the result is
  // checked to be a folder.
  return GetFileAttributes(folder.c_str()) == FILE_ATTRIBUTE_DIRECTORY;
}

// Any failure to open or read answers false, which makes InstallFiles write the file anew.
bool SameContents(const std::u16string& path, Bytes bytes) {
  HANDLE file = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD high = 0;
  DWORD size = GetFileSize(file, &high);
  std::vector<std::uint8_t> held(bytes.size());
  DWORD got = 0;
  // The size is compared before the read because the buffer is only as large as the expected
  // contents.
  bool same = GetLastError() == ERROR_SUCCESS && high == 0 && size == bytes.size() &&
              ReadFile(file, held.data(), size, &got, nullptr) && got == size &&
              std::equal(held.begin(), held.end(), bytes.begin());
  CloseHandle(file);
  return same;
}

// Writes beside the file and renames over it, so that a reader never finds a
// half-written data file.
bool WriteAtomically(const std::u16string& path, Bytes bytes) {
  std::u16string temp = path + u".new";
  // CREATE_ALWAYS empties a temporary file left by an interrupted run.
  HANDLE file = CreateFile(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  auto size = static_cast<DWORD>(bytes.size());
  DWORD done = 0;
  // A short write counts as a failure, and the data is flushed before the rename puts it in place
  // of the old file.
  bool ok = WriteFile(file, bytes.data(), size, &done, nullptr) && done == size && FlushFileBuffers(file);
  CloseHandle(file);
  ok = ok && MoveFileEx(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
  if (!ok) DeleteFile(temp.c_str());
  return ok;
}

void InstallFiles(const Manifest& manifest, const std::u16string& folder) {
  for (const ManifestFile& file : manifest.files) {
    std::u16string path = folder + u'\\' + file.name;
    if (SameContents(path, file.bytes)) continue;
    if (!WriteAtomically(path, file.bytes))
      std::fprintf(stderr, "vuv: could not install %s (error %u)\n", ToUtf8(path).c_str(), GetLastError());
  }
}

void SetInstallDir(const Manifest& manifest, const std::u16string& folder) {
  HKEY key = nullptr;
  LONG status = RegCreateKeyEx(HKEY_LOCAL_MACHINE, manifest.key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                               KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (status == static_cast<LONG>(ERROR_SUCCESS)) {
    DWORD size = 0;
    // Passing no buffer asks only whether the value exists. An existing one is kept, even if it
    // names another folder; an error other than "not found" falls through to the report.
    status = RegQueryValueEx(key, u"InstallDir", nullptr, nullptr, nullptr, &size);
    if (status == static_cast<LONG>(ERROR_FILE_NOT_FOUND)) {
      std::vector<std::uint8_t> value = Utf16LE(folder);
      status = RegSetValueEx(key, u"InstallDir", 0, REG_SZ, value.data(), static_cast<DWORD>(value.size()));
    }
    RegCloseKey(key);
  }
  if (status != static_cast<LONG>(ERROR_SUCCESS))
    std::fprintf(stderr, "vuv: could not record the install folder in the registry (error %d)\n", status);
}

}  // namespace

void WriteOwnerName() {
  const Profile& profile = CurrentProfile();
  bool smartphone = profile.platform == Profile::Platform::Smartphone;
  HKEY key = nullptr;
  LONG status = RegCreateKeyEx(HKEY_CURRENT_USER, u"ControlPanel\\Owner", 0, nullptr, REG_OPTION_NON_VOLATILE,
                               KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (status == static_cast<LONG>(ERROR_SUCCESS)) {
    // The bytes are the same on both platforms; only the value's name and type differ. The value
    // is overwritten on each call, unlike InstallDir.
    std::vector<std::uint8_t> value = Utf16LE(profile.owner);
    status = RegSetValueEx(key, smartphone ? u"Name" : u"Owner", 0, smartphone ? REG_SZ : REG_BINARY, value.data(),
                           static_cast<DWORD>(value.size()));
    RegCloseKey(key);
  }
  if (status != static_cast<LONG>(ERROR_SUCCESS))
    std::fprintf(stderr, "vuv: could not write the owner's name to the registry (error %d)\n", status);
}

// A program without a manifest still gets its folder, as the device makes
// it at the first start, so that what it saves there has a place.
void InstallProgram() {
  std::optional<Bytes> text = ResourceBytes(u"VUVINST", 1);
  Manifest manifest;
  // ParseManifest has to come first, since FindPayloads works through the list it fills. Both
  // print their own reason, so this just leaves.
  if (text && !(ParseManifest({reinterpret_cast<const char*>(text->data()), text->size()}, manifest) &&
                FindPayloads(manifest)))
    return;
  if (CurrentProfile().programName.empty()) {
    if (text) std::fprintf(stderr, "vuv: the program has no name, so no folder to install into\n");
    return;
  }
  std::u16string folder = ProgramFolder();
  if (!MakeFolders(folder)) {
    std::fprintf(stderr, "vuv: could not create %s (error %u)\n", ToUtf8(folder).c_str(), GetLastError());
    return;
  }
  if (!text) return;
  InstallFiles(manifest, folder);
  SetInstallDir(manifest, folder);
}

void ResetStorageState() {
  ForgetFileState();
  ForgetRegistryState();
}

}  // namespace ce::detail
