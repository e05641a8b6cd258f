// The score counter (its x is its right edge), the rising score popup and
// the round counter, which is never drawn.
#include <cstdio>

#include "calls.h"
#include "display.h"
#include "layout_table.h"
#include "objects.h"
#include "world.h"

namespace kabloomo {

namespace {

std::uint32_t Digits(std::uint32_t v) {
  std::uint32_t d = 1;
  while (v >= 10) v /= 10, ++d;
  return d;
}

std::int32_t LeftEdge(const FieldObject& o) { return o.kind == kKindScoreCounter ? o.x - o.width : o.x; }

// The counted-up shown value of the score counter, the value of the others.
std::uint32_t Displayed(const FieldObject& o) {
  return o.kind == kKindScoreCounter ? CounterShown(o) : CounterValue(o);
}

// The score counts up toward its value in steps that shrink as it nears it.
std::uint32_t CountStep(std::uint32_t d) {
  if (d > 10000000) return 10000000;
  if (d > 1000000) return 1000000;
  if (d > 100000) return 100000;
  if (d > 10000) return 10000;
  if (d > 1000) return 1000;
  if (d > 100) return 100;
  if (d > 20) return 10;
  return 1;
}

}  // namespace

void CounterInit(FieldObject& o, std::uint32_t kind, std::uint32_t state, std::int32_t x, std::int32_t y,
                 std::uint32_t value) {
  o.kind = kind;
  o.state = state;
  SetCounterValue(o, value);
  SetCounterShown(o, value);
  SetCounterFramesLeft(o, 20);
  CounterResize(o);
  o.x = x;
  o.y = y;
  CounterMarkDirty(o);
}

void CounterSet(FieldObject& o, std::uint32_t value) {
  SetCounterValue(o, value);
  SetCounterShown(o, value);
  CounterResize(o);
  CounterMarkDirty(o);
}

std::uint32_t CounterGet(const FieldObject& o) { return CounterValue(o); }

std::uint32_t CounterAdd(FieldObject& o, std::uint32_t n) {
  SetCounterValue(o, CounterValue(o) + n);
  CounterResize(o);
  CounterMarkDirty(o);
  return CounterValue(o);
}

// The box is one digit's width plus a smaller pitch per further digit, a
// little narrower than the drawn digits; the play screen redraws whole, so
// nothing is left behind.
void CounterResize(FieldObject& o) {
  const std::int32_t d = static_cast<std::int32_t>(Digits(Displayed(o)));
  o.width = (d - 1) * (world(L(75)) - world(L(114))) + world(L(75));
  o.height = world(L(74));
}

void CounterMarkDirty(FieldObject& o) { DirtyMarkRect(px(LeftEdge(o)), px(o.y), px(o.width), px(o.height)); }

void CounterDraw(FieldObject& o) {
  char text[16];
  std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(Displayed(o)));
  std::int16_t x = px(LeftEdge(o));
  const std::int16_t y = px(o.y);
  for (const char* c = text; *c; ++c) {
    QueueClippedWhenOutside(static_cast<std::int16_t>(77 + (*c - '0')), x, y, L(127), L(126));
    x = static_cast<std::int16_t>(x + L(115));
  }
}

void CounterUpdate(FieldObject& o) {
  if (o.kind == kKindScoreCounter) {
    const std::uint32_t shown = CounterShown(o), value = CounterValue(o);
    if (shown >= value) return;
    SetCounterShown(o, shown + CountStep(value - shown));
    CounterResize(o);
    CounterMarkDirty(o);
  } else if (o.kind == kKindScorePopup) {
    CounterMarkDirty(o);
    o.y -= world(L(78));
    SetCounterFramesLeft(o, static_cast<std::uint16_t>(CounterFramesLeft(o) - 1));
    if (o.y > 0 && CounterFramesLeft(o) > 0) {
      CounterMarkDirty(o);
    } else {
      ObjectClear(o);
      CounterMarkDirty(o);
    }
  }
}

}  // namespace kabloomo
