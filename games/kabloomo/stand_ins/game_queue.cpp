// Stand-in for the game screen's drawing queue: records what is queued and,
// when a pipe is given, queues it there at alpha 255 as the screen will.
#include "calls.h"
#include "stand_in_log.h"
#include "vuv/graphics/blob.h"
#include "vuv/graphics/pipe.h"

namespace kabloomo {

void QueueBlob(std::uint16_t blobId, std::int16_t x, std::int16_t y, bool clip) {
  stand_in::Record("QueueBlob", {blobId, x, y, clip ? 1 : 0});
  if (ZQGraphicsPipe* pipe = stand_in::Control().gamePipe) pipe->addBlob(blobId, x, y, clip ? 0 : ZQBLOB_NOCLIP, 255);
}

void FlushGamePipe() {
  stand_in::Record("FlushGamePipe", {});
  if (ZQGraphicsPipe* pipe = stand_in::Control().gamePipe) pipe->flush();
}

}  // namespace kabloomo
