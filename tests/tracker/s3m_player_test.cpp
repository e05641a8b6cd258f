/*
 * Drives the S3M player tick by tick on a mixer and compares what position() reports with rows,
 * orders and tick lengths worked out by hand. Songs are packed first, and some bytes are patched
 * afterwards because the writer refuses such values; a Rig then plays the result. Tick() returns
 * how many samples the tick lasts: at 22050 samples a second and tempo 125 that is 441. The last
 * tests attach the player to a fake output device, at the end while another thread renders.
 */
#include "vuv/tracker/s3m_player.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "fixtures.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using tracker_test::Rig;

// The first `runs` runs of rows that orders played, from the next tick on:
// "order.pattern:first-last ...".
std::string Walk(Rig& rig, std::size_t runs) {
  std::vector<std::string> played;
  int order = -1, pattern = -1, first = 0, last = -1;
  // The cap on ticks ends the walk if the song stops moving, so a failure shows as a short string
  // and not as a hang.
  for (int i = 0; i < 100000 && played.size() < runs; ++i) {
    rig.Tick();
    ZQS3MPlayer::Position at = rig.player.position();
    if (at.tick != 0) continue;
    // A row that is not past the last one starts a new run even in the same order, so a jump from
    // row 3 to row 0 of order 0 gives two runs of 0.0:0-3. A run is stored when the next one
    // begins, so the one still playing at the end is left out. Rows skipped forward within an
    // order go unseen.
    if (at.order != order || at.pattern != pattern || at.row <= last) {
      if (order >= 0) played.push_back(std::to_string(order) + '.' + std::to_string(pattern) + ':' +
                                        std::to_string(first) + '-' + std::to_string(last));
      order = at.order;
      pattern = at.pattern;
      first = at.row;
    }
    last = at.row;
  }
  std::string out;
  for (const std::string& run : played) out += run + ' ';
  return out;
}

s3m::Cell Effect(std::uint8_t effect, std::uint8_t parameter) {
  s3m::Cell cell;
  cell.effect = effect;
  cell.parameter = parameter;
  return cell;
}

TEST(ZQS3MPlayer, SamplesPerTickFromTempo) {
  struct Case {
    std::uint8_t tempo;
    std::int32_t samplesPerTick;
  };
  // 2 * tempo / 5 is truncated: tempos 20 and 32 both give 22050 / 12.
  const Case cases[] = {{125, 441}, {105, 525}, {175, 315}, {255, 216}, {32, 1837}, {20, 1837}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.tempo});
    Bytes bytes = tracker_test::Pack(tracker_test::SmallSong());
    // Patched after packing, since the writer refuses a tempo below 32. The player raises 20 to
    // 32; taken as it is, 20 would give 2 * 20 / 5 = 8 and a tick of 2756 samples.
    bytes[0x32] = c.tempo;
    Rig rig(bytes);
    EXPECT_EQ(rig.player.position().tempo, std::max<int>(c.tempo, 32));
    EXPECT_EQ(rig.Tick(), c.samplesPerTick);
    // The second tick is as long as the first: for tempo 32 the exact length is 1837.5, and the
    // lost half is not carried over.
    EXPECT_EQ(rig.Tick(), c.samplesPerTick);
  }

  s3m::Song song = tracker_test::SmallSong();
  song.patterns[0].at(1, 0) = Effect(s3m::kSetTempo, 175);
  Rig rig(song);
  rig.RunToRow(1);
  EXPECT_EQ(rig.player.position().samplesPerTick, 315);
  EXPECT_EQ(rig.Tick(), 315);
}

TEST(ZQS3MPlayer, RowsLastTheSpeedInTicks) {
  s3m::Song song = tracker_test::SmallSong();
  song.patterns[0].at(2, 1) = Effect(s3m::kSetSpeed, 3);
  song.patterns[0].at(4, 1) = Effect(s3m::kSetSpeed, 1);
  Bytes bytes = tracker_test::Pack(song);
  bytes[tracker_test::ParameterOffset(bytes, 0, 4, 1)] = 0;  // A00 is ignored
  Rig rig(bytes);
  std::string rows;
  for (int i = 0; i < 21; ++i) {
    EXPECT_EQ(rig.Tick(), 441);
    rows += static_cast<char>('0' + rig.player.position().row);
  }
  // Rows 0 and 1 last 6 ticks each, the starting speed. The 3 set in row 2 already holds for that
  // row, and row 4 keeps it because speed 0 is ignored: 6 + 6 + 3 + 3 + 3 = 21 ticks.
  EXPECT_EQ(rows, "000000111111222333444");
}

