// In-game menus: `*.kmnu` files of blocks, each compiled into the kMNU
// resource of its id and a row of the resource-id list that maps the id to
// it for any graphics mode and language (the only rows a menu lookup takes).
//
//   SOFTKEYS ID [TOP|BOTTOM]             a soft-key bar (kind 0)
//   FONT F                               the labels' font (its first glyph's blob)
//   LEFT TEXT T COMMAND C NORMAL B A [PRESSED B A]
//   RIGHT TEXT T MENU M NORMAL B A       a button that opens menu M
//   END
//
//   BAR ID [TOP|BOTTOM]                  a menu bar (kind 1)
//   POPUP ID [TOP|BOTTOM] [LEFT|RIGHT]   a pop-up menu (kind 2), placed at that
//                                        edge of the screen (centred without)
//   BACKGROUND A R G B                   fill colours with their alpha; each
//   SELECTION A R G B                    is 0 0 0 0 when left out
//   DISABLED A R G B                     the overlay of disabled items
//   FONT F ALPHA A
//   DISABLEDFONT F ALPHA A               without it, the item font
//   FRAME A TL T TR R BR B BL L          the frame's alpha and its eight blobs
//   ARROWS LEFT RIGHT                    submenu arrows (pop-up only)
//   ITEMS N                              the number of item lines that follow
//   COMMAND ID TEXT T [ICON B [ALT B]]   sends command ID
//   SUBMENU ID TEXT T [ICON B [ALT B]]   opens menu ID
//   ITEM ID TEXT T [ICON B [ALT B]]      a bar's title that sends ID
//   SEPARATOR B                          a divider drawn with blob B
//   END
//
// Texts are text ids, blobs blob ids, alphas and colours 0..255. Menu ids are
// 1..32767, the values the resource-id list can hold. Once the folder is
// read, every submenu must name a menu, no chain of submenus may lead back to
// where it started, and a frame's top edge must be wider and its left edge
// taller than 0 in every blob set that holds them, since the menu steps along
// them.
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "byte_order.h"
#include "format.h"
#include "source_text.h"

