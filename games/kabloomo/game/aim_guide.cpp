// The aim guide: a line from the sling to the first wall or the top with a
// marker at its end; while the lightbulb bonus lasts it follows the bounce
// and ends on the slot where the shot will land.
#include <algorithm>

#include "calls.h"
#include "eggs.h"
#include "game_record.h"
#include "layout_table.h"
#include "objects.h"
#include "slingshot.h"
#include "trig.h"
#include "world.h"

namespace kabloomo {

namespace {

constexpr std::uint32_t kGuideColourBonus = 0xAFFF, kGuideColour = 0x8F8F;

bool GuideBonus() { return Fixed(kGuideBanner).state != kStateInactive; }

// Half the shot's size with the bonus; a small offset for the plain marker.
std::int32_t HalfX() { return GuideBonus() ? 896 : 400; }
std::int32_t HalfY() { return GuideBonus() ? 896 : 600; }

std::int16_t Get(const FieldObject& o, int offset) { return static_cast<std::int16_t>(SpecificU16(o, offset)); }
void Put(FieldObject& o, int offset, std::int32_t v) {
  SetSpecificU16(o, offset, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
}

void Store(FieldObject& guide, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t x2,
           std::int32_t y2, std::int16_t angle) {
  Put(guide, 68, x0);
  Put(guide, 70, y0);
  Put(guide, 72, x1);
  Put(guide, 74, y1);
  Put(guide, 76, x2);
  Put(guide, 78, y2);
  guide.angle = angle;
}

struct Point {
  std::int32_t x, y;
};

// Where a path from (x, y) at angle a (not 90) meets the left or right wall,
// or the top when it gets there first.
Point ToWall(std::int32_t x, std::int32_t y, int a, bool towardLeft) {
  const FieldObject& left = Fixed(kLeftWall);
  const FieldObject& right = Fixed(kRightWall);
  const std::int32_t hx = HalfX(), hy = HalfY(), c = Cosine(a), s = Sine(a);
  Point end{};
  if (towardLeft) {
    end.x = left.x + left.width + hx;
    end.y = y - ((x - end.x) / c) * s;
  } else {
    end.x = right.x - hx;
    end.y = ((end.x - x) / c) * s + y;
  }
  if (end.y < 0) {
    end.y = hy;
    end.x = x - ((y - hy) / s) * c;
  }
  return end;
}

// The marker egg swept from one point to another as a shot would be; the
// slot it lands in, plus the half size, when it meets the field.
bool Probe(Point from, Point to, int a, Point* landing) {
  FieldObject& marker = Fixed(kAimMarker);
  const std::int32_t hx = HalfX(), hy = HalfY();
  marker.prevX = from.x - hx;
  marker.prevY = from.y - hy;
  marker.x = to.x - hx;
  marker.y = to.y - hy;
  marker.angle = static_cast<std::int16_t>(a);
  bool hit = false;
  if (!ShotCollide(marker, true, &hit)) return false;
  *landing = Point{marker.x + hx, marker.y + hy};
  return true;
}

void MarkSegment(std::int16_t x0, std::int16_t y0, std::int16_t x1, std::int16_t y1) {
  DirtyMarkLine(px(x0), px(y0), px(x1), px(y1), static_cast<std::uint8_t>(L(277)), 1);
}

bool SegmentDirty(std::int16_t x0, std::int16_t y0, std::int16_t x1, std::int16_t y1) {
  const int ax = px(x0), ay = px(y0), bx = px(x1), by = px(y1), m = L(276);
  return DirtyTestRect(static_cast<std::int16_t>(std::min(ax, bx) - m), static_cast<std::int16_t>(std::min(ay, by) - m),
                       static_cast<std::int16_t>(std::abs(bx - ax) + 2 * m),
                       static_cast<std::int16_t>(std::abs(by - ay) + 2 * m));
}

}  // namespace

GuidePoints AimGuidePoints(const FieldObject& g) {
  return GuidePoints{Get(g, 68), Get(g, 70), Get(g, 72), Get(g, 74), Get(g, 76), Get(g, 78)};
}

void AimGuideInit(FieldObject& guide, std::uint32_t kind, std::uint32_t state, std::int32_t x0, std::int32_t y0,
                  std::int16_t angle) {
  guide.kind = kind;
  guide.state = state;
  AimGuideCompute(guide, x0, y0, angle, true);
}

void AimGuideCompute(FieldObject& guide, std::int32_t x0, std::int32_t y0, std::int16_t a, bool force) {
  // A guide that belongs to no slingshot (a record without one) has no line.
  if (a < 1 || a > 179) return;
  const GuidePoints stored = AimGuidePoints(guide);
  if (!force &&
      (guide.state == kStateInactive || (static_cast<std::int16_t>(x0) == stored.startX &&
                                         static_cast<std::int16_t>(y0) == stored.startY && a == guide.angle))) {
    return;
  }
  AimGuideErase(guide);
  const std::int32_t hx = HalfX(), hy = HalfY();
  const Point start{x0, y0};
  Point first = a == 90 ? Point{x0, hy} : ToWall(x0, y0, a, a < 90);
  Point final = first;
  std::uint32_t colour = kColourMarker;
  if (GuideBonus()) {
    Point landing{};
    if (Probe(start, first, a, &landing)) {
      first = final = landing;
      colour = kColourMarkerLanding;
    } else if (a != 90) {
      const int b = 180 - a;
      const Point second = ToWall(first.x, first.y, b, a > 90);
      final = second;
      if (Probe(first, second, b, &landing)) {
        final = landing;
        colour = kColourMarkerLanding;
      }
    }
  }
  Store(guide, x0, y0, first.x, first.y, final.x, final.y, a);
  AimGuideErase(guide);
  if (SettingsAimPointer() != 0) {
    EggInit(Fixed(kAimMarker), colour, 0, kStateShown, final.x - hx, final.y - hy, 0, 0, false);
  }
}

void AimGuideUpdate(FieldObject& guide, std::int32_t x0, std::int32_t y0, std::int32_t x, std::int32_t y,
                    std::int16_t a) {
  if (guide.state == kStateInactive) return;
  if (!GuideBonus() && a > 5 && a < 175) {
    // Without the bonus the line runs straight to the stylus.
    AimGuideErase(guide);
    Store(guide, x0, y0, x, y, x, y, a);
    AimGuideErase(guide);
    if (SettingsAimPointer() != 0) {
      EggInit(Fixed(kAimMarker), kColourMarker, 0, kStateShown, x - 400, std::max(y, 600) - 600, 0, 0, false);
    }
  } else if (SettingsAimPointer() != 0) {
    AimGuideCompute(guide, x0, y0, a, false);
  }
}

void AimGuideSetVisible(FieldObject& guide, bool visible) {
  guide.state = visible ? kStateShown : kStateInactive;
  AimGuideErase(guide);
}

void AimGuideErase(FieldObject& guide) {
  const std::uint8_t setting = SettingsAimPointer();
  const GuidePoints p = AimGuidePoints(guide);
  if (setting == 2) {
    MarkSegment(p.startX, p.startY, p.firstX, p.firstY);
    if (p.firstX != p.finalX) MarkSegment(p.firstX, p.firstY, p.finalX, p.finalY);
  }
  if (setting != 0) {
    ObjectMarkDirty(Fixed(kAimMarker), true);
    SetAimGuideNeedsRedraw(guide, 1);
  }
}

void AimGuideDraw(FieldObject& guide) {
  if (guide.state == kStateInactive) return;
  if (SettingsAimPointer() == 2) {
    const std::uint16_t colour = GuideBonus() ? kGuideColourBonus : kGuideColour;
    const auto width = static_cast<std::uint8_t>(L(277));
    const GuidePoints p = AimGuidePoints(guide);
    DrawThickLine(px(p.startX), px(p.startY), px(p.firstX), px(p.firstY), colour, width, 1);
    if (px(p.firstX) != px(p.finalX) || px(p.firstY) != px(p.finalY)) {
      DrawThickLine(px(p.firstX), px(p.firstY), px(p.finalX), px(p.finalY), colour, width, 1);
    }
  }
  SetAimGuideNeedsRedraw(guide, 0);
}

bool AimGuideIsDirty(FieldObject& guide) {
  if (AimGuideNeedsRedraw(guide)) return true;
  const GuidePoints p = AimGuidePoints(guide);
  if (SegmentDirty(p.startX, p.startY, p.firstX, p.firstY)) return true;
  return p.firstX != p.finalX && SegmentDirty(p.firstX, p.firstY, p.finalX, p.finalY);
}

}  // namespace kabloomo
