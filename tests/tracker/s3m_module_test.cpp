/*
 * Checks the S3M loader by packing songs with the test writer, patching or cutting the packed
 * bytes, and reading what the loader makes of them. The helpers at the top find the tables in a
 * packed file: the orders start at 0x60, then come the instrument pointers, the pattern pointers
 * and the default pans, so each position depends on the counts in the header. A load returns 0 or
 * -1. A refused load must leave the module as it was, and an accepted one replaces the previous
 * song, which lets some tests load one object several times.
 */
#include "vuv/tracker/s3m_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ce/testing.h"
#include "ce/testing_storage.h"
#include "fixtures.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Words in the file are little-endian. The shift binds tighter than the or, so the bytes 0x20 0x13
// read as 0x1320. Nothing checks the index: both at and at + 1 must lie inside b.
std::uint16_t U16(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); }
void Put16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
// Pointers in the file count paragraphs of 16 bytes, hence the final multiplication. With 4 orders
// the entry of instrument 1 is at 0x60 + 4 + 2 = 0x66, and a value of 0x0010 there means a header
// at byte 0x100.
std::size_t InstrumentHeader(const Bytes& b, int i) { return std::size_t{U16(b, 0x60 + U16(b, 0x20) + 2 * i)} * 16; }
// Gives the place of the table entry, not of the pattern, so that a test can overwrite the pointer
// itself. With 4 orders and 2 instruments, pattern 1 has its entry at 0x60 + 4 + 4 + 2 = 0x6A.
std::size_t PatternPointer(const Bytes& b, int p) { return 0x60 + U16(b, 0x20) + 2 * U16(b, 0x22) + 2 * p; }
std::size_t DefaultPans(const Bytes& b) { return 0x60 + U16(b, 0x20) + 2 * U16(b, 0x22) + 2 * U16(b, 0x24); }

s3m::Song TwoInstrumentSong() {
  s3m::Song song = tracker_test::SmallSong(6, 2);
  song.title = "Round trip";
  song.pans = {3, 12, 7, 0, 15, 9};
  song.globalVolume = 48;
  song.speed = 5;
  song.tempo = 140;
  song.masterVolume = 0x30;
  song.orders = {0, 254, 1};
  song.instruments[0].loopBegin = 100;
  s3m::Instrument click;
  click.name = "click";
  click.data.assign(100, 200);
  click.volume = 64;
  click.c2spd = 16000;
  song.instruments.push_back(click);
  return song;
}

TEST(ZQS3MModule, ReadsWhatTheWriterWrote) {
  Bytes bytes = tracker_test::Pack(TwoInstrumentSong());
  ZQS3MModule module;
  ASSERT_EQ(module.loadBytes(bytes.data(), bytes.size()), 0);
  const ZQS3MModule::Song& song = module.song();
  EXPECT_STREQ(song.songName, "Round trip");
  EXPECT_EQ(song.orderCount, 4);  // padded to an even count with the end marker
  EXPECT_EQ(song.instrumentCount, 2);
  EXPECT_EQ(song.patternCount, 2);
  EXPECT_EQ(song.trackerVersion, 0x1320);
  EXPECT_EQ(song.globalVolume, 48);
  EXPECT_EQ(song.masterVolume, 0x30);
  EXPECT_EQ(song.stereo, 1);
  EXPECT_EQ(song.initialSpeed, 5);
  EXPECT_EQ(song.initialTempo, 140);
  EXPECT_EQ(song.defaultPansPresent, 1);
  EXPECT_EQ(song.fastVolumeSlides, 0);
  EXPECT_EQ(Bytes(song.orders, song.orders + 4), (Bytes{0, 254, 1, 255}));
  EXPECT_EQ(module.usedChannels(), 6);
  const std::uint8_t expectedPans[] = {3, 12, 7, 0, 15, 9};
  for (int c = 0; c < 32; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(song.channels[c].enabled, c < 6 ? 1 : 0);
    if (c < 6) {
      EXPECT_EQ(song.channels[c].pan, expectedPans[c]);
    }
  }

  const ZQS3MInstrument& ramp = song.instruments[0];
  EXPECT_EQ(ramp.length, 256u);
  EXPECT_EQ(ramp.volume, 40);
  EXPECT_EQ(ramp.format, 0);
  EXPECT_EQ(ramp.c4Speed, 8363);
  EXPECT_EQ(ramp.rateFactor, 4055u);  // (8280 * 4096 + 4181) / 8363
  ASSERT_NE(ramp.start, nullptr);
  // The sample is not copied: start, loopStart and end point into the module's file image, so they
  // are good only while that image lives.
  EXPECT_EQ(ramp.start, module.fileImage() + ramp.sampleOffset);
  EXPECT_EQ(ramp.start[255], 255);
  EXPECT_EQ(ramp.loopStart, ramp.start + 100);
  EXPECT_EQ(ramp.end, ramp.start + 256);
  const ZQS3MInstrument& click = song.instruments[1];
  EXPECT_EQ(click.length, 100u);
  EXPECT_EQ(click.loopStart, nullptr);
  EXPECT_EQ(click.c4Speed, 16000);
  EXPECT_EQ(click.start[0], 200);

  ASSERT_NE(song.patterns[0].rows, nullptr);
  EXPECT_EQ(song.patterns[0].end - song.patterns[0].rows, 64);  // 64 empty rows, one end byte each
}