TEST(ZQS3MPlayer, WalksTheOrderList) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> orders;
    int patterns;
    int start;         // the order playing starts at
    int pattern, row;  // where the effect goes
    s3m::Cell effect;
    int patchedParameter;  // -1 to keep the written one
    const char* walk;
  };
  const Case cases[] = {
      {"markers", {0, 254, 1, 255}, 2, 0, 0, 0, {}, -1, "0.0:0-63 2.1:0-63 0.0:0-63 "},
      {"song loops", {1, 0}, 2, 0, 0, 0, {}, -1, "0.1:0-63 1.0:0-63 0.1:0-63 "},
      {"jump", {0, 1, 2}, 3, 0, 0, 3, Effect(s3m::kJumpToOrder, 2), -1, "0.0:0-3 2.2:0-63 0.0:0-3 "},
      {"jump past the end", {0, 1, 2}, 3, 0, 0, 3, Effect(s3m::kJumpToOrder, 2), 9, "0.0:0-3 0.0:0-3 0.0:0-3 "},
      {"break", {0, 1, 2, 3, 4}, 5, 3, 3, 10, Effect(s3m::kPatternBreak, 0), -1, "3.3:0-10 4.4:0-63 0.0:0-63 "},
      // Taking the row would skip order 4 as well.
      {"break to row 64", {0, 1, 2, 3, 4}, 5, 3, 3, 10, Effect(s3m::kPatternBreak, 0), 0x40, "3.3:0-10 4.4:0-63 0.0:0-63 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s3m::Song song = tracker_test::SmallSong(4, c.patterns);
    song.orders = c.orders;
    song.patterns[static_cast<std::size_t>(c.pattern)].at(c.row, 2) = c.effect;
    Bytes bytes = tracker_test::Pack(song);
    if (c.patchedParameter >= 0) {
      // Goes in after packing because the writer refuses a jump past the orders and a break that
      // names a row.
      bytes[tracker_test::ParameterOffset(bytes, c.pattern, c.row, 2)] = static_cast<std::uint8_t>(c.patchedParameter);
    }
    Rig rig(bytes);
    rig.player.setOrderPosition(c.start);
    EXPECT_EQ(Walk(rig, 3), c.walk);
  }
}

// The games restart their music at chosen orders; a marker there moves on.
TEST(ZQS3MPlayer, SetOrderPositionSkipsAMarker) {
  s3m::Song song = tracker_test::SmallSong(4, 3);
  song.orders = {0, 1, 254, 2};
  song.patterns[0].at(2, 0) = Effect(s3m::kJumpToOrder, 0);
  Rig rig(song);
  rig.RunToRow(2);
  rig.Tick();  // tick 1 of row 2: the jump back to order 0 is pending
  // Drops the pending jump at once, but the marker is stepped over by the next tick: position()
  // still says order 2 here and order 3 after Tick(). That tick lasts its usual 441 samples, so
  // skipping a marker takes no time of its own.
  rig.player.setOrderPosition(2);
  ZQS3MPlayer::Position at = rig.player.position();
  EXPECT_EQ(at.order, 2);
  EXPECT_EQ(at.row, 0);
  EXPECT_EQ(at.tick, 0);
  EXPECT_EQ(rig.Tick(), 441);
  at = rig.player.position();
  EXPECT_EQ(at.order, 3);
  EXPECT_EQ(at.pattern, 2);
  EXPECT_EQ(at.row, 0);
  rig.RunToRow(3);
  EXPECT_EQ(rig.player.position().order, 3);  // the dropped jump was not taken

  rig.player.setOrderPosition(9);  // past the end: back to the first order
  rig.Tick();
  EXPECT_EQ(rig.player.position().order, 0);
  EXPECT_EQ(rig.player.position().pattern, 0);
}

TEST(ZQS3MPlayer, WithoutALoadedModuleItWaitsAndPlaysNothing) {
  ZQMixer mixer;
  ZQMixerInit(mixer);
  ZQMixerSetOutputRate(mixer, 22050);
  ZQS3MPlayer player;
  player.setFirstMusicVoice(4);
  EXPECT_EQ(player.attachMixer(mixer), 0);
  EXPECT_EQ(mixer.voiceCount, 4);
  // With nothing to play the answer is a fixed 8000 samples, whatever the output rate of 22050
  // would make of a tempo.
  EXPECT_EQ(player.onMixerTick(mixer, 0), 8000);

  ZQS3MModule unloaded;
  player.setModule(&unloaded);
  EXPECT_EQ(player.onMixerTick(mixer, 8000), 8000);
  EXPECT_EQ(player.position().row, 0);
  for (const ZQMixerVoice& voice : mixer.voices) EXPECT_EQ(voice.position, nullptr);
  ZQMixerFree(mixer);
}

