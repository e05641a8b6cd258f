// The install manifest, `install.txt`: one line `key <machine-wide key path>`
// and lines `file <NAME> [PATH]`. It becomes the VUVINST resource (UTF-8 text
// "key <path>\n" then "file <n> <NAME>\n" for n = 1, 2, ...) and one VUVFILE
// resource n with the bytes of each file.
#include <algorithm>

#include "format.h"
#include "source_text.h"

namespace vuvrc {
namespace {

// Installed files land in one device folder: a plain name, nothing that could
// climb out of it.
std::optional<std::string> CheckFileName(std::string_view name) {
  if (name.empty()) return "missing file name";
  if (name.find_first_of("\\/") != std::string_view::npos || name.find("..") != std::string_view::npos)
    return "file name \"" + std::string(name) + "\" must be a plain name (no \\, / or ..)";
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20) return "control character in a file name";
  std::u16string wide;
  if (!DecodeUtf8(name, wide)) return "file name is not valid UTF-8";
  return std::nullopt;
}

std::string Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return folded;
}

}  // namespace

std::optional<Refusal> CompileInstall(const SourceFile& source, Build& build) {
  std::string key;
  std::string files;  // the manifest's "file" lines
  std::vector<std::string> seen;
  std::vector<Resource> payloads;
  for (std::size_t i = 0; i < source.lines.size(); ++i) {
    int line = static_cast<int>(i + 1);
    if (IsBlankOrComment(source.lines[i])) continue;
    Cursor cursor(source.lines[i]);
    std::string_view directive = cursor.Token();
    if (directive == "key") {
      if (!key.empty()) return Refusal{line, "a second \"key\" line"};
      key = cursor.Rest();
      std::u16string wide;
      if (key.empty()) return Refusal{line, "missing registry key path"};
      if (!DecodeUtf8(key, wide)) return Refusal{line, "key path is not valid UTF-8"};
    } else if (directive == "file") {
      std::string name(cursor.Token());
      if (auto reason = CheckFileName(name)) return Refusal{line, *reason};
      for (const std::string& other : seen)
        if (Folded(other) == Folded(name)) return Refusal{line, "file \"" + name + "\" listed twice"};
      if (payloads.size() == 0xFFFF) return Refusal{line, "too many files"};
      std::string path(cursor.Rest());
      if (path.empty()) path = name;
      auto found = build.Resolve(source, path);
      if (!found) return Refusal{line, "no such file: " + path};
      Resource payload{Key{0, u"VUVFILE"}, Key{static_cast<std::uint16_t>(payloads.size() + 1), {}}, {},
                       {source.name, line}};
      if (!ReadBytes(*found, payload.data)) return Refusal{line, "cannot read " + found->string()};
      payloads.push_back(std::move(payload));
      seen.push_back(name);
      files += "file " + std::to_string(payloads.size()) + " " + name + "\n";
    } else {
      return Refusal{line, "expected \"key PATH\" or \"file NAME [PATH]\""};
    }
  }
  int last = static_cast<int>(std::max<std::size_t>(source.lines.size(), 1));
  if (key.empty()) return Refusal{last, "missing \"key PATH\" line"};
  std::string text = "key " + key + "\n" + files;
  build.resources.push_back({Key{0, u"VUVINST"}, Key{1, {}}, {text.begin(), text.end()}, {source.name, 1}});
  for (Resource& payload : payloads) build.resources.push_back(std::move(payload));
  return std::nullopt;
}

}  // namespace vuvrc
