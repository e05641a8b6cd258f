// Compiling a resource folder: finding the sources, handing each to its
// format, then the steps that need the whole folder (STRING blocks, duplicate
// resources) and the bundle itself.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "bundle_writer.h"
#include "format.h"
#include "rc.h"
#include "source_text.h"

namespace vuvrc {

namespace fs = std::filesystem;

// The type is checked first because opening a folder as a stream can succeed on some systems. An
// empty file counts as read and gives no bytes.
bool ReadBytes(const fs::path& path, std::vector<std::uint8_t>& bytes) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// A file beside the manifest wins over a generated one. Generated files are matched by bare file
// name, so a path with a folder in it can only be found beside the manifest.
std::optional<fs::path> Build::Resolve(const SourceFile& manifest, const std::string& path) const {
  std::error_code ec;
  fs::path beside = manifest.path.parent_path() / path;
  if (fs::exists(beside, ec)) return beside;
  for (const fs::path& g : generated)
    if (g.filename() == path) return g;
  return std::nullopt;
}

namespace {

std::string At(const Location& where) { return where.file + ":" + std::to_string(where.line); }

std::string Describe(const Key& key) {
  return key.text.empty() ? std::to_string(key.number) : "\"" + EncodeUtf8(key.text) + "\"";
}

// The first match in the order of Formats() wins. A suffix needs something in front of it: a file
// called just ".acc" is not an accelerator source.
const Format* FormatOf(const fs::path& file) {
  std::string name = file.filename().string();
  for (const Format& f : Formats()) {
    std::string_view match = f.match;
    if (f.wholeName ? name == match : name.size() > match.size() && name.ends_with(match)) return &f;
  }
  return nullptr;
}

// The sources in a stable order, so that the same folder gives the same bundle.
bool ListSources(const fs::path& folder, std::vector<fs::path>& sources, std::vector<std::string>& errors) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    errors.push_back(folder.string() + ": not a folder");
    return false;
  }
  // The error code ends the loop as well, so it is looked at again afterwards to tell a failed
  // walk from a finished one.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().filename().string().starts_with("README")) continue;
    if (FormatOf(it->path())) sources.push_back(it->path());
  }
  if (ec) {
    errors.push_back(folder.string() + ": " + ec.message());
    return false;
  }
  std::sort(sources.begin(), sources.end());
  return true;
}

// File names must differ even across folders, because Build::Resolve looks generated files up by
// name alone and would only ever find the first.
bool CheckGenerated(const std::vector<fs::path>& generated, std::vector<std::string>& errors) {
  std::set<fs::path> names;
  for (const fs::path& g : generated) {
    std::error_code ec;
    if (!fs::is_regular_file(g, ec))
      errors.push_back(g.string() + ": generated file missing");
    else if (!names.insert(g.filename()).second)
      errors.push_back(g.string() + ": another generated file has the same name");
  }
  return errors.empty();
}

// Compiles one source into the build. A failure is noted and the caller goes on, so one run
// reports a refusal for each bad source. The path must be one FormatOf knows, as its result is
// used unchecked.
void CompileSource(const fs::path& path, Build& build, std::vector<std::string>& errors) {
  SourceFile source{path, path.string(), {}};
  std::vector<std::uint8_t> bytes;
  if (!ReadBytes(path, bytes)) {
    errors.push_back(source.name + ": cannot read");
    return;
  }
  source.lines = SplitLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (auto refusal = FormatOf(path)->compile(source, build))
    errors.push_back(source.name + ":" + std::to_string(refusal->line) + ": " + refusal->reason);
}

// STRING texts go in blocks of 16: block id / 16 + 1, each text a u16 length
// and its UTF-16LE units, absent texts as length 0.
void AddStringBlocks(Build& build) {
  const std::u16string absent;
  // Relies on the strings being ordered by id: the iterator moves through them once while the ids
  // count up.
  auto it = build.strings.begin();
  while (it != build.strings.end()) {
    // Id 35 falls in block 2, which covers 32 to 47 and is stored under id 3. Blocks without any
    // text are not made, since each one starts from a string that exists.
    unsigned block = it->first / 16;
    Resource resource{Key{6, {}}, Key{static_cast<std::uint16_t>(block + 1), {}}, {}, it->second.where};
    for (unsigned id = block * 16; id < block * 16 + 16; ++id) {
      // The iterator advances only on a match, so after 16 ids it stands at the first string of a
      // later block or at the end.
      bool present = it != build.strings.end() && it->first == id;
      const std::u16string& text = present ? it->second.text : absent;
      ce::bundle::AppendU16LE(resource.data, static_cast<std::uint16_t>(text.size()));
      for (char16_t unit : text) ce::bundle::AppendU16LE(resource.data, unit);
      if (present) ++it;
    }
    build.resources.push_back(std::move(resource));
  }
}

// The layer finds names without regard to ASCII case, so "kBST" and "KBST"
// are one name.
std::u16string Canonical(const Key& key) {
  // The prefixes keep numbers and texts apart: number 9 becomes "#9" and the text "9" becomes
  // "$9".
  if (key.text.empty()) {
    std::string digits = std::to_string(key.number);
    return u"#" + std::u16string(digits.begin(), digits.end());
  }
  std::u16string text = u"$" + key.text;
  for (char16_t& c : text)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return text;
}

// The map points at locations inside the resources, which must not change meanwhile. The first
// definition stays in it, so a third one is also reported against the first.
bool CheckDuplicates(const std::vector<Resource>& resources, std::vector<std::string>& errors) {
  std::map<std::pair<std::u16string, std::u16string>, const Location*> seen;
  for (const Resource& r : resources) {
    auto [it, added] = seen.try_emplace({Canonical(r.type), Canonical(r.name)}, &r.where);
    if (!added)
      errors.push_back(At(r.where) + ": resource type " + Describe(r.type) + " id " + Describe(r.name) +
                       " already defined at " + At(*it->second));
  }
  return errors.empty();
}

}  // namespace

// Runs the steps in order and stops after the first one that left errors. The error list must be
// empty on entry, since the checks judge success by its being empty. On failure the bundle stays
// empty.
bool CompileFolder(const fs::path& folder, const std::vector<fs::path>& generated, std::vector<std::uint8_t>& bundle,
                   std::vector<std::string>& errors) {
  bundle.clear();
  std::vector<fs::path> sources;
  if (!CheckGenerated(generated, errors) || !ListSources(folder, sources, errors)) return false;
  // A generated file in a source format (the engine's own dialogs, say) is
  // compiled with the folder's sources.
  for (const fs::path& g : generated)
    if (FormatOf(g)) sources.push_back(g);
  Build build;
  // Set before compiling, because Build::Resolve searches this list.
  build.generated = generated;
  for (const fs::path& source : sources) CompileSource(source, build, errors);
  // The finishing steps run only on a build in which every source was accepted.
  if (!errors.empty()) return false;
  for (const Format& f : Formats()) {
    if (!f.finish) continue;
    if (auto refusal = f.finish(build)) errors.push_back(At(refusal->where) + ": " + refusal->reason);
  }
  if (!errors.empty() || !AddResourceList(build, errors)) return false;
  // Comes after the sources and finishing steps, so that strings they add are included, and before
  // the duplicate check, so that a block clashing with another resource is caught.
  AddStringBlocks(build);
  if (!CheckDuplicates(build.resources, errors)) return false;
  std::string error;
  if (!WriteBundle(build.resources, bundle, error)) {
    errors.push_back(folder.string() + ": " + error);
    return false;
  }
  return true;
}

}  // namespace vuvrc
