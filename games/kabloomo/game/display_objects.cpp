// Sprites, banners and particles: frames of the game's blob sets, sized by
// the layout table.
#include "calls.h"
#include "display.h"
#include "game_record.h"
#include "layout_table.h"
#include "objects.h"
#include "world.h"

namespace kabloomo {

namespace {

// {width entry, height entry} of the layout table, by frame from 1.
struct SizeEntries {
  int width, height;
};

// Row f - 1 belongs to frame f, so the order matters. The creature's frames 6-13 must share one
// size, because SpriteDraw changes the frame without setting the width and height again.
constexpr SizeEntries kSpriteSizes[kSpriteFrames] = {
    {231, 230}, {231, 230},                                                                          // alarm
    {225, 224}, {225, 224}, {225, 224},                                                              // reaction
    {219, 218}, {219, 218}, {219, 218}, {219, 218}, {219, 218}, {219, 218}, {219, 218}, {219, 218},  // creature
    {211, 210}, {211, 210}, {211, 210},                                                              // babies
    {203, 202},                                                                                      // sling pouch
};

constexpr SizeEntries kBannerSizes[kBannerFrames] = {
    {149, 134}, {148, 133}, {147, 132}, {146, 131}, {145, 131}, {144, 131}, {147, 131},
    {149, 131}, {143, 131}, {142, 131}, {141, 131}, {141, 131}, {141, 131}, {141, 131},
    {140, 133}, {139, 130}, {138, 129}, {137, 132}, {136, 132},
};

// Blob ids run on from firstBlob without gaps: sprite frame 17 is 41 + 17 - 1 = 57, just before
// the first banner at 58. A frame out of range gives blob -1, which the draw functions take as
// nothing to draw.
FrameInfo Frame(std::uint32_t frame, std::uint32_t count, int firstBlob, const SizeEntries* sizes) {
  if (frame == 0 || frame > count) return FrameInfo{-1, 0, 0};
  const SizeEntries& s = sizes[frame - 1];
  return FrameInfo{static_cast<std::int16_t>(firstBlob + static_cast<int>(frame) - 1), L(s.width), L(s.height)};
}

// Previous, current and target place are made equal, so nothing remains of the object's earlier
// use.
void SetPlace(FieldObject& o, std::int32_t x, std::int32_t y) {
  o.prevX = o.x = o.targetX = x;
  o.prevY = o.y = o.targetY = y;
}

// The creature's wings: 6-9 flying right and 10-13 flying left, each cycle
// of four advanced on odd frames.
std::uint32_t NextCreatureFrame(std::uint32_t frame) {
  if (frame >= 6 && frame <= 9) return frame == 9 ? 6 : frame + 1;
  if (frame >= 10 && frame <= 13) return frame == 13 ? 10 : frame + 1;
  // Frames outside both cycles stay as they are.
  return frame;
}

}  // namespace

FrameInfo SpriteFrameInfo(std::uint32_t frame) { return Frame(frame, kSpriteFrames, 41, kSpriteSizes); }
FrameInfo BannerFrameInfo(std::uint32_t frame) { return Frame(frame, kBannerFrames, 58, kBannerSizes); }

FrameInfo ParticleFrameInfo(std::uint32_t frame) {
  if (frame == 0 || frame > kParticleFrames) return FrameInfo{-1, 0, 0};
  // Frames count from 1, so the five particles are blobs 36 to 40, right below the sprites; all
  // share one size.
  return FrameInfo{static_cast<std::int16_t>(35 + frame), L(107), L(106)};
}

// For these frames BannerInit takes x as the middle of the picture, for the others as its left
// edge.
bool BannerFrameCentred(std::uint32_t frame) {
  return (frame >= 4 && frame <= 10) || frame == 15 || (frame >= 17 && frame <= 19);
}

void QueueClippedWhenOutside(std::int16_t blobId, std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h) {
  if (blobId < 0) return;  // frame 0: no picture
  // A box that ends exactly on the screen's edge still counts as inside: with a width of 240, x
  // 200 and w 40 need no clipping.
  const bool outside = x < 0 || y < 0 || x + w > L(407) || y + h > L(406);
  QueueBlob(static_cast<std::uint16_t>(blobId), x, y, outside);
}

void SpriteInit(FieldObject& o, std::uint32_t frame, std::uint32_t state, std::int32_t x, std::int32_t y,
                std::int32_t vx, std::int32_t vy) {
  o.kind = kKindSprite;
  SetSpriteFrame(o, frame);
  o.state = state;
  o.vx = vx;
  o.vy = vy;
  FrameInfo info = SpriteFrameInfo(frame);
  // The table's sizes are pixels while objects keep world units; SpriteDraw converts back with px.
  o.width = world(info.width);
  o.height = world(info.height);
  SetPlace(o, x, y);
  ObjectMarkDirty(o, true);
}

void SpriteDraw(FieldObject& o) {
  FrameInfo info = SpriteFrameInfo(SpriteFrame(o));
  QueueClippedWhenOutside(info.blobId, px(o.x), px(o.y), px(o.width), px(o.height));
  // The step follows the drawing and happens on odd game frames only, so a wing cycle of four
  // pictures lasts eight frames. It is tied to drawing: a creature that is not drawn does not
  // flap.
  if (IsFixed(o, kCreature) && (Game().frameCounter & 1) != 0) SetSpriteFrame(o, NextCreatureFrame(SpriteFrame(o)));
}

// Unlike SpriteInit this leaves the velocity and the target place untouched, so a reused object
// keeps its old ones.
void BannerInit(FieldObject& o, std::uint32_t frame, std::uint32_t state, std::int32_t x, std::int32_t y,
                std::uint16_t countdown) {
  o.kind = kKindBanner;
  o.state = state;
  SetBannerFrame(o, frame);
  SetBannerCountdown(o, countdown);
  SetBannerVisible(o, 1);
  FrameInfo info = BannerFrameInfo(frame);
  o.width = world(info.width);
  o.height = world(info.height);
  // A centred banner 4000 wide placed at x 10000 gets its left edge at 8000.
  o.prevX = o.x = BannerFrameCentred(frame) ? x - (o.width >> 1) : x;
  o.prevY = o.y = y;
  ObjectMarkDirty(o, true);
}

// Only frames 1-3 are queued with clipping, so a banner with any other frame has to be placed
// wholly on the screen.
void BannerDraw(FieldObject& o) {
  if (!BannerVisible(o)) return;
  const std::uint32_t frame = BannerFrame(o);
  FrameInfo info = BannerFrameInfo(frame);
  if (info.blobId < 0) return;
  // The slingshot frame and the decorations at the edges are cut by the screen.
  QueueBlob(static_cast<std::uint16_t>(info.blobId), px(o.x), px(o.y), frame >= 1 && frame <= 3);
}

// The size does not depend on the frame, and the frame sits in the same field as a sprite's. One
// outside 1-5 still gets a full box, but ParticleDraw then finds blob -1 and draws nothing.
void ParticleInit(FieldObject& o, std::uint32_t frame, std::uint32_t state, std::int32_t x, std::int32_t y,
                  std::int32_t vx, std::int32_t vy) {
  o.kind = kKindParticle;
  o.state = state;
  SetSpriteFrame(o, frame);
  o.width = world(L(107));
  o.height = world(L(106));
  SetPlace(o, x, y);
  o.vx = vx;
  o.vy = vy;
  ObjectMarkDirty(o, true);
}

void ParticleDraw(FieldObject& o) {
  FrameInfo info = ParticleFrameInfo(SpriteFrame(o));
  QueueClippedWhenOutside(info.blobId, px(o.x), px(o.y), px(o.width), px(o.height));
}

}  // namespace kabloomo