// A module of 32 channels after the 4 effect voices asks for 36 voices; the
// mixer has 32, and channels 28 to 31 play nowhere.
TEST(ZQS3MPlayer, ChannelsPastTheMixerHaveNoVoice) {
  s3m::Song song = tracker_test::SmallSong(28);
  for (int c = 0; c < 28; ++c) {
    song.patterns[0].at(0, c).note = s3m::Note(4, 0);
    song.patterns[0].at(0, c).instrument = 1;
  }
  Bytes bytes = tracker_test::Pack(song);
  // The writer takes at most 28 channels, so the last four are switched on in the header. c & 7
  // gives 4 to 7, settings that count as enabled.
  for (int c = 28; c < 32; ++c) bytes[0x40 + c] = static_cast<std::uint8_t>(c & 7);
  Rig rig(bytes);
  EXPECT_EQ(rig.player.getUsedChannels(), 32);
  EXPECT_EQ(rig.mixer.voiceCount, 32);
  // Channel c plays on voice 4 + c, so channel 27 gets the last voice.
  EXPECT_EQ(rig.player.channelVoice(27), &rig.mixer.voices[31]);
  EXPECT_EQ(rig.player.channelVoice(28), nullptr);
  std::vector<std::int16_t> out(22050);
  ZQMixerRender(rig.mixer, out.data(), static_cast<int>(out.size()));
  EXPECT_NE(rig.mixer.voices[31].position, nullptr);
  rig.player.setChannelVolume(30, 64);  // no voice: nothing to change, nothing broken
}

// An output with no device behind it: open, close and run do nothing, so the tests render by
// calling the mixer themselves. The channel count of 4 set here is what the player later reports
// as its first music voice, and the argument decides whether mixing is offered.
class FakeOutput : public ZQMixerOutput {
 public:
  explicit FakeOutput(int mixes = 1) : mixes_(mixes) {
    setChannelCount(4);
    setOutputRate(22050);
  }
  ZQStatus open() override { return 0; }
  ZQStatus close() override { return 0; }
  ZQStatus run(int) override { return 0; }
  int getDeviceType() override { return 3; }
  int supportsMixing() override { return mixes_; }

 private:
  int mixes_;
};

TEST(ZQS3MPlayer, AttachesToAMixingOutput) {
  ZQS3MModule module;
  Bytes bytes = tracker_test::Pack(tracker_test::SmallSong(6));
  ASSERT_EQ(module.loadBytes(bytes.data(), bytes.size()), 0);

  FakeOutput silent(0);
  ZQS3MPlayer refused;
  EXPECT_EQ(refused.attachDevice(silent), -18);
  EXPECT_EQ(refused.getMixer(), nullptr);

  FakeOutput output;
  ZQS3MPlayer player;
  player.setModule(&module);
  EXPECT_EQ(player.attachDevice(output), 0);
  EXPECT_EQ(player.getFirstMusicVoice(), 4);
  EXPECT_EQ(player.getMixer(), &output.getMixer());
  EXPECT_EQ(output.getMixer().voiceCount, 10);
  EXPECT_NE(output.getMixer().tickCallback, nullptr);
  EXPECT_EQ(player.position().samplesPerTick, 441);
}

// The refill mixes under the device's lock on its own thread while the
// window's thread moves, mutes and rebinds the music.
TEST(ZQS3MPlayer, WindowCallsDuringTheRefill) {
  s3m::Song song = tracker_test::SmallSong(4, 2);
  for (int r = 0; r < 64; r += 2) {
    song.patterns[0].at(r, r % 4).note = s3m::Note(5, r % 12);
    song.patterns[0].at(r, r % 4).instrument = 1;
  }
  ZQS3MModule module;
  Bytes bytes = tracker_test::Pack(song);
  ASSERT_EQ(module.loadBytes(bytes.data(), bytes.size()), 0);
  FakeOutput output;
  ZQS3MPlayer player;
  player.setModule(&module);
  ASSERT_EQ(player.attachDevice(output), 0);

  std::atomic<bool> done{false};
  std::thread refill([&] {
    std::vector<std::int16_t> buffer(2000);
    while (!done) {
      output.lock();
      ZQMixerRender(output.getMixer(), buffer.data(), 2000);
      output.unlock();
    }
  });
  // Steps 0, 100 and 200 take the module away and 50, 150 and 250 bring it back, so the refill can
  // meet both states. What is tested is mainly that the loop ends without a crash or a deadlock.
  for (int i = 0; i < 300; ++i) {
    player.setOrderPosition(i % 2);
    player.setMasterVolume(i % 3 == 0 ? 0 : 256);
    if (i % 50 == 0) player.setModule(i % 100 == 0 ? nullptr : &module);
    if (i % 70 == 0) player.reset();
  }
  done = true;
  // The thread renders from output, whose mixer calls into the player and its module, so it must
  // be over before these locals go.
  refill.join();
  player.setModule(&module);
  EXPECT_EQ(player.getUsedChannels(), 4);
}

}  // namespace
