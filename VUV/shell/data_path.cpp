// Where data files live: the directories the program's machine-wide registry
// key names, and the folders made on the first write.
#include <string>

#include "ce/files.h"
#include "ce/registry.h"
#include "engine.h"
#include "vuv/prefs.h"

namespace {

constexpr std::size_t kDirectoryCapacity = 128;  // 127 characters and the terminator
constexpr const char16_t* kDirectoryValues[2] = {u"SaveDir", u"InstallDir"};

// A usable directory value is a terminated, non-empty string of at most 127
// characters; anything else counts as missing, and the next choice is tried.
bool ReadDirectory(const char16_t* valueName, std::u16string& directory) {
  ce::HKEY key = nullptr;
  if (ce::RegOpenKeyEx(ce::HKEY_LOCAL_MACHINE, vuv::shell::State().engine.machineKey, 0, ce::KEY_QUERY_VALUE, &key) !=
      ce::ERROR_SUCCESS)
    return false;
  char16_t text[kDirectoryCapacity] = {};
  ce::DWORD type = 0;
  ce::DWORD size = sizeof(text);
  ce::LONG result = ce::RegQueryValueEx(key, valueName, nullptr, &type, reinterpret_cast<ce::BYTE*>(text), &size);
  ce::RegCloseKey(key);
  if (result != ce::ERROR_SUCCESS || type != ce::REG_SZ || size % 2 != 0) return false;
  std::u16string_view value(text, size / 2);
  std::size_t end = value.find(u'\0');
  if (end == std::u16string_view::npos || end == 0) return false;
  directory.assign(text, end);
  return true;
}

std::u16string Directory(std::uint8_t choice) {
  std::u16string directory;
  const char16_t* first = kDirectoryValues[choice == 1 ? 1 : 0];
  const char16_t* second = kDirectoryValues[choice == 1 ? 0 : 1];
  if (ReadDirectory(first, directory) || ReadDirectory(second, directory)) return directory;
  return u".";
}

}  // namespace

ZQStatus ZQBuildDataPath(char16_t* path, const char16_t* name, std::uint8_t addExtension, std::uint8_t choice,
                         std::uint8_t createDirectories) {
  std::u16string directory = Directory(choice);
  std::u16string full = directory + u"\\" + name + (addExtension ? u".pdb" : u"");
  if (full.size() >= vuv::kPathCapacity) {
    path[0] = 0;
    return vuv::status::kNoSettingsFile;
  }
  full.copy(path, full.size());
  path[full.size()] = 0;
  // Only the directory: the file's own name must not become a folder.
  if (createDirectories) ZQCreateDirectoryPath(full.substr(0, full.rfind(u'\\')).c_str());
  return vuv::status::kOk;
}

ZQStatus ZQCreateDirectoryPath(const char16_t* path) {
  std::u16string_view whole(path);
  if (whole.size() < 2 || whole.size() >= vuv::kPathCapacity) return vuv::status::kFailed;
  for (std::size_t i = 1; i < whole.size(); ++i) {
    if (whole[i] == u'\\') ce::CreateDirectory(std::u16string(whole.substr(0, i)).c_str(), nullptr);
  }
  return ce::CreateDirectory(path, nullptr) ? vuv::status::kOk : vuv::status::kFailed;
}
