/*
 * Lays resources out as one byte array: header, entry table, shared name strings, then payloads at
 * aligned offsets. Keys and offsets are worked out in a first pass, because entries point to
 * places further on, and the size is checked before any output is written. The second pass must
 * keep the same order and sizes, or the offsets would be wrong.
 */
#include "bundle_writer.h"

#include <map>

namespace vuvrc {
namespace {

namespace bundle = ce::bundle;

// Names shared by several entries (a named type above all) are stored once.
class StringArea {
 public:
  // The key as stored in the entry table.
  std::uint32_t Add(const Key& key) {
    // A number is stored as it is, a text as its byte offset in this area; kNameFlag tells the two
    // apart.
    if (key.text.empty()) return key.number;
    // If the text is already known, its first offset is kept and nothing is appended.
    auto [it, added] = offsets_.try_emplace(key.text, static_cast<std::uint32_t>(bytes_.size()));
    if (added) {
      for (char16_t unit : key.text) bundle::AppendU16LE(bytes_, unit);
      bundle::AppendU16LE(bytes_, 0);
    }
    return bundle::kNameFlag | it->second;
  }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::map<std::u16string, std::uint32_t> offsets_;
  std::vector<std::uint8_t> bytes_;
};

// Rounds up to a multiple of the alignment: were that 8, 13 would become 16 and 16 would stay.
std::uint64_t Aligned(std::uint64_t at) {
  return (at + bundle::kPayloadAlignment - 1) / bundle::kPayloadAlignment * bundle::kPayloadAlignment;
}

}  // namespace

bool WriteBundle(const std::vector<Resource>& resources, std::vector<std::uint8_t>& out, std::string& error) {
  StringArea strings;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> keys;
  // All names go in before the payload start is computed, since it depends on the string area's
  // final size.
  for (const Resource& r : resources) keys.emplace_back(strings.Add(r.type), strings.Add(r.name));

  std::uint64_t at = Aligned(bundle::kHeaderSize + resources.size() * bundle::kEntrySize + strings.bytes().size());
  std::vector<std::uint32_t> offsets;
  for (const Resource& r : resources) {
    offsets.push_back(static_cast<std::uint32_t>(at));
    at = Aligned(at + r.data.size());
    if (at > 0xFFFFFFFFu) break;
  }
  if (at > 0xFFFFFFFFu || strings.bytes().size() > ~bundle::kNameFlag) {
    error = "the resources do not fit in a bundle (4 GiB at most)";
    return false;
  }

  out.assign(std::begin(bundle::kMagic), std::end(bundle::kMagic));
  out.reserve(static_cast<std::size_t>(at));
  bundle::AppendU16LE(out, bundle::kVersion);
  bundle::AppendU16LE(out, 0);
  bundle::AppendU32LE(out, static_cast<std::uint32_t>(resources.size()));
  bundle::AppendU32LE(out, static_cast<std::uint32_t>(strings.bytes().size()));
  for (std::size_t i = 0; i < resources.size(); ++i) {
    bundle::AppendU32LE(out, keys[i].first);
    bundle::AppendU32LE(out, keys[i].second);
    bundle::AppendU32LE(out, offsets[i]);
    bundle::AppendU32LE(out, static_cast<std::uint32_t>(resources[i].data.size()));
  }
  out.insert(out.end(), strings.bytes().begin(), strings.bytes().end());
  for (std::size_t i = 0; i < resources.size(); ++i) {
    // Fills the gap up to the payload's aligned offset with zeros.
    out.resize(offsets[i], 0);
    out.insert(out.end(), resources[i].data.begin(), resources[i].data.end());
  }
  out.resize(static_cast<std::size_t>(at), 0);
  return true;
}

}  // namespace vuvrc
