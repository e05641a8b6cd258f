// Display objects: sprites, banners, particles, the counters and the gauge,
// and the five movers of the update-by-state table.
#pragma once

#include <cstdint>

#include "field_object.h"

namespace kabloomo {

struct FrameInfo {
  std::int16_t blobId;         // -1: none
  std::int16_t width, height;  // pixels, from the layout table
};
// Frame 0 and frames past the table give no blob and a size of 0.
FrameInfo SpriteFrameInfo(std::uint32_t frame);    // 1-17
FrameInfo BannerFrameInfo(std::uint32_t frame);    // 1-19
FrameInfo ParticleFrameInfo(std::uint32_t frame);  // 1-5
bool BannerFrameCentred(std::uint32_t frame);
constexpr std::uint32_t kSpriteFrames = 17, kBannerFrames = 19, kParticleFrames = 5;

// Queues a blob at (x, y), clipped only when its box leaves the screen.
void QueueClippedWhenOutside(std::int16_t blobId, std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h);

void SpriteInit(FieldObject& o, std::uint32_t frame, std::uint32_t state, std::int32_t x, std::int32_t y,
                std::int32_t vx, std::int32_t vy);
void SpriteDraw(FieldObject& o);
void BannerInit(FieldObject& o, std::uint32_t frame, std::uint32_t state, std::int32_t x, std::int32_t y,
                std::uint16_t countdown);
void BannerDraw(FieldObject& o);
void ParticleInit(FieldObject& o, std::uint32_t frame, std::uint32_t state, std::int32_t x, std::int32_t y,
                  std::int32_t vx, std::int32_t vy);
void ParticleDraw(FieldObject& o);

void CounterInit(FieldObject& o, std::uint32_t kind, std::uint32_t state, std::int32_t x, std::int32_t y,
                 std::uint32_t value);
void CounterSet(FieldObject& o, std::uint32_t value);
std::uint32_t CounterGet(const FieldObject& o);
std::uint32_t CounterAdd(FieldObject& o, std::uint32_t n);
void CounterResize(FieldObject& o);
void CounterMarkDirty(FieldObject& o);
void CounterDraw(FieldObject& o);
void CounterUpdate(FieldObject& o);

void GaugeInit(FieldObject& o, std::uint32_t kind, std::uint32_t style, std::uint32_t state, std::int32_t x,
               std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t units, std::int32_t divisor,
               std::uint16_t speed);
void GaugeAdd(FieldObject& o, std::int32_t n);
void GaugeSet(FieldObject& o, std::int32_t n);
std::int32_t GaugeUnits(const FieldObject& o);
std::int32_t GaugeCapacity(const FieldObject& o);
void GaugeMarkDirty(FieldObject& o);
void GaugeDraw(FieldObject& o);
void GaugeUpdate(FieldObject& o);

void FallingUpdate(FieldObject& o);
void CreatureUpdate(FieldObject& o);
void TimedBannerUpdate(FieldObject& o);
void CarriedUpdate(FieldObject& o);
void CountdownUpdate(FieldObject& o);

}  // namespace kabloomo
