// Reading an S3M file image: everything is checked against the image before
// the module takes it, so a player never sees a half-read module.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "bytes.h"
#include "ce/kernel.h"
#include "vuv/tracker/s3m_module.h"
#include "vuv/tracker/s3m_player.h"

namespace {

using vuv::tracker::ByteReader;

// Module header, little-endian.
constexpr std::size_t kSongName = 0x00;        // 28 bytes, up to a zero byte
constexpr std::size_t kFileType = 0x1D;        // u8, 0x10 for a module
constexpr std::size_t kOrderCount = 0x20;      // u16 OrdNum
constexpr std::size_t kInstrumentCount = 0x22; // u16 InsNum
constexpr std::size_t kPatternCount = 0x24;    // u16 PatNum
constexpr std::size_t kFlags = 0x26;           // u16
constexpr std::size_t kTrackerVersion = 0x28;  // u16 Cwt/v
constexpr std::size_t kSignature = 0x2C;       // "SCRM"
constexpr std::size_t kGlobalVolume = 0x30;    // u8
constexpr std::size_t kInitialSpeed = 0x31;    // u8
constexpr std::size_t kInitialTempo = 0x32;    // u8
constexpr std::size_t kMasterVolume = 0x33;    // u8, bit 7 stereo
constexpr std::size_t kDefaultPans = 0x35;     // u8, 0xFC when the pans follow the parapointers
constexpr std::size_t kChannelSettings = 0x40; // 32 x u8
constexpr std::size_t kOrders = 0x60;          // OrdNum x u8, then the parapointers (u16 each)

// Instrument header, at parapointer * 16.
constexpr std::size_t kInstrumentHeaderSize = 0x50;
constexpr std::size_t kInsType = 0x00;         // u8, 1 for a sample
constexpr std::size_t kInsMemSegHigh = 0x0D;   // u8
constexpr std::size_t kInsMemSeg = 0x0E;       // u16, sample offset / 16
constexpr std::size_t kInsLength = 0x10;       // u32, low 16 bits used
constexpr std::size_t kInsLoopBegin = 0x14;    // u32, low 16 bits used
constexpr std::size_t kInsVolume = 0x1C;       // u8
constexpr std::size_t kInsPack = 0x1E;         // u8, 0 for plain samples
constexpr std::size_t kInsFlags = 0x1F;        // u8: 1 loop, 4 16-bit
constexpr std::size_t kInsC2Spd = 0x20;        // u32, low 16 bits used

// The whole image is read into memory; nothing past the first MiB and a bit
// can be reached from a module, so a far larger file is refused outright.
constexpr std::size_t kMaxFileSize = 4u << 20;

// The MOD finetune rates for finetune 0 to 7 and -8 to -1.
constexpr std::uint16_t kFinetuneRates[16] = {8363, 8413, 8463, 8529, 8581, 8651, 8723, 8757,
                                              7895, 7941, 7985, 8046, 8107, 8169, 8232, 8280};

// Playing starts at order 0 and skips 254 markers; a 255 (the end, which
// goes back to 0) met before any pattern would leave nothing to play.
std::u16string ToU16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

bool StartsPlayable(const std::uint8_t* orders, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (orders[i] == 254) continue;
    return orders[i] != 255;
  }
  return false;
}

bool ReadInstrument(ByteReader& in, std::size_t index, std::uint16_t parapointer, ZQS3MInstrument& instrument) {
  instrument = ZQS3MInstrument{};
  if (parapointer == 0) return true;  // no instrument
  std::size_t base = std::size_t{parapointer} * 16;
  if (!in.has(base, kInstrumentHeaderSize)) return false;
  instrument.volume = in.u8(base + kInsVolume);
  if (in.u8(base + kInsType) != 1) return true;  // empty or an FM instrument: silent
  std::uint32_t length = in.u32le(base + kInsLength) & 0xFFFF;
  if (length == 0) return true;
  // Packed sample data would play as loud noise: the instrument stays silent
  // and the module plays without it.
  if (in.u8(base + kInsPack) != 0) {
    const std::u16string trace = u"music: instrument " + ToU16(std::to_string(index + 1)) +
                                 u" holds packed samples; it stays silent";
    ce::OutputDebugString(trace.c_str());
    return true;
  }
  if (in.u8(base + kInsMemSegHigh) != 0) return false;
  std::uint32_t offset = std::uint32_t{in.u16le(base + kInsMemSeg)} * 16;
  if (!in.has(offset, length)) return false;
  std::uint8_t flags = in.u8(base + kInsFlags);
  std::uint32_t loopBegin = in.u32le(base + kInsLoopBegin) & 0xFFFF;
  instrument.sampleOffset = offset;
  instrument.length = length;
  instrument.format = (flags & 4) ? vuv::sound::kFormatSigned16 : vuv::sound::kFormatUnsigned8;
  instrument.start = in.at(offset);
  instrument.end = instrument.start + length;
  // A loop that begins at or past the end would send the mixer outside the sample.
  if ((flags & 1) && loopBegin < length) instrument.loopStart = instrument.start + loopBegin;
  instrument.setC4Speed(in.u16le(base + kInsC2Spd), 0);
  return !in.bad();
}

bool ReadPattern(ByteReader& in, std::uint16_t parapointer, ZQS3MPattern& pattern) {
  pattern = ZQS3MPattern{};
  if (parapointer == 0) return true;  // an empty pattern
  std::size_t base = std::size_t{parapointer} * 16;
  std::uint16_t length = in.u16le(base);  // counts its own two bytes
  if (in.bad() || length < 2 || !in.has(base, length)) return false;
  pattern.rows = in.at(base + 2);
  pattern.end = in.at(base + length);
  return true;
}

