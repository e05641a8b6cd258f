// Independent checks against libxmp, a public module player: every module our
// writer makes loads there with the same contents our loader reports, and
// the two players walk the same orders, rows and ticks.
#include <gtest/gtest.h>
#include <xmp.h>

#include <cmath>
#include <sstream>

#include "check_modules.h"
#include "fixtures.h"
#include "vuv/tracker/s3m_player.h"

namespace {

class Xmp {
 public:
  explicit Xmp(const std::vector<std::uint8_t>& bytes) : context_(xmp_create_context()) {
    loaded_ = xmp_load_module_from_memory(context_, bytes.data(), static_cast<long>(bytes.size())) == 0;
  }
  ~Xmp() {
    if (playing_) xmp_end_player(context_);
    if (loaded_) xmp_release_module(context_);
    xmp_free_context(context_);
  }
  Xmp(const Xmp&) = delete;
  Xmp& operator=(const Xmp&) = delete;

  bool loaded() const { return loaded_; }
  const xmp_module& module() {
    xmp_module_info info;
    xmp_get_module_info(context_, &info);
    return *info.mod;
  }
  void Start() {
    playing_ = xmp_start_player(context_, 22050, XMP_FORMAT_MONO) == 0;
    xmp_set_player(context_, XMP_PLAYER_INTERP, XMP_INTERP_NEAREST);
  }
  void SetPosition(int order) { xmp_set_position(context_, order); }
  xmp_frame_info Frame() {
    xmp_play_frame(context_);
    xmp_frame_info info;
    xmp_get_frame_info(context_, &info);
    return info;
  }

 private:
  xmp_context context_;
  bool loaded_ = false;
  bool playing_ = false;
};

// The rate libxmp keeps for a sample: C-4 at 8363 Hz moved by its transpose
// and finetune (1/128 semitone).
double XmpRate(const xmp_subinstrument& sub) { return 8363.0 * std::pow(2.0, (sub.xpo + sub.fin / 128.0) / 12.0); }

TEST(LibxmpCheck, ModulesLoadWithTheSameContents) {
  for (const check::Module& m : check::AllModules()) {
    SCOPED_TRACE(m.name);
    Xmp xmp(m.bytes);
    ASSERT_TRUE(xmp.loaded());
    ZQS3MModule ours;
    ASSERT_EQ(ours.loadBytes(m.bytes.data(), m.bytes.size()), 0);
    const ZQS3MModule::Song& song = ours.song();
    const xmp_module& theirs = xmp.module();

    EXPECT_STREQ(theirs.name, song.songName);
    EXPECT_EQ(theirs.chn, ours.usedChannels());
    std::vector<int> orders(song.orders, song.orders + song.orderCount), theirOrders(theirs.xxo, theirs.xxo + theirs.len);
    EXPECT_EQ(theirOrders, orders);
    int highest = -1;
    for (int order : orders) {
      if (order < 254) highest = std::max(highest, order);
    }
    EXPECT_EQ(theirs.pat, highest + 1);

    ASSERT_EQ(theirs.ins, song.instrumentCount);
    for (int i = 0; i < song.instrumentCount; ++i) {
      SCOPED_TRACE(i);
      const ZQS3MInstrument& in = song.instruments[static_cast<std::size_t>(i)];
      ASSERT_EQ(theirs.xxi[i].nsm, 1);
      const xmp_subinstrument& sub = theirs.xxi[i].sub[0];
      const xmp_sample& sample = theirs.xxs[sub.sid];
      EXPECT_EQ(sample.len, static_cast<int>(in.length));
      EXPECT_EQ((sample.flg & XMP_SAMPLE_LOOP) != 0, in.loopStart != nullptr);
      if (in.loopStart) {
        EXPECT_EQ(sample.lps, in.loopStart - in.start);
        EXPECT_EQ(sample.lpe, static_cast<int>(in.length));  // a loop runs to the sample's end
      }
      EXPECT_EQ(sub.vol, in.volume);
      // Within one finetune step (1/128 semitone, 0.045 %) and a hertz of rounding.
      EXPECT_NEAR(XmpRate(sub), in.c4Speed, in.c4Speed * 0.00046 + 1.0);
    }
  }
}

struct Step {
  int order, pattern, row, tick, speed, tempo;
  bool operator==(const Step&) const = default;
};

std::string Show(const Step& s) {
  std::ostringstream out;
  out << "order " << s.order << " pattern " << s.pattern << " row " << s.row << " tick " << s.tick << " speed "
      << s.speed << " tempo " << s.tempo;
  return out.str();
}

// Steps both players `ticks` ticks from `start` (or from the beginning) and
// reports the first tick where they part.
void ExpectSameWalk(const check::Module& m, int ticks, int start = -1) {
  tracker_test::Rig rig(m.bytes);
  Xmp xmp(m.bytes);
  ASSERT_TRUE(xmp.loaded());
  xmp.Start();
  if (start >= 0) {
    rig.player.setOrderPosition(start);
    xmp.SetPosition(start);
  }
  for (int t = 0; t < ticks; ++t) {
    rig.Tick();
    ZQS3MPlayer::Position at = rig.player.position();
    xmp_frame_info frame = xmp.Frame();
    Step ours{at.order, at.pattern, at.row, at.tick, at.speed, at.tempo};
    Step theirs{frame.pos, frame.pattern, frame.row, frame.frame, frame.speed, frame.bpm};
    if (!(ours == theirs)) {
      ADD_FAILURE() << "tick " << t << ": ours " << Show(ours) << ", libxmp " << Show(theirs);
      return;
    }
  }
}

TEST(LibxmpCheck, PlayersWalkTheSameTicks) {
  for (const check::Module& m : check::AllModules()) {
    SCOPED_TRACE(m.name);
    ExpectSameWalk(m, m.ticks);
  }
}

// Moving to an order keeps the speed and tempo that were playing, where
// libxmp takes those the song has reached there; every entry sets both on its
// first row, as the games' sections do.
TEST(LibxmpCheck, PlayersWalkTheSameTicksFromTheGamesEntries) {
  for (const check::Module& m : check::AllModules()) {
    for (int entry : m.entries) {
      SCOPED_TRACE(m.name + " from order " + std::to_string(entry));
      ExpectSameWalk(m, 64 * 12 * 4, entry);
    }
  }
}

}  // namespace
