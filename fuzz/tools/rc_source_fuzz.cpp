// The resource compiler's source readers on arbitrary text: the first byte
// picks a format, the rest is a source file of it. A refusal must name a
// line of the file; what is accepted must make resources that a bundle can
// carry. The formats that read other files by the names their sources give
// are left out, so that the input cannot have files read from anywhere.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bundle.h"
#include "bundle_writer.h"
#include "format.h"
#include "source_text.h"

namespace {

bool ReadsOtherFiles(std::string_view match) { return match == ".raw" || match == "install.txt" || match == ".bmp"; }

// Names compare as the layer compares them: ASCII letters without case.
bool SameKey(const ce::bundle::Key& a, const ce::bundle::Key& b) {
  if (a.number != b.number || a.text.size() != b.text.size()) return false;
  for (std::size_t i = 0; i < a.text.size(); ++i) {
    auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
    if (fold(a.text[i]) != fold(b.text[i])) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<const vuvrc::Format*> formats;
  for (const vuvrc::Format& f : vuvrc::Formats()) {
    if (!ReadsOtherFiles(f.match)) formats.push_back(&f);
  }
  if (size < 1 || formats.empty()) return 0;
  const vuvrc::Format& format = *formats[data[0] % formats.size()];
  vuvrc::SourceFile source;
  source.name = std::string("fuzz") + (format.wholeName ? "/" : "") + format.match;
  source.path = "/nonexistent/" + source.name;
  source.lines = vuvrc::SplitLines(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  vuvrc::Build build;
  std::optional<vuvrc::Refusal> refused = format.compile(source, build);
  if (refused) {
    if (refused->line < 0 || static_cast<std::size_t>(refused->line) > source.lines.size() + 1 ||
        refused->reason.empty())
      std::abort();
    return 0;
  }
  // One file's resources, each type and name once, as the compiler's check
  // across the whole folder keeps them.
  std::vector<vuvrc::Resource> unique;
  for (const vuvrc::Resource& r : build.resources) {
    bool seen = false;
    for (const vuvrc::Resource& u : unique) seen |= SameKey(u.type, r.type) && SameKey(u.name, r.name);
    if (!seen) unique.push_back(r);
  }
  std::vector<std::uint8_t> bundle;
  std::string error;
  if (!vuvrc::WriteBundle(unique, bundle, error)) std::abort();
  if (ce::bundle::Parse(bundle.data(), bundle.size()).status != ce::bundle::Status::Ok) std::abort();
  return 0;
}
