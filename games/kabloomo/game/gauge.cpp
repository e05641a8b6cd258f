// The gauge: the shots toward the next ceiling drop (Stomped) or the time to
// the next creature (Endless), a bar whose shown fill runs toward its target.
#include <algorithm>

#include "calls.h"
#include "display.h"
#include "game_record.h"
#include "layout_table.h"
#include "vuv/graphics/screen.h"
#include "world.h"

namespace kabloomo {

void GaugeInit(FieldObject& o, std::uint32_t kind, std::uint32_t style, std::uint32_t state, std::int32_t x,
               std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t units, std::int32_t divisor,
               std::uint16_t speed) {
  o.kind = kind;
  SetGaugeStyle(o, style);
  o.state = state;
  o.x = x;
  o.y = y;
  o.width = width;
  o.height = height;
  SetGaugeStep(o, width / divisor);
  SetGaugeTarget(o, GaugeStep(o) * units);
  SetGaugeShown(o, GaugeTarget(o));
  SetGaugeSpeed(o, speed);
  GaugeMarkDirty(o);
}

void GaugeAdd(FieldObject& o, std::int32_t n) {
  if (o.state != kStateInactive) SetGaugeTarget(o, GaugeTarget(o) + GaugeStep(o) * n);
}

void GaugeSet(FieldObject& o, std::int32_t n) {
  SetGaugeTarget(o, GaugeStep(o) * n);
  GaugeMarkDirty(o);
}

std::int32_t GaugeUnits(const FieldObject& o) { return GaugeTarget(o) / GaugeStep(o); }
std::int32_t GaugeCapacity(const FieldObject& o) { return o.width / GaugeStep(o); }

void GaugeMarkDirty(FieldObject& o) { DirtyMarkRect(px(o.x), px(o.y), px(o.width), px(o.height)); }

void GaugeDraw(FieldObject& o) {
  const std::int16_t w = px(std::clamp(GaugeShown(o), 0, std::max(o.width, 0)));
  const std::int16_t x = px(o.x), edge = L(294), middle = L(293);
  std::int16_t y = px(o.y);
  // A light edge, the bar, a dark edge.
  const struct {
    std::int16_t height;
    std::uint8_t colour;
  } bands[] = {{edge, 118}, {middle, 143}, {edge, 226}};
  for (const auto& band : bands) {
    ZQRect rect{x, y, w, band.height};
    ZQFillRect(band.colour, &rect);
    y = static_cast<std::int16_t>(y + band.height);
  }
}

// The step is worked in 64 bits: the frame's centiseconds are not capped here.
void GaugeUpdate(FieldObject& o) {
  const std::int64_t shown = GaugeShown(o), target = GaugeTarget(o);
  const std::int64_t step = static_cast<std::int64_t>(GaugeSpeed(o)) * Game().dt;
  if (shown == target) return;
  GaugeMarkDirty(o);
  SetGaugeShown(
      o, static_cast<std::int32_t>(shown > target ? std::max(target, shown - step) : std::min(target, shown + step)));
  GaugeMarkDirty(o);
}

}  // namespace kabloomo
