// High-score tables: ranked entries of score, name and a game-defined extra
// value, with default tables from STRING resources, a checksum and a light
// scrambling when stored as saved preference records, the name-entry dialog,
// drawing as text, and the device owner's name that presets the player's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ce/types.h"
#include "vuv/prefs.h"
#include "vuv/status.h"

struct ZQHighscoreEntry {
  std::uint32_t score;  // compared unsigned
  char16_t name[12];    // at most 11 characters and a terminator
  std::uint32_t extra;  // the game's own, e.g. the level reached
};

// One table, owned by the game. Stored as one record of (count + 2) x 32
// bytes, little-endian:
//    0  u16      count
//    2  i16      last position entered through the name dialog; -1 none
//    4  2 x 22   name slots: the last names entered, 11 characters and a terminator each
//   48  u32      order: 0 higher scores are better, else lower ones
//   52  u32      checksum of the scores
//   56  u8       version: the description's high-score version when made
//   57  u8       encoding: 0 made empty, 1 filled from its defaults (entries stored scrambled)
//   58  6 bytes  0
//   64  count x 32: entries, best first {u32 score, 12 x u16 name, u32 extra}
struct ZQHighscoreTable {
  std::uint16_t count = 0;
  std::int16_t lastPosition = -1;
  char16_t nameSlots[2][11] = {};
  std::uint32_t order = 0;
  std::uint32_t checksum = 0;
  std::uint8_t version = 0;
  std::uint8_t encoding = 0;
  std::vector<ZQHighscoreEntry> entries;  // exactly `count`
};

namespace vuv::highscore {

constexpr std::size_t kRecordUnit = 32;
constexpr std::size_t kEntryNameLength = 11;
constexpr std::size_t kSlotNameLength = 10;
constexpr std::size_t kEnteredNameLength = 7;  // what the name dialog keeps
// A default table's text holds at most 255 characters, so no more entries.
constexpr std::uint16_t kMaxDefaultEntries = 64;

// The checksum's constants, shared with the high-score export.
constexpr std::uint32_t kAddendA = 0x2545F491u;
constexpr std::uint32_t kAddendB = 0x9E3779B9u;
constexpr int kKeptBits = 24;
constexpr std::uint32_t kExponent = 65537u;
constexpr std::uint32_t kModulus = 4294967291u;  // the largest prime below 2^32

}  // namespace vuv::highscore

namespace vuv {
// value^exponent mod modulus by square and multiply; no product overflows. A
// modulus of 0 or 1 gives 0.
std::uint32_t encrypt(std::uint32_t value, std::uint32_t exponent, std::uint32_t modulus);
}  // namespace vuv

// A new table of `count` empty entries: last position -1, checksum 0, the
// description's version, encoding 0; none when memory runs out.
ZQHighscoreTable* ZQCreateHighscoreTable(std::uint16_t count, std::uint32_t order);
void ZQFreeHighscoreTable(ZQHighscoreTable* table);
std::uint16_t ZQGetHighscoreCount(const ZQHighscoreTable* table);
ZQHighscoreEntry* ZQGetHighscoreEntries(ZQHighscoreTable* table);  // the best entry; none when empty

// The position the score would take, or -1 when it is not strictly better
// than the last entry. A score equal to entries already there goes below them.
// A table of no entries takes nothing. A lower-is-better table made empty
// takes nothing either (no score is below 0): fill it from its defaults first.
std::int16_t ZQGetHighscorePosition(const ZQHighscoreTable* table, std::uint32_t score);
// Inserts at that position (the last entry drops out), with the name cut to 11
// characters, and recomputes the checksum; the position, or -1 with the table
// unchanged.
std::int16_t ZQInsertHighscore(ZQHighscoreTable* table, std::uint32_t score, const char16_t* name,
                               std::uint32_t extra);