namespace vuvrc {
namespace {

using vuv::shell::ReadU16BE;
using vuv::shell::WriteU16BE;

constexpr std::uint32_t kTag = 0x6B4D4E55;  // "kMNU"
constexpr unsigned kNone = 0xFFFF;
constexpr unsigned kMaxId = 32767;
// A font is 143 glyph blobs from its first; all must stay in the blob id's
// 11 index bits.
constexpr unsigned kGlyphCount = 143;
constexpr unsigned kBlobIndexMask = 0x7FF;

constexpr std::size_t kSoftKeySize = 26;
constexpr std::size_t kButtonSize = 11;
constexpr std::size_t kListHeader = 43;
constexpr std::size_t kItemSize = 10;
constexpr std::size_t kFrameBlobs = 20;
constexpr std::size_t kItemCount = 41;
constexpr std::uint16_t kItemSeparator = 2;
constexpr std::uint16_t kItemSubmenu = 4;
constexpr std::uint16_t kItemIcon = 8;

enum Kind : std::uint8_t { kSoftKeys = 0, kBar = 1, kPopup = 2 };

std::optional<std::string> Number(Cursor& cursor, const char* what, unsigned max, unsigned& value) {
  std::string_view word = cursor.Token();
  if (!ParseU16(word, value) || value > max)
    return std::string("bad ") + what + " \"" + std::string(word) + "\" (0.." + std::to_string(max) + ")";
  return std::nullopt;
}

std::optional<std::string> Keyword(Cursor& cursor, const char* word) {
  std::string_view got = cursor.Token();
  if (got != word) return std::string("expected ") + word + ", not \"" + std::string(got) + "\"";
  return std::nullopt;
}

std::optional<std::string> MenuId(Cursor& cursor, unsigned& id) {
  if (auto reason = Number(cursor, "menu id", kMaxId, id)) return reason;
  if (id == 0) return std::string("menu id 0 (no resource has number 0)");
  return std::nullopt;
}

std::optional<std::string> Font(Cursor& cursor, unsigned& font) {
  if (auto reason = Number(cursor, "font", 0xFFFE, font)) return reason;
  if ((font & kBlobIndexMask) + kGlyphCount - 1 > kBlobIndexMask)
    return "font " + std::to_string(font) + " runs past blob 2047 (a font is 143 glyphs)";
  return std::nullopt;
}

std::optional<std::string> Colour(Cursor& cursor, std::uint8_t* out) {
  static const char* const names[] = {"alpha", "red", "green", "blue"};
  for (int i = 0; i < 4; ++i) {
    unsigned v = 0;
    if (auto reason = Number(cursor, names[i], 255, v)) return reason;
    out[i] = static_cast<std::uint8_t>(v);
  }
  return std::nullopt;
}

// One block being read, written into `data` as its lines come.
struct Block {
  Kind kind = kSoftKeys;
  std::vector<std::uint8_t> data;
  std::set<std::string> seen;  // body lines that may come once
  bool hasFont = false;
  bool hasCount = false;
  unsigned count = 0;
  unsigned items = 0;
};

std::optional<std::string> Once(Block& block, std::string_view word) {
  if (!block.seen.insert(std::string(word)).second) return std::string(word) + " given twice";
  return std::nullopt;
}

// TOP, BOTTOM (and for a pop-up LEFT, RIGHT) after the id.
std::optional<std::string> Placement(Cursor& cursor, Kind kind, std::uint8_t& flags) {
  flags = 0;
  while (!cursor.AtEnd()) {
    std::string_view word = cursor.Token();
    std::uint8_t bit = word == "TOP" ? 1 : word == "BOTTOM" ? 2 : word == "LEFT" ? 4 : word == "RIGHT" ? 8 : 0;
    bool allowed = kind == kPopup ? bit != 0 : bit == 1 || bit == 2;
    if (!allowed) {
      return "unexpected \"" + std::string(word) + "\" (" +
             (kind == kPopup ? "TOP or BOTTOM, LEFT or RIGHT)" : "TOP or BOTTOM)");
    }
    std::uint8_t other = bit <= 2 ? 3 : 12;
    if (flags & other) return std::string("more than one of ") + (bit <= 2 ? "TOP and BOTTOM" : "LEFT and RIGHT");
    flags |= bit;
  }
  return std::nullopt;
}

std::optional<std::string> SoftKey(Cursor& cursor, std::uint8_t* button) {
  unsigned text = 0, id = 0, blob = 0, alpha = 0;
  if (auto reason = Keyword(cursor, "TEXT")) return reason;
  if (auto reason = Number(cursor, "text id", 0xFFFE, text)) return reason;
  std::string_view action = cursor.Token();
  if (action != "COMMAND" && action != "MENU") return "expected COMMAND or MENU, not \"" + std::string(action) + "\"";
  bool menu = action == "MENU";
  if (auto reason = menu ? MenuId(cursor, id) : Number(cursor, "command", 0xFFFE, id)) return reason;
  WriteU16BE(button, static_cast<std::uint16_t>(text));
  WriteU16BE(button + 2, static_cast<std::uint16_t>(id));
  button[4] = menu ? 2 : 1;
  WriteU16BE(button + 5, kNone);
  button[7] = 0;
  if (auto reason = Keyword(cursor, "NORMAL")) return reason;
  if (auto reason = Number(cursor, "blob", 0xFFFE, blob)) return reason;
  if (auto reason = Number(cursor, "alpha", 255, alpha)) return reason;
  WriteU16BE(button + 8, static_cast<std::uint16_t>(blob));
  button[10] = static_cast<std::uint8_t>(alpha);
  if (cursor.AtEnd()) return std::nullopt;
  if (auto reason = Keyword(cursor, "PRESSED")) return reason;
  if (auto reason = Number(cursor, "blob", 0xFFFE, blob)) return reason;
  if (auto reason = Number(cursor, "alpha", 255, alpha)) return reason;
  WriteU16BE(button + 5, static_cast<std::uint16_t>(blob));
  button[7] = static_cast<std::uint8_t>(alpha);
  return std::nullopt;
}

std::optional<std::string> SoftKeyLine(Block& block, std::string_view word, Cursor& cursor) {
  if (word == "FONT") {
    if (auto reason = Once(block, word)) return reason;
    unsigned font = 0;
    if (auto reason = Font(cursor, font)) return reason;
    WriteU16BE(&block.data[2], static_cast<std::uint16_t>(font));
    block.hasFont = true;
    return std::nullopt;
  }
  if (word == "LEFT" || word == "RIGHT") {
    if (auto reason = Once(block, word)) return reason;
    return SoftKey(cursor, &block.data[word == "LEFT" ? 4 : 15]);
  }
  return "unknown line \"" + std::string(word) + "\" (FONT, LEFT, RIGHT or END)";
}

std::optional<std::string> Item(Block& block, std::string_view word, Cursor& cursor) {
  if (!block.hasCount) return std::string("an item before ITEMS");
  if (block.items == block.count) return "more items than ITEMS " + std::to_string(block.count);
  std::array<std::uint8_t, kItemSize> item{};
  unsigned id = kNone, text = 0, icon = kNone, alternate = kNone;
  std::uint16_t flags = 0;
  if (word == "SEPARATOR") {
    flags = kItemSeparator;
    if (auto reason = Number(cursor, "blob", 0xFFFE, text)) return reason;
  } else {
    if (word == "SUBMENU") {
      flags = kItemSubmenu;
      if (auto reason = MenuId(cursor, id)) return reason;
    } else {
      flags = word == "COMMAND" ? 1 : 0;
      if (auto reason = Number(cursor, "id", 0xFFFE, id)) return reason;
    }
    if (auto reason = Keyword(cursor, "TEXT")) return reason;
    if (auto reason = Number(cursor, "text id", 0xFFFE, text)) return reason;
    if (!cursor.AtEnd()) {
      if (auto reason = Keyword(cursor, "ICON")) return reason;
      if (auto reason = Number(cursor, "blob", 0xFFFE, icon)) return reason;
      flags |= kItemIcon;
      if (!cursor.AtEnd()) {
        if (auto reason = Keyword(cursor, "ALT")) return reason;
        if (auto reason = Number(cursor, "blob", 0xFFFE, alternate)) return reason;
      }
    }
  }
  WriteU16BE(&item[0], static_cast<std::uint16_t>(id));
  WriteU16BE(&item[2], static_cast<std::uint16_t>(text));
  WriteU16BE(&item[4], flags);
  WriteU16BE(&item[6], static_cast<std::uint16_t>(icon));
  WriteU16BE(&item[8], static_cast<std::uint16_t>(alternate));
  block.data.insert(block.data.end(), item.begin(), item.end());
  ++block.items;
  return std::nullopt;
}

std::optional<std::string> ListLine(Block& block, std::string_view word, Cursor& cursor) {
  std::uint8_t* d = block.data.data();
  if (word == "COMMAND" || word == "SUBMENU" || word == "ITEM" || word == "SEPARATOR") return Item(block, word, cursor);
  if (block.hasCount) return "\"" + std::string(word) + "\" after ITEMS (the items come last)";
  if (auto reason = Once(block, word)) return reason;
  if (word == "BACKGROUND") return Colour(cursor, d + 2);
  if (word == "SELECTION") return Colour(cursor, d + 6);
  if (word == "DISABLED") return Colour(cursor, d + 10);
  if (word == "FONT" || word == "DISABLEDFONT") {
    unsigned font = 0, alpha = 0;
    if (auto reason = Font(cursor, font)) return reason;
    if (auto reason = Keyword(cursor, "ALPHA")) return reason;
    if (auto reason = Number(cursor, "alpha", 255, alpha)) return reason;
    std::size_t at = word == "FONT" ? 14 : 17;
    WriteU16BE(d + at, static_cast<std::uint16_t>(font));
    d[at + 2] = static_cast<std::uint8_t>(alpha);
    block.hasFont |= word == "FONT";
    return std::nullopt;
  }
  if (word == "FRAME") {
    unsigned alpha = 0, blob = 0;
    if (auto reason = Number(cursor, "alpha", 255, alpha)) return reason;
    d[36] = static_cast<std::uint8_t>(alpha);
    for (std::size_t i = 0; i < 8; ++i) {
      if (auto reason = Number(cursor, "frame blob", 0xFFFE, blob)) return reason;
      WriteU16BE(d + kFrameBlobs + 2 * i, static_cast<std::uint16_t>(blob));
    }
    return std::nullopt;
  }
  if (word == "ARROWS" && block.kind == kPopup) {
    unsigned left = 0, right = 0;
    if (auto reason = Number(cursor, "blob", 0xFFFE, left)) return reason;
    if (auto reason = Number(cursor, "blob", 0xFFFE, right)) return reason;
    WriteU16BE(d + 37, static_cast<std::uint16_t>(left));
    WriteU16BE(d + 39, static_cast<std::uint16_t>(right));
    return std::nullopt;
  }
  if (word == "ITEMS") {
    if (auto reason = Number(cursor, "item count", 0xFFFF, block.count)) return reason;
    WriteU16BE(d + kItemCount, static_cast<std::uint16_t>(block.count));
    block.hasCount = true;
    return std::nullopt;
  }
  return "unknown line \"" + std::string(word) + "\"";
}

// The header of a new block: the kind's fixed part, every blob "none".
std::optional<std::string> Open(Cursor& cursor, Block& block, Resource& resource) {
  std::string_view word = cursor.Token();
  if (word == "SOFTKEYS")
    block.kind = kSoftKeys;
  else if (word == "BAR")
    block.kind = kBar;
  else if (word == "POPUP")
    block.kind = kPopup;
  else
    return "unknown menu kind \"" + std::string(word) + "\" (SOFTKEYS, BAR or POPUP)";
  unsigned id = 0;
  if (auto reason = MenuId(cursor, id)) return reason;
  std::uint8_t flags = 0;
  if (auto reason = Placement(cursor, block.kind, flags)) return reason;
  resource.type = Key{0, u"kMNU"};
  resource.name = Key{static_cast<std::uint16_t>(id), {}};
  if (block.kind == kSoftKeys) {
    block.data.assign(kSoftKeySize, 0);
    for (std::size_t at : {std::size_t{4}, 4 + kButtonSize}) {
      WriteU16BE(&block.data[at], kNone);      // label
      WriteU16BE(&block.data[at + 2], kNone);  // id
      WriteU16BE(&block.data[at + 5], kNone);
      WriteU16BE(&block.data[at + 8], kNone);
    }
  } else {
    block.data.assign(kListHeader, 0);
    WriteU16BE(&block.data[17], kNone);  // disabled items in the item font
    for (std::size_t i = 0; i < 8; ++i) WriteU16BE(&block.data[kFrameBlobs + 2 * i], kNone);
    WriteU16BE(&block.data[37], kNone);  // the arrows
    WriteU16BE(&block.data[39], kNone);
  }
  block.data[0] = block.kind;
  block.data[1] = flags;
  return std::nullopt;
}

std::optional<std::string> Close(const Block& block) {
  if (!block.hasFont) return std::string("no FONT");
  if (block.kind == kSoftKeys) {
    if (ReadU16BE(&block.data[4]) == kNone && ReadU16BE(&block.data[15]) == kNone)
      return std::string("a soft-key bar without a LEFT or RIGHT button");
    return std::nullopt;
  }
  if (!block.hasCount) return std::string("no ITEMS line");
  if (block.items != block.count)
    return "ITEMS " + std::to_string(block.count) + " but " + std::to_string(block.items) + " items";
  return std::nullopt;
}

// --- checks across the folder ---------------------------------------------------------

// Type names compare as the layer compares them, without regard to ASCII case.
bool IsType(const Resource& r, std::u16string_view upper) {
  return std::equal(r.type.text.begin(), r.type.text.end(), upper.begin(), upper.end(),
                    [](char16_t a, char16_t b) { return (a >= u'a' && a <= u'z' ? a - u'a' + u'A' : a) == b; });
}

struct Size {
  int width = 0;
  int height = 0;
};

// The blob records of every kBST in the build, by blob index: each set that
// holds a blob gives its size (sets of different graphics modes share ids).
std::multimap<unsigned, Size> BlobSizes(const Build& build) {
  std::multimap<unsigned, Size> sizes;
  for (const Resource& r : build.resources) {
    if (!IsType(r, u"KBST") || r.data.size() < 16) continue;
    const std::uint8_t* d = r.data.data();
    std::size_t colours = d[14] ? d[14] : 256;
    std::size_t at = vuv::shell::ReadU16LE(d) + 2 * colours;
    auto count = static_cast<std::int16_t>(vuv::shell::ReadU16LE(d + 10));
    for (int i = 0; i < count && at + 12 <= r.data.size(); ++i, at += 12) {
      sizes.emplace(vuv::shell::ReadU16LE(d + at) & kBlobIndexMask,
                    Size{static_cast<std::int16_t>(vuv::shell::ReadU16LE(d + at + 2)),
                         static_cast<std::int16_t>(vuv::shell::ReadU16LE(d + at + 4))});
    }
  }
  return sizes;
}

struct Menu {
  const Resource* resource;
  std::vector<std::uint16_t> opens;  // the menus its items or buttons open
};

// The menus a record opens; false when the record is too short for its kind.
bool Links(const std::vector<std::uint8_t>& d, std::vector<std::uint16_t>& opens) {
  if (d.empty()) return false;
  if (d[0] == kSoftKeys) {
    if (d.size() < kSoftKeySize) return false;
    for (std::size_t at : {std::size_t{4}, 4 + kButtonSize})
      if (ReadU16BE(&d[at]) != kNone && ReadU16BE(&d[at + 2]) != kNone && d[at + 4] == 2)
        opens.push_back(ReadU16BE(&d[at + 2]));
    return true;
  }
  if (d.size() < kListHeader) return false;
  std::size_t count = ReadU16BE(&d[kItemCount]);
  if (d.size() < kListHeader + count * kItemSize) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* item = &d[kListHeader + i * kItemSize];
    if (ReadU16BE(item + 4) & kItemSubmenu) opens.push_back(ReadU16BE(item));
  }
  return true;
}

std::string Name(unsigned id) { return "menu " + std::to_string(id); }

std::optional<FolderRefusal> CheckFrame(const Menu& menu, const std::multimap<unsigned, Size>& sizes) {
  const std::vector<std::uint8_t>& d = menu.resource->data;
  if (d[0] == kSoftKeys || ReadU16BE(&d[kFrameBlobs]) == kNone) return std::nullopt;
  struct Edge {
    const char* name;
    std::size_t slot;
    bool wide;
  };
  for (const Edge& edge : {Edge{"top edge", 1, true}, Edge{"left edge", 7, false}}) {
    unsigned blob = ReadU16BE(&d[kFrameBlobs + 2 * edge.slot]);
    auto [first, last] = sizes.equal_range(blob & kBlobIndexMask);
    bool zero = first == last;
    for (auto it = first; it != last; ++it) zero |= (edge.wide ? it->second.width : it->second.height) <= 0;
    if (zero) {
      return FolderRefusal{menu.resource->where,
                           Name(menu.resource->name.number) + ": the frame's " + edge.name + " (blob " +
                               std::to_string(blob) + ") is " + (edge.wide ? "0 wide" : "0 high") +
                               (first == last ? ": no blob set of the folder holds it" : " in a blob set")};
    }
  }
  return std::nullopt;
}

// Depth-first over the submenu links: a menu met again while its own chain is
// open closes a cycle.
std::optional<FolderRefusal> CheckCycles(const std::map<unsigned, Menu>& menus) {
  std::map<unsigned, int> state;  // 1 on the chain, 2 done
  std::function<std::optional<FolderRefusal>(unsigned, std::string)> visit =
      [&](unsigned id, std::string chain) -> std::optional<FolderRefusal> {
    state[id] = 1;
    for (std::uint16_t next : menus.at(id).opens) {
      std::string path = chain + " -> " + std::to_string(next);
      if (state[next] == 1) return FolderRefusal{menus.at(next).resource->where, "a cycle of submenus: " + path};
      if (state[next] == 0)
        if (auto refusal = visit(next, path)) return refusal;
    }
    state[id] = 2;
    return std::nullopt;
  };
  for (const auto& [id, menu] : menus)
    if (state[id] == 0)
      if (auto refusal = visit(id, Name(id))) return refusal;
  return std::nullopt;
}

}  // namespace

