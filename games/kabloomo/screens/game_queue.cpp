// The game's drawing queue and its blob sets, and the planes each state
// needs: loaded on entering a state that needs them, deleted on entering one
// that frees them.
#include <memory>
#include <new>

#include "calls.h"
#include "screens.h"
#include "vuv/graphics/blob.h"
#include "vuv/graphics/pipe.h"
#include "vuv/graphics/planes.h"

namespace kabloomo {
namespace {

std::unique_ptr<ZQGraphicsPipe>& Queue() {
  static std::unique_ptr<ZQGraphicsPipe> queue;
  return queue;
}

// Sets 7-11 hold words and come by language; 14 and 15 the forms' pieces.
constexpr std::int16_t kBlobSets[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 15, 11};
constexpr std::int16_t kBlobSetSlots = 16;

struct PlaneNeed {
  std::int16_t plane;
  std::uint32_t needed;
  std::uint32_t freed;
};
// The play planes (foot, side walls, ceiling and bottom) live in the play
// states; the forest in all.
constexpr PlaneNeed kPlaneNeeds[] = {
    {3, 1136, 911},
    {7, 1136, 911},
    {8, 1136, 911},
    {kPlaneForest, 65535, 0},
};

}  // namespace

ZQGraphicsPipe* GameQueue() { return Queue().get(); }

void QueueBlob(std::uint16_t blobId, std::int16_t x, std::int16_t y, bool clip) {
  if (ZQGraphicsPipe* q = GameQueue()) q->addBlob(blobId, x, y, clip ? 0 : ZQBLOB_NOCLIP, 255);
}

void QueueFill(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::uint16_t colour,
               std::uint16_t alpha) {
  if (ZQGraphicsPipe* q = GameQueue()) q->addFill(colour, x, y, w, h, 0, alpha);
}

void FlushGamePipe() {
  if (ZQGraphicsPipe* q = GameQueue()) q->flush();
}

ZQStatus LoadGameBlobSets() {
  // A language switch reloads the sets over a queue that may still exist.
  if (!Queue()) Queue().reset(new (std::nothrow) ZQGraphicsPipe(kGameQueueBytes));
  for (std::int16_t set : kBlobSets) {
    if (ZQStatus s = ZQLoadBlobSet(set, 0); s != 0) return s;
  }
  return 0;
}

void FreeGameBlobSets() {
  for (std::int16_t set = 0; set < kBlobSetSlots; ++set) {
    if (ZQFindBlobSet(set)) ZQUnloadBlobSet(set);
  }
  Queue().reset();
}

ZQStatus LoadGraphics(std::uint32_t state) {
  for (const PlaneNeed& p : kPlaneNeeds) {
    if ((p.freed & state) && !(p.needed & state) && ZQGetPlane(p.plane, 0)) {
      if (ZQStatus s = ZQDeletePlane(p.plane); s != 0) return s;
    }
  }
  for (const PlaneNeed& p : kPlaneNeeds) {
    if ((p.needed & state) && !ZQGetPlane(p.plane, 0)) {
      if (ZQStatus s = ZQPlaneLoadHook(p.plane, 0); s != 0) return s;
      if (ZQStatus s = ZQLoadPlane(p.plane); s != 0) return s;
    }
  }
  return 0;
}

}  // namespace kabloomo