void ReadHeader(ByteReader& in, ZQS3MModule::Song& song) {
  for (std::size_t i = 0; i < 28 && in.u8(kSongName + i) != 0; ++i) {
    song.songName[i] = static_cast<char>(in.u8(kSongName + i));
  }
  song.orderCount = in.u16le(kOrderCount);
  song.instrumentCount = in.u16le(kInstrumentCount);
  song.patternCount = in.u16le(kPatternCount);
  song.trackerVersion = in.u16le(kTrackerVersion);
  song.flags = in.u16le(kFlags);
  song.globalVolume = std::min<std::uint8_t>(in.u8(kGlobalVolume), 64);
  std::uint8_t master = in.u8(kMasterVolume);
  song.masterVolume = master & 0x7F;
  song.stereo = master >> 7;
  // A speed of 0 would make every tick a row; Scream Tracker reads it as 6.
  song.initialSpeed = in.u8(kInitialSpeed) != 0 ? in.u8(kInitialSpeed) : 6;
  song.initialTempo = in.u8(kInitialTempo);
  song.defaultPansPresent = in.u8(kDefaultPans) == 0xFC ? 1 : 0;
  song.fastVolumeSlides = (song.trackerVersion == 0x1300 || (song.flags & 0x40)) ? 1 : 0;
}

void ReadChannels(ByteReader& in, std::size_t pansAt, ZQS3MModule::Song& song) {
  for (std::size_t c = 0; c < kZQS3MChannels; ++c) {
    std::uint8_t setting = in.u8(kChannelSettings + c);
    song.channels[c].enabled = setting < 16 ? 1 : 0;
    song.channels[c].pan = setting < 8 ? 0 : setting < 16 ? 15 : 0;
    if (song.defaultPansPresent) song.channels[c].pan = in.u8(pansAt + c) & 15;
  }
}

bool Parse(const std::uint8_t* image, std::size_t size, ZQS3MModule::Song& song) {
  ByteReader in(image, size);
  if (size < kOrders || std::memcmp(image + kSignature, "SCRM", 4) != 0 || in.u8(kFileType) != 0x10) return false;
  ReadHeader(in, song);
  if (song.orderCount == 0 || song.instrumentCount > kZQS3MMaxInstruments ||
      song.patternCount > kZQS3MMaxPatterns) {
    return false;
  }
  std::size_t instrumentPointers = kOrders + song.orderCount;
  std::size_t patternPointers = instrumentPointers + 2 * std::size_t{song.instrumentCount};
  std::size_t pansAt = patternPointers + 2 * std::size_t{song.patternCount};
  if (!in.has(0, pansAt + (song.defaultPansPresent ? kZQS3MChannels : 0))) return false;
  song.orders = in.at(kOrders);
  if (!StartsPlayable(song.orders, song.orderCount)) return false;
  for (std::size_t i = 0; i < song.instrumentCount; ++i) {
    if (!ReadInstrument(in, i, in.u16le(instrumentPointers + 2 * i), song.instruments[i])) return false;
  }
  for (std::size_t p = 0; p < song.patternCount; ++p) {
    if (!ReadPattern(in, in.u16le(patternPointers + 2 * p), song.patterns[p])) return false;
  }
  ReadChannels(in, pansAt, song);
  return !in.bad();
}

}  // namespace

void ZQS3MInstrument::setC4Speed(std::uint16_t speed, int finetune) {
  c4Speed = speed;
  if (length != 0 && speed != 0) rateFactor = (kFinetuneRates[15 - (finetune & 15)] * 4096u + speed / 2u) / speed;
}

ZQStatus ZQS3MModule::load(const char16_t* path) {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t size = 0;
  if (!ZQReadWholeFile(path, kMaxFileSize, bytes, size)) return -1;
  return loadImage(std::move(bytes), size);
}

void ZQS3MModule::unload() {
  ZQMusicModule::unload();
  song_ = Song{};
}

ZQStatus ZQS3MModule::loadImage(std::unique_ptr<std::uint8_t[]> bytes, std::size_t size) {
  if (!bytes || size > kMaxFileSize) return -1;
  // Pointers into the block stay valid when it moves into the module.
  Song parsed;
  if (!Parse(bytes.get(), size, parsed)) return -1;
  image = std::move(bytes);
  imageSize = size;
  song_ = parsed;
  loaded = true;
  return 0;
}

ZQStatus ZQS3MModule::loadBytes(const std::uint8_t* bytes, std::size_t size) {
  if (size > kMaxFileSize) return -1;
  std::unique_ptr<std::uint8_t[]> copy(new (std::nothrow) std::uint8_t[size ? size : 1]);
  if (!copy) return -1;
  if (size) std::memcpy(copy.get(), bytes, size);
  return loadImage(std::move(copy), size);
}

int ZQS3MModule::usedChannels() const {
  for (int c = kZQS3MChannels - 1; c >= 0; --c) {
    if (song_.channels[static_cast<std::size_t>(c)].enabled) return c + 1;
  }
  return 0;
}

std::unique_ptr<ZQMusicPlayer> ZQS3MModule::createPlayer() {
  return std::unique_ptr<ZQMusicPlayer>(new (std::nothrow) ZQS3MPlayer());
}
