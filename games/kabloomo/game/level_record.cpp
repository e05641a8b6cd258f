// Reading a level record (BLVL) against its size: every field is checked
// before anything of the game is touched.
#include <string>

#include "arena.h"
#include "eggs.h"

namespace kabloomo {

namespace {

// U8 does not check the end, so a Has covering the bytes must come before it. As at_ then never
// passes size_, the subtraction in Has cannot wrap.
class Reader {
 public:
  Reader(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
  bool Has(std::size_t n) const { return size_ - at_ >= n; }
  std::uint8_t U8() { return bytes_[at_++]; }
  std::size_t At() const { return at_; }

 private:
  const std::uint8_t* bytes_;
  std::size_t size_;
  std::size_t at_ = 0;
};

bool Refuse(std::string* why, const std::string& reason) {
  if (why) *why = reason;
  return false;
}

bool ColourValid(int colour) { return colour >= 1 && colour <= static_cast<int>(kColourRandom); }
bool SpecialValid(int special) { return special >= 0 && special <= 10; }

}  // namespace

// Expects a name ended by zero, five header bytes, two-byte queue entries and four-byte eggs, each
// list closed by an entry of colour 0. The result is built in a local Level, so a refusal leaves
// *level unchanged. Bytes after the last list are ignored.
bool ParseLevel(const std::uint8_t* bytes, std::size_t size, Level* level, std::string* why) {
  Level out;
  Reader in(bytes, size);
  for (;;) {
    if (!in.Has(1)) return Refuse(why, "the name has no end");
    const std::uint8_t c = in.U8();
    if (c == 0) break;
    // A name that is too long is cut, not refused; its remaining bytes are still read so that the
    // header starts in the right place.
    if (out.name.size() < kMaxLevelNameLength) out.name.push_back(static_cast<char>(c));
  }
  if (!in.Has(5)) return Refuse(why, "the header is cut short");
  out.width = in.U8();
  out.top = in.U8();
  out.shots = in.U8();
  // High byte first: 1 and 44 make 300. Two statements fix the order of the reads, which a single
  // expression would leave open.
  out.shakeChance = static_cast<std::uint16_t>(in.U8() << 8);
  out.shakeChance = static_cast<std::uint16_t>(out.shakeChance | in.U8());
  if (out.width < 4 || out.width > 12) return Refuse(why, "width " + std::to_string(out.width) + " is not 4-12");
  if (out.shots == 0) return Refuse(why, "no shots per ceiling drop");
  for (;;) {
    if (!in.Has(2)) return Refuse(why, "the queue has no end");
    // The special is read as signed, so byte 255 becomes -1 and is refused.
    const int colour = in.U8(), special = static_cast<std::int8_t>(in.U8());
    if (colour == 0) break;
    if (!ColourValid(colour)) return Refuse(why, "queue colour " + std::to_string(colour) + " is not 1-20");
    if (!SpecialValid(special)) return Refuse(why, "queue special " + std::to_string(special) + " is not 0-10");
    out.queue.push_back(QueueEntry{static_cast<std::uint32_t>(colour), static_cast<std::uint32_t>(special)});
  }
  bool plain = false, random = false;
  for (const QueueEntry& q : out.queue) random = random || q.colour == kColourRandom;
  for (;;) {
    if (!in.Has(4)) return Refuse(why, "the eggs have no end");
    // Braces evaluate from left to right, which keeps these four reads in file order.
    LevelEgg egg{in.U8(), in.U8(), in.U8(), static_cast<std::int8_t>(in.U8())};
    if (egg.colour == 0) break;
    const std::string at = "egg at column " + std::to_string(egg.column) + ", row " + std::to_string(egg.row);
    if (!ColourValid(egg.colour)) return Refuse(why, at + ": colour " + std::to_string(egg.colour) + " is not 1-20");
    if (!SpecialValid(egg.special)) {
      return Refuse(why, at + ": special " + std::to_string(egg.special) + " is not 0-10");
    }
    // Odd rows sit half a cell right: their last column would be inside the right wall.
    const int columns = egg.row % 2 == 0 ? out.width : out.width - 1;
    // With width 8, even rows take columns 0-7 and odd rows 0-6. Two eggs in one cell are not
    // refused.
    if (egg.row >= kLevelRows || egg.column >= columns) return Refuse(why, at + ": outside the field");
    plain = plain || egg.colour <= kLastPlainColour;
    random = random || egg.colour == kColourRandom;
    out.eggs.push_back(egg);
  }
  // Only eggs on the field set plain. A queue holding colour 20 is refused when the field has no
  // plain colour, even if the queue itself has one.
  if (random && !plain) return Refuse(why, "colour 20 with no colour 1-17 to stand for");
  *level = std::move(out);
  return true;
}

}  // namespace kabloomo
