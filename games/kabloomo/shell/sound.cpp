// The fourteen sound effects, by index, and the music restarts at an order.
#include "calls.h"
#include "shell.h"
#include "vuv/sound/audio.h"
#include "vuv/tracker/s3m_module.h"
#include "vuv/tracker/s3m_player.h"

namespace kabloomo {
namespace {

// Queues sound effects by table index and restarts the music at a given order. Effects take their
// sound id and priority from kEffects, and the music uses the one module that LoadMusic fills.
// Both stay silent while the audio type is ZQAUDIO_EFFECTS_OFF.
struct Effect {
  std::int16_t priority;
  std::uint16_t soundId;  // 4000 + the WAVE's index
};
// Callers pass the position, not the id. The two part at index 2, which plays 4003, because 4002
// is not in the table.
constexpr Effect kEffects[14] = {
    {5, 4000},  {10, 4001}, {10, 4003}, {25, 4004}, {15, 4005}, {15, 4006}, {20, 4007},
    {30, 4008}, {15, 4009}, {15, 4010}, {15, 4011}, {15, 4012}, {15, 4013}, {15, 4014},
};

struct Music {
  ZQS3MModule module;
  bool loaded = false;
};
Music& TheMusic() {
  static Music music;
  return music;
}

}  // namespace

void LoadMusic() { TheMusic().loaded = ZQLoadMusicModule(&TheMusic().module, u"kabloomo-music.s3m") == 0; }

ZQStatus QueueSoundEffect(std::uint32_t soundId, std::int16_t priority) {
  ZQPlaySound(ZQSoundRequest{soundId, priority}, 0);
  return 0;
}

void AppPlaySound(int index) {
  if (index < 0 || index >= 14 || ZQGetAudioType() == ZQAUDIO_EFFECTS_OFF) return;
  QueueSoundEffect(kEffects[index].soundId, kEffects[index].priority);
}

void RestartMusicAt(std::int16_t order) {
  // Stored before the tests below, so the order is remembered even when no music plays.
  Shell().settings.musicOrder = order;
  if (ZQGetAudioType() == ZQAUDIO_EFFECTS_OFF || !TheMusic().loaded) return;
  ZQStartMusic(&TheMusic().module);
  // Only an S3M player can be moved to an order; with another player or none, this step is
  // skipped.
  if (auto* s3m = dynamic_cast<ZQS3MPlayer*>(ZQGetMusicPlayer())) s3m->setOrderPosition(order);
}

}  // namespace kabloomo