std::optional<Refusal> CompileMenus(const SourceFile& source, Build& build) {
  std::optional<Block> block;
  Resource resource;
  for (std::size_t i = 0; i < source.lines.size(); ++i) {
    int line = static_cast<int>(i + 1);
    if (IsBlankOrComment(source.lines[i])) continue;
    Cursor cursor(source.lines[i]);
    if (!block) {
      block.emplace();
      resource = Resource{};
      resource.where = {source.name, line};
      if (auto reason = Open(cursor, *block, resource)) return Refusal{line, *reason};
      continue;
    }
    std::string_view word = cursor.Token();
    if (word == "END") {
      if (auto reason = Close(*block)) return Refusal{resource.where.line, *reason};
      resource.data = std::move(block->data);
      build.listRecords.push_back(ListRecord{kTag, resource.name.number, resource.name.number, 0, 0, resource.where});
      build.resources.push_back(std::move(resource));
      block.reset();
    } else if (auto reason =
                   block->kind == kSoftKeys ? SoftKeyLine(*block, word, cursor) : ListLine(*block, word, cursor)) {
      return Refusal{line, *reason};
    }
    if (!cursor.AtEnd()) return Refusal{line, "unexpected text at the end of the line"};
  }
  if (block) return Refusal{resource.where.line, "the menu has no END"};
  return std::nullopt;
}

std::optional<FolderRefusal> FinishMenus(Build& build) {
  std::map<unsigned, Menu> menus;
  for (const Resource& r : build.resources) {
    if (!IsType(r, u"KMNU") || !r.name.text.empty()) continue;
    Menu menu{&r, {}};
    if (!r.data.empty() && r.data[0] > kPopup)
      return FolderRefusal{r.where, Name(r.name.number) + ": unknown kind " + std::to_string(r.data[0])};
    if (!Links(r.data, menu.opens))
      return FolderRefusal{r.where, Name(r.name.number) + ": record too short for its kind"};
    menus.emplace(r.name.number, std::move(menu));
  }
  std::multimap<unsigned, Size> sizes = BlobSizes(build);
  for (const auto& [id, menu] : menus) {
    for (std::uint16_t next : menu.opens)
      if (!menus.count(next))
        return FolderRefusal{menu.resource->where,
                             Name(id) + " opens menu " + std::to_string(next) + ", which is not defined"};
    if (auto refusal = CheckFrame(menu, sizes)) return refusal;
  }
  return CheckCycles(menus);
}

}  // namespace vuvrc
