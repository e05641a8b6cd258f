// Packs a Song into the published S3M layout: header, orders, parapointers and
// default pans, then instrument headers, patterns and sample data, each on a
// 16-byte paragraph.
#include "s3m_writer.h"

#include <algorithm>
#include <optional>

namespace s3m {
namespace {

// Five paragraphs, so headers laid back to back from an aligned start stay aligned.
// WriteInstrumentHeader must emit exactly this many bytes, because WriteS3M copies its output into
// slots of this size.
constexpr std::size_t kInstrumentHeaderSize = 0x50;
constexpr std::uint16_t kTrackerVersion = 0x1320;  // Scream Tracker 3.20: no fast volume slides
constexpr std::uint8_t kDefaultPansPresent = 0xFC;
// Shifted right by four this is 0xFFFF, the largest value a 16-bit paragraph pointer can hold.
constexpr std::size_t kLastParagraph = 0xFFFF0;  // parapointers and MemSeg hold 16 bits

// A growing little-endian buffer. Values are appended at the end; PutU16LE alone goes back, to
// fill in pointers and lengths that were unknown when their place was reserved.
class Bytes {
 public:
  std::size_t size() const { return data_.size(); }
  void U8(std::uint8_t v) { data_.push_back(v); }
  void U16LE(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  void U32LE(std::uint32_t v) {
    U16LE(static_cast<std::uint16_t>(v));
    U16LE(static_cast<std::uint16_t>(v >> 16));
  }
  // Writes exactly `width` bytes, padding a short string with zeros and cutting a long one. A
  // 27-character title in a 28-byte field therefore keeps a terminating zero.
  void Text(const std::string& s, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) U8(i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0);
  }
  void Raw(const std::vector<std::uint8_t>& v) { data_.insert(data_.end(), v.begin(), v.end()); }
  // Adds nothing when the size is already a multiple of 16; a size of 0x61 grows to 0x70.
  void AlignParagraph() {
    while (data_.size() % 16 != 0) U8(0);
  }
  // Overwrites two bytes that must already have been appended. The size does not change, so
  // offsets taken earlier stay valid.
  void PutU16LE(std::size_t at, std::uint16_t v) {
    data_[at] = static_cast<std::uint8_t>(v);
    data_[at + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  // Moves the contents out, so the buffer is finished with after this call.
  std::vector<std::uint8_t> Take() { return std::move(data_); }

 private:
  std::vector<std::uint8_t> data_;
};

using Problem = std::optional<std::string>;

// Pattern, row and channel are all counted from 0 here, whereas CheckInstrument reports
// instruments from 1, as cells number them.
std::string Where(int pattern, int row, int channel) {
  return "pattern " + std::to_string(pattern) + " row " + std::to_string(row) + " channel " +
         std::to_string(channel) + ": ";
}

// Volume slides the player reads the published way: Dx0, D0y, DxF, DFy and D00.
bool PlainVolumeSlide(std::uint8_t p) {
  unsigned x = p >> 4, y = p & 15;
  // Covers D00 and also DF0 and D0F, where one nibble is zero.
  if (x == 0 || y == 0) return true;
  // With both nibbles set, exactly one must be 15: 0x4F and 0xF4 pass, while 0x24 and 0xFF are
  // refused.
  return (y == 15 && x != 15) || (x == 15 && y != 15);
}

// Returns an empty Problem for an effect the player handles, otherwise the reason. An effect
// missing from the switch is refused, so supporting a new one needs a case here as well as an
// enumerator.
Problem CheckEffect(const Song& song, const Cell& cell) {
  std::uint8_t p = cell.parameter;
  switch (cell.effect) {
    case kNoEffect:
      return p == 0 ? Problem{} : Problem{"a parameter without an effect"};
    case kSetSpeed:
      return p != 0 ? Problem{} : Problem{"A00 is not played"};
    case kJumpToOrder:
      // Measured against the caller's list, not the padded one: with five orders B05 is refused,
      // although WriteS3M adds a sixth entry as padding.
      return p < song.orders.size() ? Problem{} : Problem{"B jumps past the order list"};
    case kPatternBreak:
      return p == 0 ? Problem{} : Problem{"C breaks only to row 0 (C00)"};
    case kVolumeSlide:
    case kVibratoVolumeSlide:
      return PlainVolumeSlide(p) ? Problem{} : Problem{"volume slide form not played"};
    case kPortamentoDown:
    case kPortamentoUp:
      return p < 0xE0 ? Problem{} : Problem{"fine portamento is not played"};
    case kTonePortamento:
      return cell.note != kNoteCut ? Problem{} : Problem{"G with a note cut"};
    case kVibrato:
    case kSampleOffset:
      return Problem{};
    case kSpecial:
      // The high nibble selects the subcommand: 0x8A and 0xC3 pass, 0xC0 does not.
      if ((p >> 4) == 8 || ((p >> 4) == 0xC && (p & 15) != 0)) return Problem{};
      return Problem{"only S8x and SCx (x > 0) are played"};
    case kSetTempo:
      return p >= 32 ? Problem{} : Problem{"T below 32 is raised by the player"};
    case kGlobalVolume:
      return p <= 64 ? Problem{} : Problem{"V above 64"};
    default:
      return Problem{"effect " + std::to_string(cell.effect) + " is not played"};
  }
}

// Octaves up to 7 keep the player's pitch arithmetic exact at any C2Spd
// (its divisor stays above 6); C-0 is the row buffer's "no note".
Problem CheckNote(const Cell& cell) {
  // The two markers must be let through first; as ordinary notes, their low nibbles 14 and 15
  // would fail the next test.
  if (cell.note == kNoNote || cell.note == kNoteCut) return Problem{};
  if ((cell.note & 15) > 11) return Problem{"note low nibble above 11"};
  // The octave is in the high nibble, so 0x01 is the lowest note accepted and 0x7B the highest.
  if (cell.note == 0 || (cell.note >> 4) > 7) return Problem{"note outside C#0..B-7"};
  return Problem{};
}

// The player stops a voice sent past its sample's end; keep offsets inside.
Problem CheckSampleOffset(const Song& song, const Cell& cell) {
  if (cell.effect != kSampleOffset) return Problem{};
  for (std::size_t i = 0; i < song.instruments.size(); ++i) {
    // Instrument 0 keeps whatever the channel last used, which is not tracked here, so the offset
    // must then fit every instrument in the song.
    if (cell.instrument != 0 && i + 1 != cell.instrument) continue;
    // The parameter counts blocks of 256 bytes: O04 starts at byte 1024 and needs a sample of at
    // least 1025 bytes.
    if (cell.parameter * 256u >= song.instruments[i].data.size()) return Problem{"sample offset past the end"};
  }
  return Problem{};
}

Problem CheckCell(const Song& song, const Cell& cell) {
  // This has to precede CheckSampleOffset, which would find no match for a number beyond the list
  // and so raise no problem.
  if (cell.instrument > song.instruments.size()) return Problem{"no such instrument"};
  if (cell.volume != kNoVolume && cell.volume > 64) return Problem{"volume above 64"};
  if (auto p = CheckNote(cell)) return p;
  if (auto p = CheckSampleOffset(song, cell)) return p;
  return CheckEffect(song, cell);
}

Problem CheckInstrument(const Instrument& in, std::size_t index) {
  std::string what = "instrument " + std::to_string(index + 1) + ": ";
  // The name field has 28 bytes, and the last is kept for the terminating zero.
  if (in.name.size() > 27) return what + "name longer than 27 characters";
  if (in.data.empty() || in.data.size() > 0xFFFF) return what + "sample of 1..65535 bytes needed";
  // The loop ends where the data ends, so a start equal to the size would leave a loop of no
  // length.
  if (in.loop && in.loopBegin >= in.data.size()) return what + "loop begins past the end";
  if (in.volume > 64) return what + "volume above 64";
  if (in.c2spd == 0) return what + "C2Spd 0";
  return Problem{};
}

// The player starts at order 0 and skips 254 markers; it must meet a pattern
// before the end marker 255.
bool StartsPlayable(const std::vector<std::uint8_t>& orders) {
  // The first entry other than 254 decides: {254, 254, 3} is playable, {254, 255, 3} is not, and a
  // list made only of 254 falls through to false.
  for (std::uint8_t o : orders) {
    if (o == 254) continue;
    return o != 255;
  }
  return false;
}

// Returns the first problem found, or none. The writing code narrows sizes and ORs fields together
// on the strength of these limits, so a limit loosened here must be followed through there.
Problem CheckSong(const Song& song) {
  if (song.title.size() > 27) return "title longer than 27 characters";
  if (song.channels < 1 || song.channels > kMaxChannels) return "1 to 28 channels";
  if (song.instruments.size() > kMaxInstruments) return "more than 100 instruments";
  if (song.patterns.empty() || song.patterns.size() > kMaxPatterns) return "1 to 255 patterns";
  // The limit is even, so padding an odd list, at most 253 long, cannot take it past 254.
  if (song.orders.empty() || song.orders.size() > 254) return "1 to 254 orders";
  if (!StartsPlayable(song.orders)) return "no pattern to start from at order 0";
  if (song.tempo < 32 || song.speed == 0 || song.globalVolume > 64) return "speed, tempo or global volume";
  if (song.masterVolume < 16 || song.masterVolume > 127) return "master volume 16..127";
  for (std::uint8_t o : song.orders) {
    // 254 and 255 are markers rather than pattern numbers and are exempt.
    if (o < 254 && o >= song.patterns.size()) return "order names pattern " + std::to_string(o);
  }
  for (int c = 0; c < song.channels; ++c) {
    if (song.pans[static_cast<std::size_t>(c)] > 15) return "pan above 15";
  }
  // Instruments come before patterns because CheckSampleOffset compares against their sizes and
  // counts on each holding at least one byte.
  for (std::size_t i = 0; i < song.instruments.size(); ++i) {
    if (auto p = CheckInstrument(song.instruments[i], i)) return p;
  }
  for (std::size_t n = 0; n < song.patterns.size(); ++n) {
    for (int r = 0; r < kRows; ++r) {
      // Runs over all the channels a Pattern can hold, not just the song's. PackRow writes only
      // the first song.channels, so notes placed beyond them would otherwise vanish without a
      // message.
      for (int c = 0; c < kMaxChannels; ++c) {
        const Cell& cell = song.patterns[n].at(r, c);
        bool empty = cell.note == kNoNote && cell.instrument == 0 && cell.volume == kNoVolume &&
                     cell.effect == kNoEffect && cell.parameter == 0;
        if (c >= song.channels && !empty) return Where(int(n), r, c) + "beyond the song's channels";
        if (auto p = CheckCell(song, cell)) return Where(int(n), r, c) + *p;
      }
    }
  }
  return Problem{};
}

// Channel settings: a left channel (L1-L8) or a right one (R1-R8) by the
// channel's pan, numbered round past eight; the default pans that follow the
// parapointers give the exact pan.
std::uint8_t ChannelSetting(const Song& song, int c) {
  // 255 marks a channel as unused.
  if (c >= song.channels) return 255;
  std::uint8_t side = song.pans[static_cast<std::size_t>(c)] >= 8 ? 8 : 0;
  // Channel 10 with pan 12 gives 8 | 2 = 10, which is R3; with pan 3 it gives 2, which is L3.
  return static_cast<std::uint8_t>(side | (c & 7));
}

// Each cell in use becomes a mask byte, with the channel in the low five bits and flags above,
// followed by just the fields flagged. A note with an instrument and an effect on channel 2 takes
// five bytes: 0xA2, note, instrument, effect, parameter.
void PackRow(const Song& song, const Pattern& pattern, int row, Bytes& out) {
  for (int c = 0; c < song.channels; ++c) {
    const Cell& cell = pattern.at(row, c);
    std::uint8_t what = static_cast<std::uint8_t>(c);
    // Note and instrument share a flag, so an instrument alone is written with note 255, and a
    // note alone with instrument 0.
    if (cell.note != kNoNote || cell.instrument != 0) what |= 0x20;
    if (cell.volume != kNoVolume) what |= 0x40;
    if (cell.effect != kNoEffect) what |= 0x80;
    // No flag was set, so the cell is empty and takes no space.
    if (what == c) continue;
    out.U8(what);
    if (what & 0x20) {
      out.U8(cell.note);
      out.U8(cell.instrument);
    }
    if (what & 0x40) out.U8(cell.volume);
    if (what & 0x80) {
      out.U8(cell.effect);
      out.U8(cell.parameter);
    }
  }
  // Zero ends the row. It cannot be mistaken for a cell, since each mask byte written has at least
  // one flag set, even on channel 0.
  out.U8(0);
}

// Emits 96 bytes, directly after which WriteS3M puts the order list. `orderCount` is the padded
// count, not song.orders.size().
void WriteHeader(const Song& song, std::size_t orderCount, Bytes& out) {
  out.Text(song.title, 28);
  out.U8(0x1A);
  out.U8(0x10);  // module
  out.U16LE(0);
  out.U16LE(static_cast<std::uint16_t>(orderCount));
  out.U16LE(static_cast<std::uint16_t>(song.instruments.size()));
  out.U16LE(static_cast<std::uint16_t>(song.patterns.size()));
  out.U16LE(0);  // flags
  out.U16LE(kTrackerVersion);
  out.U16LE(2);  // unsigned samples
  out.Text("SCRM", 4);
  out.U8(song.globalVolume);
  out.U8(song.speed);
  out.U8(song.tempo);
  // CheckSong holds the master volume to 127, which leaves the top bit free for the stereo flag.
  out.U8(static_cast<std::uint8_t>(0x80 | song.masterVolume));  // stereo
  out.U8(16);    // ultra click removal, as Scream Tracker writes it
  out.U8(kDefaultPansPresent);
  out.Text("", 8);
  out.U16LE(0);  // no special data
  for (int c = 0; c < 32; ++c) out.U8(ChannelSetting(song, c));
}

// `sampleOffset` must be a multiple of 16 no greater than kLastParagraph, since its low four bits
// are dropped: 0x1230 is stored as 0x0123.
void WriteInstrumentHeader(const Instrument& in, std::uint32_t sampleOffset, Bytes& out) {
  std::uint32_t length = static_cast<std::uint32_t>(in.data.size());
  out.U8(1);  // sampled instrument
  out.Text("", 12);
  out.U8(0);  // MemSeg high byte
  out.U16LE(static_cast<std::uint16_t>(sampleOffset >> 4));
  out.U32LE(length);
  out.U32LE(in.loop ? in.loopBegin : 0);
  // The loop end is exclusive, so the full length loops through the last byte.
  out.U32LE(in.loop ? length : 0);
  out.U8(in.volume);
  out.U8(0);
  out.U8(0);  // not packed
  out.U8(in.loop ? 1 : 0);
  out.U32LE(in.c2spd);
  // Internal fields as Scream Tracker fills them (GUS address, a constant 512,
  // last used position), so players that recognise its files apply its rules.
  out.U16LE(0);
  out.U16LE(512);
  out.U32LE(length);
  out.Text("", 4);
  out.Text(in.name, 28);
  out.Text("SCRS", 4);
}

}  // namespace

// Lays the file out front to back, reserving zeros for whatever depends on later positions: the
// pointer tables, pattern lengths and instrument headers. Each is filled in once its value is
// known.
WriteResult WriteS3M(const Song& song) {
  if (auto problem = CheckSong(song)) return {{}, *problem};

  std::vector<std::uint8_t> orders = song.orders;
  // The order list is kept at an even length; five orders become six, the extra one being the end
  // marker.
  if (orders.size() % 2 != 0) orders.push_back(255);

  Bytes out;
  WriteHeader(song, orders.size(), out);
  for (std::uint8_t o : orders) out.U8(o);
  std::size_t instrumentPointers = out.size();
  for (std::size_t i = 0; i < song.instruments.size(); ++i) out.U16LE(0);
  std::size_t patternPointers = out.size();
  for (std::size_t i = 0; i < song.patterns.size(); ++i) out.U16LE(0);
  for (int c = 0; c < 32; ++c) {
    // Bit 0x20 marks the pan as set, and a pan of at most 15 cannot disturb it: pan 12 becomes
    // 0x2C.
    out.U8(static_cast<std::uint8_t>(c < song.channels ? 0x20 | song.pans[static_cast<std::size_t>(c)] : 0));
  }

  out.AlignParagraph();
  std::size_t instrumentHeaders = out.size();
  for (std::size_t i = 0; i < song.instruments.size(); ++i) {
    // Header sizes are fixed, so their addresses are known before their contents: the third lies
    // 0xA0 bytes after the first.
    std::size_t at = instrumentHeaders + i * kInstrumentHeaderSize;
    out.PutU16LE(instrumentPointers + 2 * i, static_cast<std::uint16_t>(at >> 4));
  }
  // Only reserves the room. The headers hold sample positions, which are not known until the
  // patterns and samples have been written.
  out.Text("", kInstrumentHeaderSize * song.instruments.size());

  for (std::size_t n = 0; n < song.patterns.size(); ++n) {
    out.AlignParagraph();
    std::size_t start = out.size();
    // Must come before the pointer is stored, as the narrowing to 16 bits would silently wrap.
    if (start > kLastParagraph) return {{}, "patterns lie beyond the first MiB of the file"};
    out.PutU16LE(patternPointers + 2 * n, static_cast<std::uint16_t>(start >> 4));
    out.U16LE(0);
    for (int r = 0; r < kRows; ++r) PackRow(song, song.patterns[n], r, out);
    // A full pattern takes 2 + 64 * (28 * 6 + 1) = 10818 bytes, so the length fits 16 bits. An
    // empty one takes 66.
    out.PutU16LE(start, static_cast<std::uint16_t>(out.size() - start));  // the length counts itself
  }

  std::vector<std::uint32_t> sampleOffsets;
  for (const Instrument& in : song.instruments) {
    out.AlignParagraph();
    sampleOffsets.push_back(static_cast<std::uint32_t>(out.size()));
    out.Raw(in.data);
  }
  // Offsets only grow, so if the last one is in range, the others are too.
  if (!sampleOffsets.empty() && sampleOffsets.back() > kLastParagraph) {
    return {{}, "samples lie beyond the first MiB of the file"};
  }

  std::vector<std::uint8_t> bytes = out.Take();
  for (std::size_t i = 0; i < song.instruments.size(); ++i) {
    Bytes header;
    WriteInstrumentHeader(song.instruments[i], sampleOffsets[i], header);
    std::vector<std::uint8_t> h = header.Take();
    // Replaces the reserved zeros in place; the file's size and all stored pointers are
    // unaffected.
    std::copy(h.begin(), h.end(), bytes.begin() + static_cast<std::ptrdiff_t>(instrumentHeaders + i * kInstrumentHeaderSize));
  }
  return {std::move(bytes), {}};
}

}  // namespace s3m