TEST(ZQS3MModule, ChannelSettingsAndPans) {
  struct Case {
    std::uint8_t setting;
    bool enabled;
    std::uint8_t pan;
  };
  // Settings below 8 pan to 0, 8 to 15 pan to 15, and from 16 up the channel is off with pan 0.
  // The values sit on both sides of each border.
  const Case cases[] = {{0, true, 0}, {7, true, 0}, {8, true, 15}, {15, true, 15}, {16, false, 0}, {255, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.setting});
    Bytes bytes = tracker_test::Pack(tracker_test::SmallSong(1));
    bytes[0x35] = 0;  // pans from the settings alone
    bytes[0x40] = c.setting;
    ZQS3MModule module;
    ASSERT_EQ(module.loadBytes(bytes.data(), bytes.size()), 0);
    EXPECT_EQ(module.song().channels[0].enabled, c.enabled);
    EXPECT_EQ(module.song().channels[0].pan, c.pan);
  }

  Bytes bytes = tracker_test::Pack(tracker_test::SmallSong(2));
  std::memset(&bytes[0x40], 255, 32);
  // Channel 5 alone is on, yet usedChannels() is 6: it counts up to the highest enabled channel,
  // gaps included. Setting 9 by itself would pan to 15; the table's low nibble, 0xB = 11, wins.
  bytes[0x40 + 5] = 9;
  bytes[DefaultPans(bytes) + 5] = 0x2B;  // only the low nibble counts
  ZQS3MModule module;
  ASSERT_EQ(module.loadBytes(bytes.data(), bytes.size()), 0);
  EXPECT_EQ(module.usedChannels(), 6);
  EXPECT_EQ(module.song().channels[5].pan, 11);

  std::memset(&bytes[0x40], 255, 32);
  ASSERT_EQ(module.loadBytes(bytes.data(), bytes.size()), 0);
  EXPECT_EQ(module.usedChannels(), 0);
}

TEST(ZQS3MModule, FastVolumeSlides) {
  struct Case {
    std::uint16_t trackerVersion;
    std::uint16_t flags;
    std::uint8_t fast;
  };
  // Either version 0x1300 or flag 0x40 is enough to turn the mode on. Version 0x1301 and flag 0x20
  // are near misses that must leave it off.
  for (const Case& c : {Case{0x1300, 0, 1}, Case{0x1320, 0x40, 1}, Case{0x1320, 0, 0}, Case{0x1301, 0x20, 0}}) {
    SCOPED_TRACE(c.trackerVersion);
    Bytes bytes = tracker_test::Pack(tracker_test::SmallSong());
    Put16(bytes, 0x28, c.trackerVersion);
    Put16(bytes, 0x26, c.flags);
    ZQS3MModule module;
    ASSERT_EQ(module.loadBytes(bytes.data(), bytes.size()), 0);
    EXPECT_EQ(module.song().fastVolumeSlides, c.fast);
  }
}

