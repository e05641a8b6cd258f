// Stand-in for the game screen's drawing queue: records what would be queued.
#include "calls.h"
#include "stand_in_log.h"

namespace kabloomo {

void QueueBlob(std::uint16_t blobId, std::int16_t x, std::int16_t y, bool clip) {
  stand_in::Record("QueueBlob", {blobId, x, y, clip ? 1 : 0});
}

void FlushGamePipe() { stand_in::Record("FlushGamePipe", {}); }

}  // namespace kabloomo
