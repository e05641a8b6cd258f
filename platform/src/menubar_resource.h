// MENUBAR resources: what a menu bar holds, as the resource compiler writes
// it from a menu-bar source and SHCreateMenuBar reads it.
//
// Named type "MENUBAR", numbered like the bar. All fields little-endian:
//
//   0  u16  version      1
//   2  u16  item count   0..kMaxItems
//   then each item, left to right:
//     0  u16  kind         1 command button, 2 pop-up menu
//     2  u16  command      a button's command id; for a pop-up its entry count, 1..kMaxEntries
//     4  u16  text length  1..kMaxText UTF-16 units; the units follow
//     a pop-up's entries follow it, each:
//       0  u16  kind         1 item, 2 separator
//       2  u16  command      an item's command id; 0 for a separator
//       4  u16  text length  an item's 1..kMaxText units; 0 for a separator
//
// Nothing may follow the last item.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ce::menubar {

constexpr const char16_t* kType = u"MENUBAR";
constexpr std::uint16_t kVersion = 1;
constexpr std::size_t kMaxItems = 16;
constexpr std::size_t kMaxEntries = 64;
constexpr std::size_t kMaxText = 64;

constexpr std::uint16_t kButton = 1;
constexpr std::uint16_t kPopup = 2;
constexpr std::uint16_t kEntryItem = 1;
constexpr std::uint16_t kEntrySeparator = 2;

struct Entry {
  bool separator = false;
  std::uint16_t command = 0;
  std::u16string text;
};

struct Item {
  bool popup = false;
  std::uint16_t command = 0;  // buttons only
  std::u16string text;
  std::vector<Entry> entries;  // pop-ups only
};

struct Bar {
  std::vector<Item> items;
};

enum class Status { Ok, Truncated, BadVersion, TooMany, BadKind, BadText, BadSeparator, TrailingBytes };
const char* StatusText(Status status);

// Reads and checks a whole resource; `out` is set only when Ok.
Status Parse(const std::uint8_t* data, std::size_t size, Bar& out);
// The bytes of a bar; the caller keeps within the limits above.
std::vector<std::uint8_t> Write(const Bar& bar);

}  // namespace ce::menubar
