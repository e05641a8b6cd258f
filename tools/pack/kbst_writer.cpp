// The blob-set writer: one colour table for the whole set, a span list per
// sprite, the data area of span lists and colour indices, compressed.
#include <map>
#include <set>

#include "pack.h"

namespace vuvpack {
namespace {

// Checks every sprite, gathers one palette over the whole set, then builds two parallel parts:
// fixed-size records and a data area with each sprite's span list followed by its colour indices.
// The records hold lengths but no offsets, so both parts must keep the same sprite order. The
// header goes out last, once the packed size is known.
constexpr int kMaxId = 2047;
constexpr int kMaxSide = 32767;
constexpr std::size_t kMaxSprites = 32767;
// The largest value that the 16-bit length fields of a record can hold.
constexpr std::size_t kMaxPerBlob = 65535;
constexpr std::uint32_t kOpaqueAlpha = 128;

bool Opaque(std::uint32_t argb) { return (argb >> 24) >= kOpaqueAlpha; }

// Low byte first, so 0x1234 appends 34 12. Bits above the sixteenth are dropped silently, which is
// why Check bounds the lengths beforehand.
void PutU16LE(std::vector<std::uint8_t>& out, std::size_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32LE(std::vector<std::uint8_t>& out, std::size_t v) {
  PutU16LE(out, v & 0xFFFF);
  PutU16LE(out, v >> 16 & 0xFFFF);
}

// A sprite without pixels counts as opaque too.
bool AllOpaque(const Sprite& s) {
  for (std::uint32_t p : s.pixels) {
    if (!Opaque(p)) return false;
  }
  return true;
}

// Returns the first rule broken, or an empty string. The id goes into the caller's set, which is
// how a repeat in a later sprite is noticed.
std::string Check(const Sprite& s, std::set<int>* ids) {
  const std::string name = "sprite " + std::to_string(s.id);
  if (s.id < 0 || s.id > kMaxId) return name + ": id outside 0.." + std::to_string(kMaxId);
  if (!ids->insert(s.id).second) return name + ": id used twice";
  if (s.width < 0 || s.height < 0 || s.width > kMaxSide || s.height > kMaxSide) return name + ": size out of range";
  // Must come before the SpanList call below, which indexes pixels by width and height alone.
  if (s.pixels.size() != static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height)) {
    return name + ": pixels do not match its size";
  }
  std::size_t opaque = 0;
  for (std::uint32_t p : s.pixels) opaque += Opaque(p) ? 1 : 0;
  if (opaque > kMaxPerBlob) return name + ": more than 65535 opaque pixels";
  if (SpanList(s).size() > kMaxPerBlob) return name + ": span list longer than 65535 bytes";
  return {};
}

}  // namespace

// A 2x2 sprite, opaque throughout the first row and transparent then opaque in the second, gives
// 0, 2, 1, 1, 0.
std::vector<std::uint8_t> SpanList(const Sprite& s) {
  std::vector<std::uint8_t> spans;
  bool state = false;  // the kind of the next run: false transparent
  auto put = [&](std::size_t n) {
    // The 0 is an empty run of the other kind, so the kind is unchanged after it: 300 becomes 255,
    // 0, 45, while 255 fits as it is.
    while (n > 255) {
      spans.insert(spans.end(), {255, 0});
      n -= 255;
    }
    spans.push_back(static_cast<std::uint8_t>(n));
    state = !state;
  };
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width;) {
      const bool kind = Opaque(s.pixels[static_cast<std::size_t>(y) * s.width + x]);
      int end = x;
      while (end < s.width && Opaque(s.pixels[static_cast<std::size_t>(y) * s.width + end]) == kind) ++end;
      // Runs end at the row's edge, so two opaque rows meet with no transparent run between them.
      // The 0 fills that gap: a 2x2 opaque sprite gives 0, 2, 0, 2, 0.
      if (kind != state) put(0);
      put(static_cast<std::size_t>(end - x));
      x = end;
    }
  }
  spans.push_back(0);
  return spans;
}

std::optional<std::vector<std::uint8_t>> WriteBlobSet(const std::vector<Sprite>& sprites, const BlobSetOptions& options,
                                                      std::string* error) {
  if (sprites.size() > kMaxSprites) {
    if (error) *error = "more than 32767 sprites";
    return std::nullopt;
  }
  std::set<int> ids;
  for (const Sprite& s : sprites) {
    if (std::string e = Check(s, &ids); !e.empty()) {
      if (error) *error = e;
      return std::nullopt;
    }
  }

  // One table for every opaque colour of the set.
  std::map<std::uint16_t, std::uint32_t> seen;
  // Counted after the reduction to 565, so ARGB colours that fall together share one entry. The
  // map's ascending order fixes the table order regardless of where pixels lie.
  for (const Sprite& s : sprites) {
    for (std::uint32_t p : s.pixels) {
      if (Opaque(p)) ++seen[To565(p)];
    }
  }
  std::vector<std::uint16_t> colours;
  std::vector<std::uint32_t> counts;
  for (const auto& [colour, count] : seen) colours.push_back(colour), counts.push_back(count);
  // With no opaque pixel the table would be empty and its size written as 0, which already means
  // 256.
  if (colours.empty()) colours.push_back(0), counts.push_back(1);
  const Palette palette = MakePalette(colours, counts);
  std::map<std::uint16_t, std::uint8_t> indexOf;
  for (std::size_t i = 0; i < colours.size(); ++i) indexOf[colours[i]] = palette.indexOf[i];

  std::vector<std::uint8_t> records, area;
  for (const Sprite& s : sprites) {
    const bool spans = !(options.omitOpaqueSpanLists && AllOpaque(s));
    std::vector<std::uint8_t> list = spans ? SpanList(s) : std::vector<std::uint8_t>{};
    std::size_t opaque = 0;
    area.insert(area.end(), list.begin(), list.end());
    // Transparent pixels store nothing; the span list alone tells where the indices belong.
    for (std::uint32_t p : s.pixels) {
      if (!Opaque(p)) continue;
      area.push_back(indexOf[To565(p)]);
      ++opaque;
    }
    // Twelve bytes per sprite.
    PutU16LE(records, static_cast<std::uint16_t>(s.id));
    PutU16LE(records, static_cast<std::uint16_t>(s.width));
    PutU16LE(records, static_cast<std::uint16_t>(s.height));
    records.push_back(spans ? 1 : 0);
    records.push_back(0);
    PutU16LE(records, list.size());
    PutU16LE(records, opaque);
  }

  const std::vector<std::uint8_t> body = options.compress ? CompressBlock(area) : area;
  std::vector<std::uint8_t> out;
  PutU16LE(out, 16);           // header length: the colour table follows
  PutU32LE(out, area.size());  // unpacked data size
  PutU32LE(out, body.size());  // packed data size
  PutU16LE(out, sprites.size());
  out.push_back(16);  // bits per pixel
  out.push_back(options.compress ? 1 : 0);
  out.push_back(static_cast<std::uint8_t>(palette.table.size() & 0xFF));  // 256 is written as 0
  out.push_back(0);
  for (std::uint16_t c : palette.table) PutU16LE(out, c);
  out.insert(out.end(), records.begin(), records.end());
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace vuvpack