std::uint32_t ZQComputeHighscoreChecksum(const ZQHighscoreTable* table);
// XORs the entries of a stored record (the bytes of the layout above) with the
// key stream of its checksum, when its encoding byte is 1; applying it twice
// restores them. The 64-byte head stays plain.
void ZQScrambleHighscoreTable(std::uint8_t* record, std::size_t size);

// Default table text (STRING `stringId`): the count and a line break, then
// that many lines "name,score[,extra]", LF or CRLF; names of 1 to 11
// characters (longer ones are cut), numbers in decimal within 32 bits; lines
// past the count are ignored.
// A new table of order 0 and encoding 1 from the text; none when the string is
// missing or malformed.
ZQHighscoreTable* ZQGetDefaultHighscoreTable(std::uint16_t stringId);
// Fills the entries from the text (encoding 1, the current version, checksum
// recomputed; count, order, last position and slots kept): 0; -1 when the text
// is malformed or has another count; -5 when the string is missing or empty.
ZQStatus ZQResetHighscoreTable(ZQHighscoreTable* table, std::uint16_t stringId);

// Reads the saved record `id`. The table changes only when the answer is 0:
// the record has the table's size, count and order, an encoding of 0 or 1,
// the right checksum (-13), the description's version and an encoding not
// below its lowest accepted (-14); names come back terminated and a last
// position outside the table as -1. A missing or wrongly shaped record answers
// -1, or -13 / -14 when the table itself fails those checks (a table never
// stored fails the checksum). Games reset the table from its defaults on
// anything but 0.
ZQStatus ZQReadHighscoreTable(ZQHighscoreTable* table, ZQPrefsId id);
// Writes the table as the saved record `id`, its entries scrambled when its
// encoding is 1; the store's status.
ZQStatus ZQWriteHighscoreTable(const ZQHighscoreTable* table, ZQPrefsId id);

// One row per entry until the first score of 0, on the line top + position x
// row height: the place (position + 1) centred at placeX (none when placeX is
// negative), the name left-aligned at nameX, the score right-aligned at
// scoreX, in colour `colour`.
ZQStatus ZQDrawHighscoreTable(const ZQHighscoreTable* table, std::int16_t placeX, std::int16_t nameX,
                              std::int16_t scoreX, std::int16_t topY, std::int16_t rowHeight, std::uint8_t colour);

// Asks for the player's name with DIALOG `dialogId` (edit 101, OK 1, Cancel
// 2), preset with the owner's name, while the screen is suspended; on OK with
// a name (or an empty one when `acceptEmpty`) enters the score, notes its
// position as the last one and copies the name into slot `nameSlot` (0 or 1).
// Nothing when the score does not qualify. Answers 0.
ZQStatus ZQEnterHighscore(ZQHighscoreTable* table, std::uint32_t score, std::uint16_t dialogId,
                          std::uint8_t acceptEmpty, std::uint8_t nameSlot, std::uint32_t extra);
// The name dialog's procedure; lParam of WM_INITDIALOG is the request.
struct ZQHighscoreRequest {
  std::uint32_t score;
  char16_t name[vuv::highscore::kEnteredNameLength + 1];
};
ce::BOOL ZQHighscoreNameDialogProc(ce::HWND dialog, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam);

// --- the device owner -------------------------------------------------------------

// 644 bytes: the size (644) and the registry value behind it.
struct ZQOwnerInfo {
  std::uint32_t size;
  std::uint8_t value[640];
};
static_assert(sizeof(ZQOwnerInfo) == 644);

// Clears `info` and reads the owner value of this device's family into it:
// the binary "Owner" (Pocket PC, up to 640 bytes) or the string "Name"
// (Smartphone, up to 66 bytes). 1 when read; 0 when not, or when the size
// field is below 644.
int ZQGetOwnerInfo(ZQOwnerInfo* info);
// The owner's name, cut to `capacity` - 1 characters and terminated; empty
// when there is none. Answers `destination`.
char16_t* ZQGetOwnerName(char16_t* destination, std::size_t capacity);