TEST(ZQS3MInstrument, RateFactorFromC4Speed) {
  struct Case {
    std::uint32_t length;
    std::uint16_t speed;
    int finetune;
    std::uint32_t rateFactor;
  };
  const Case cases[] = {
      {100, 8363, 0, 4055},   // the loader's finetune 0 takes the table's last entry, 8280
      {100, 8363, 15, 4096},  // entry 0, 8363: exactly 4096
      {100, 0, 0, 0},         // no speed: silent
      {0, 8363, 0, 0},        // no sample: silent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    ZQS3MInstrument instrument;
    // The length has to be set before setC4Speed(), which depends on it: with length 0 the factor
    // is 0 even at speed 8363.
    instrument.length = c.length;
    instrument.setC4Speed(c.speed, c.finetune);
    EXPECT_EQ(instrument.c4Speed, c.speed);
    EXPECT_EQ(instrument.rateFactor, c.rateFactor);
  }
}

// Each row spoils one thing in a good module; the module must be refused and
// a module loaded before must stay as it was.
TEST(ZQS3MModule, RefusesWhatItCannotPlaySafely) {
  struct Case {
    const char* what;
    std::function<void(Bytes&)> spoil;
  };
  // Some values miss narrowly. An instrument pointer of size / 16 leaves fewer than 16 bytes
  // before the end, too few for a header. Setting byte 0x0D, the high part of the sample pointer,
  // to 1 adds 0x10000 paragraphs, which is 1 MiB. A first order of 255 ends the song at once,
  // although order 2 still names pattern 1.
  const Case cases[] = {
      {"shorter than the header", [](Bytes& b) { b.resize(0x5F); }},
      {"no SCRM", [](Bytes& b) { b[0x2C] = 'X'; }},
      {"not a module", [](Bytes& b) { b[0x1D] = 0x11; }},
      {"no orders", [](Bytes& b) { Put16(b, 0x20, 0); }},
      {"101 instruments", [](Bytes& b) { Put16(b, 0x22, 101); }},
      {"257 patterns", [](Bytes& b) { Put16(b, 0x24, 257); }},
      {"tables past the end", [](Bytes& b) { Put16(b, 0x20, 0xFFFF); }},
      {"only markers", [](Bytes& b) { std::memset(&b[0x60], 254, U16(b, 0x20)); }},
      {"the end before a pattern", [](Bytes& b) { b[0x60] = 255; }},
      {"instrument past the end", [](Bytes& b) { Put16(b, 0x60 + U16(b, 0x20), static_cast<std::uint16_t>(b.size() / 16)); }},
      {"sample past the end", [](Bytes& b) { Put16(b, InstrumentHeader(b, 0) + 0x10, 0xFFFF); }},
      {"sample beyond the first MiB", [](Bytes& b) { b[InstrumentHeader(b, 0) + 0x0D] = 1; }},
      {"pattern past the end", [](Bytes& b) { Put16(b, PatternPointer(b, 0), static_cast<std::uint16_t>(b.size() / 16 + 1)); }},
      {"pattern length past the end", [](Bytes& b) { Put16(b, std::size_t{U16(b, PatternPointer(b, 0))} * 16, 0xFFFF); }},
      {"pattern length 1", [](Bytes& b) { Put16(b, std::size_t{U16(b, PatternPointer(b, 0))} * 16, 1); }},
      {"cut in the last sample", [](Bytes& b) { b.resize(b.size() - 10); }},
  };
  Bytes good = tracker_test::Pack(TwoInstrumentSong());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bad = good;
    c.spoil(bad);
    ZQS3MModule fresh;
    EXPECT_EQ(fresh.loadBytes(bad.data(), bad.size()), -1);
    EXPECT_FALSE(fresh.isLoaded());

    ZQS3MModule loaded;
    ASSERT_EQ(loaded.loadBytes(good.data(), good.size()), 0);
    // The address is compared as well as the title: instruments point into this image, so a
    // refused load that swapped the buffer would leave earlier pointers dangling.
    const std::uint8_t* image = loaded.fileImage();
    EXPECT_EQ(loaded.loadBytes(bad.data(), bad.size()), -1);
    EXPECT_TRUE(loaded.isLoaded());
    EXPECT_EQ(loaded.fileImage(), image);
    EXPECT_STREQ(loaded.song().songName, "Round trip");
  }
}

