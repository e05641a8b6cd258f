// Raw payloads: `*.raw` manifests of lines `TYPE ID PATH`, each file's bytes
// stored as they are. A WAVE file must be one the engine plays as it is
// meant (mono 8-bit PCM).
#include "format.h"
#include "source_text.h"
#include "wave_check.h"

namespace vuvrc {
namespace {

bool IsWave(const Key& type) {
  const std::u16string_view wave = u"WAVE";
  if (type.text.size() != wave.size()) return false;
  for (std::size_t i = 0; i < wave.size(); ++i) {
    char16_t c = type.text[i];
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (c != wave[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<Refusal> CompileRaw(const SourceFile& source, Build& build) {
  for (std::size_t i = 0; i < source.lines.size(); ++i) {
    int line = static_cast<int>(i + 1);
    if (IsBlankOrComment(source.lines[i])) continue;
    Cursor cursor(source.lines[i]);
    Resource resource;
    resource.where = {source.name, line};
    if (auto reason = ParseKey(cursor.Token(), true, resource.type)) return Refusal{line, *reason};
    if (auto reason = ParseKey(cursor.Token(), false, resource.name)) return Refusal{line, *reason};
    std::string path(cursor.Rest());
    if (path.empty()) return Refusal{line, "missing path (lines are TYPE ID PATH)"};
    auto found = build.Resolve(source, path);
    if (!found) return Refusal{line, "no such file: " + path};
    if (!ReadBytes(*found, resource.data)) return Refusal{line, "cannot read " + found->string()};
    if (IsWave(resource.type)) {
      if (std::string why = wavetools::WaveRefusal(resource.data); !why.empty()) return Refusal{line, path + ": " + why};
    }
    build.resources.push_back(std::move(resource));
  }
  return std::nullopt;
}

}  // namespace vuvrc
