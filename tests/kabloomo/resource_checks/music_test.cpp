// Kabloomo's music checked in libxmp, a public module player: it loads, has
// the orders the game starts it at, sounds from each, and the game-over and
// title sections run on into the play music, which loops on itself.
#include <gtest/gtest.h>
#include <xmp.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

class Player {
 public:
  Player() : context_(xmp_create_context()) {
    std::ifstream in(KABLOOMO_MUSIC, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), {});
    loaded_ = !bytes_.empty() &&
              xmp_load_module_from_memory(context_, bytes_.data(), static_cast<long>(bytes_.size())) == 0;
    if (loaded_) playing_ = xmp_start_player(context_, 22050, XMP_FORMAT_MONO) == 0;
  }
  ~Player() {
    if (playing_) xmp_end_player(context_);
    if (loaded_) xmp_release_module(context_);
    xmp_free_context(context_);
  }
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  bool ready() const { return loaded_ && playing_; }
  int orders() {
    xmp_module_info info;
    xmp_get_module_info(context_, &info);
    return info.mod->len;
  }
  void SetPosition(int order) { xmp_set_position(context_, order); }
  // One frame: its order, and whether any sample in it is not silent.
  std::pair<int, bool> Frame() {
    xmp_play_frame(context_);
    xmp_frame_info info;
    xmp_get_frame_info(context_, &info);
    const auto* samples = static_cast<const std::int16_t*>(info.buffer);
    bool sound = false;
    for (int i = 0; i < info.buffer_size / 2 && !sound; ++i) sound = std::abs(samples[i]) > 64;
    return {info.pos, sound};
  }

 private:
  std::vector<unsigned char> bytes_;
  xmp_context context_;
  bool loaded_ = false;
  bool playing_ = false;
};

TEST(KabloomoMusic, StartsAtEachEntryAndRunsOnIntoPlay) {
  Player player;
  ASSERT_TRUE(player.ready()) << KABLOOMO_MUSIC;
  EXPECT_GE(player.orders(), 23);
  // From each entry: sound within the first second, then the first order
  // outside the entry's section.
  struct Entry {
    int order, sectionEnd, next;
  };
  for (const Entry& entry : {Entry{1, 14, 1}, Entry{14, 22, 1}, Entry{22, player.orders(), 1}}) {
    SCOPED_TRACE("order " + std::to_string(entry.order));
    player.SetPosition(entry.order);
    bool sound = false;
    int frame = 0, order = entry.order, left = -1;
    // Play orders ascend within a section; leaving it, or coming back to the
    // start of the play section, ends the walk.
    for (int last = entry.order; frame < 20000 && left < 0; ++frame) {
      auto [pos, loud] = player.Frame();
      if (frame < 50) sound = sound || loud;
      if (pos < entry.order || pos >= entry.sectionEnd || (entry.order == 1 && pos < last)) left = pos;
      last = pos;
      order = pos;
    }
    EXPECT_TRUE(sound);
    EXPECT_EQ(left, entry.next) << "stopped at order " << order << " after " << frame << " frames";
  }
}

}  // namespace