// Oddities that load, made safe.
TEST(ZQS3MModule, MakesOdditiesSafe) {
  Bytes good = tracker_test::Pack(TwoInstrumentSong());
  ZQS3MModule module;

  Bytes name = good;
  std::memset(&name[0], 'N', 28);  // no zero byte: the name stops at 28 characters
  ASSERT_EQ(module.loadBytes(name.data(), name.size()), 0);
  EXPECT_EQ(std::string(module.song().songName), std::string(28, 'N'));

  Bytes loop = good;
  // The ramp has bytes 0 to 255, so a loop beginning at 256 would hold no sample at all.
  Put16(loop, InstrumentHeader(loop, 0) + 0x14, 256);  // a loop from the sample's end: no loop
  ASSERT_EQ(module.loadBytes(loop.data(), loop.size()), 0);
  EXPECT_EQ(module.song().instruments[0].loopStart, nullptr);

  Bytes wide = good;
  wide[InstrumentHeader(wide, 1) + 0x1F] |= 4;
  ASSERT_EQ(module.loadBytes(wide.data(), wide.size()), 0);
  EXPECT_EQ(module.song().instruments[1].format, 3);

  Bytes adlib = good;
  adlib[InstrumentHeader(adlib, 1)] = 2;  // an FM instrument has no sample
  ASSERT_EQ(module.loadBytes(adlib.data(), adlib.size()), 0);
  EXPECT_EQ(module.song().instruments[1].length, 0u);

  // Packed sample data would play as noise: that instrument is silent, with
  // a trace, wherever its data claim to lie, and the rest loads.
  ce::testing::StartDevice();
  Bytes packed = good;
  packed[InstrumentHeader(packed, 1) + 0x1E] = 1;
  // The pointer now aims far past the file. Plain samples past the end make the load fail, so the
  // packing byte at 0x1E has to count before the bounds do.
  Put16(packed, InstrumentHeader(packed, 1) + 0x0E, 0xFFFF);
  ASSERT_EQ(module.loadBytes(packed.data(), packed.size()), 0);
  EXPECT_EQ(module.song().instruments[1].length, 0u);
  EXPECT_EQ(module.song().instruments[1].start, nullptr);
  EXPECT_GT(module.song().instruments[0].length, 0u);
  const std::vector<std::string> lines = ce::testing::DebugLines();
  // The message counts instruments from 1, so index 1 is reported as 2.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "music: instrument 2 holds packed samples; it stays silent"),
            lines.end());

  Bytes empty = good;
  Put16(empty, PatternPointer(empty, 1), 0);  // parapointer 0: an empty pattern
  // One word covers two fields here: the speed byte at 0x31 and the tempo byte at 0x32.
  Put16(empty, 0x31, 0);                      // speed 0 reads as 6 (and tempo 0 stays for the player to raise)
  ASSERT_EQ(module.loadBytes(empty.data(), empty.size()), 0);
  EXPECT_EQ(module.song().patterns[1].rows, nullptr);
  EXPECT_EQ(module.song().initialSpeed, 6);
  EXPECT_EQ(module.song().initialTempo, 0);

  Bytes loud = good;
  loud[0x30] = 200;
  ASSERT_EQ(module.loadBytes(loud.data(), loud.size()), 0);
  EXPECT_EQ(module.song().globalVolume, 64);
}

TEST(ZQS3MModule, LoadsAFileFromTheDevice) {
  ce::testing::StartDevice();
  Bytes good = tracker_test::Pack(TwoInstrumentSong());
  const std::u16string path = u"\\Program Files\\test\\music.s3m";
  {
    std::filesystem::path host = ce::testing::HostPath(path);
    std::filesystem::create_directories(host.parent_path());
    // The end of this block closes the stream. Without that, bytes could still sit in the stream's
    // buffer when load() reads the file.
    std::ofstream out(host, std::ios::binary);
    out.write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
  }
  ZQS3MModule module;
  EXPECT_EQ(module.load(u"\\Program Files\\test\\missing.s3m"), -1);
  EXPECT_FALSE(module.isLoaded());
  ASSERT_EQ(module.load(path.c_str()), 0);
  EXPECT_STREQ(module.song().songName, "Round trip");
  EXPECT_EQ(module.fileImageSize(), good.size());

  ce::testing::FailFileOp(ce::testing::FileOp::Read);
  ZQS3MModule unread;
  // This path loaded a moment ago, so the -1 comes from the failing read and not from a missing
  // file.
  EXPECT_EQ(unread.load(path.c_str()), -1);
  EXPECT_FALSE(unread.isLoaded());
  ce::testing::ClearFileFaults();

  module.unload();
  EXPECT_FALSE(module.isLoaded());
  EXPECT_EQ(module.fileImage(), nullptr);
  EXPECT_EQ(module.usedChannels(), 0);
}

}  // namespace
