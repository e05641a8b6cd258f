// The forms' and menus' pieces (blobs 418-485; games/kabloomo/resources/
// README.md lists them): frames cut from one drawn frame into corners and
// edge tiles, three-piece bars cut from one pill, check boxes, the slider,
// the text edit and its caret, key-grid keys, soft keys, submenu arrows, the
// separator, and the name grid's keys that carry a sign instead of a glyph.
#include "art.h"
#include "shapes.h"
#include "transform.h"

namespace kabloomo {
namespace {

using raster::Argb;

constexpr std::uint32_t kDark = Argb(255, 40, 26, 12);
constexpr std::uint32_t kWoodLight = Argb(255, 200, 150, 90);
constexpr std::uint32_t kWood = Argb(255, 130, 84, 40);
constexpr std::uint32_t kCream = Argb(255, 250, 242, 220);
constexpr std::uint32_t kGreen = Argb(255, 46, 125, 50);
constexpr std::uint32_t kFocus = Argb(255, 255, 221, 40);

// A ring `thick` pixels wide inside the box, with a dark outer line.
raster::Canvas Ring(int w, int h, double radius, int thick, std::uint32_t colour) {
  raster::Canvas ring(w, h);
  raster::Fill(ring, raster::Without(raster::RoundedRect(0, 0, w, h, radius), raster::RoundedRect(thick, thick, w - 2 * thick, h - 2 * thick, radius - thick)),
               0, 0, w, h, raster::Solid(kDark));
  raster::Fill(ring, raster::Without(raster::RoundedRect(1, 1, w - 2, h - 2, radius - 1), raster::RoundedRect(thick - 1, thick - 1, w - 2 * thick + 2, h - 2 * thick + 2, radius - thick + 1)),
               0, 0, w, h, raster::LinearGradient(0, 0, raster::Lighter(colour, 0.3), 0, h, raster::Lighter(colour, -0.3)));
  return ring;
}

// Corners c x c and edge tiles e long, in the order top-left, top, top-right,
// right, bottom-right, bottom, bottom-left, left.
void AddFrame(int firstId, const raster::Canvas& frame, int c, int e, std::vector<vuvpack::Sprite>& out) {
  const int far = c + e;
  const int pieces[8][4] = {{0, 0, c, c},   {c, 0, e, c},   {far, 0, c, c}, {far, c, c, e},
                            {far, far, c, c}, {c, far, e, c}, {0, far, c, c}, {0, c, c, e}};
  for (int i = 0; i < 8; ++i) {
    out.push_back(ToSprite(firstId + i, frame.crop(pieces[i][0], pieces[i][1], pieces[i][2], pieces[i][3])));
  }
}

// Left cap, middle tile and right cap of a bar drawn whole.
void AddBar(int firstId, const raster::Canvas& bar, int cap, int middle, std::vector<vuvpack::Sprite>& out) {
  out.push_back(ToSprite(firstId, bar.crop(0, 0, cap, bar.height)));
  out.push_back(ToSprite(firstId + 1, bar.crop(cap, 0, middle, bar.height)));
  out.push_back(ToSprite(firstId + 2, bar.crop(cap + middle, 0, cap, bar.height)));
}

raster::Canvas Pill(int w, int h, std::uint32_t face, std::uint32_t rim) {
  raster::Canvas pill(w, h);
  raster::FillRoundedRect(pill, 0, 0, w, h, h / 2.0, raster::Solid(kDark));
  raster::FillRoundedRect(pill, 1, 1, w - 2, h - 2, h / 2.0 - 1, raster::Solid(rim));
  raster::FillRoundedRect(pill, 2, 2, w - 4, h - 4, h / 2.0 - 2,
                          raster::LinearGradient(0, 2, raster::Lighter(face, 0.3), 0, h - 2, raster::Lighter(face, -0.3)));
  return pill;
}

raster::Canvas Box(bool checked, bool focused) {
  raster::Canvas box(12, 12);
  raster::FillRoundedRect(box, 0, 0, 12, 12, 2, raster::Solid(focused ? kFocus : kDark));
  raster::FillRoundedRect(box, focused ? 2 : 1, focused ? 2 : 1, focused ? 8 : 10, focused ? 8 : 10, 1.5, raster::Solid(kCream));
  if (checked) {
    raster::DrawSegment(box, 3, 6, 5, 9, 2, raster::Solid(kGreen));
    raster::DrawSegment(box, 5, 9, 9.5, 2.5, 2, raster::Solid(kGreen));
  }
  return box;
}

raster::Canvas Track(bool focused) {
  raster::Canvas track(100, 8);
  raster::FillRoundedRect(track, 0, 0, 100, 8, 4, raster::Solid(focused ? kFocus : kDark));
  raster::FillRoundedRect(track, 2, 2, 96, 4, 2, raster::Solid(Argb(255, 90, 60, 30)));
  return track;
}

raster::Canvas Thumb() {
  raster::Canvas thumb(10, 14);
  raster::FillRoundedRect(thumb, 0, 0, 10, 14, 3, raster::Solid(kDark));
  raster::FillRoundedRect(thumb, 1, 1, 8, 12, 2.5, raster::Shaded(1, 1, 8, 12, Argb(255, 250, 150, 40)));
  return thumb;
}

raster::Canvas Field(std::uint32_t rim) {
  raster::Canvas field(12, 16);
  raster::FillRoundedRect(field, 0, 0, 12, 16, 3, raster::Solid(rim));
  raster::FillRoundedRect(field, 2, 2, 8, 12, 2, raster::Solid(kCream));
  return field;
}

// A key of the name grid's 15-pixel cells, with a pixel of gap right and below.
constexpr int kKeyCell = 15;

raster::Canvas Key(int w, std::uint32_t face, std::uint32_t rim) {
  raster::Canvas key(w, kKeyCell);
  raster::FillRoundedRect(key, 0, 0, w - 1, kKeyCell - 1, 3, raster::Solid(rim));
  raster::FillRoundedRect(key, 1, 1, w - 3, kKeyCell - 3, 2.5,
                          raster::LinearGradient(0, 1, raster::Lighter(face, 0.2), 0, kKeyCell - 2, raster::Lighter(face, -0.15)));
  return key;
}

enum class Sign { kBackspace, kCapsLock, kShift, kEnter, kSpace };

// The sign of a key without a glyph, centred on its face.
void DrawSign(raster::Canvas& key, Sign sign) {
  const raster::Paint ink = raster::Solid(kDark);
  const double cx = (key.width - 1) / 2.0, cy = (kKeyCell - 1) / 2.0;
  switch (sign) {
    case Sign::kBackspace:  // an arrow pointing left
      raster::FillPolygon(key, {cx - 7, cy, cx - 2, cy - 4, cx - 2, cy + 4}, ink);
      raster::DrawSegment(key, cx - 3, cy, cx + 7, cy, 2, ink);
      break;
    case Sign::kCapsLock:  // an open arrow up over a bar
    case Sign::kShift:     // an open arrow up
      raster::DrawSegment(key, cx - 5, cy, cx, cy - 5, 1.5, ink);
      raster::DrawSegment(key, cx, cy - 5, cx + 5, cy, 1.5, ink);
      raster::DrawSegment(key, cx - 2, cy, cx - 2, cy + 3, 1.5, ink);
      raster::DrawSegment(key, cx + 2, cy, cx + 2, cy + 3, 1.5, ink);
      raster::DrawSegment(key, cx - 2, cy + 3, cx + 2, cy + 3, 1.5, ink);
      if (sign == Sign::kCapsLock) raster::DrawSegment(key, cx - 4, cy + 5.5, cx + 4, cy + 5.5, 1.5, ink);
      break;
    case Sign::kEnter:  // a line down and back to the left
      raster::DrawSegment(key, cx + 7, cy - 4, cx + 7, cy + 1, 2, ink);
      raster::DrawSegment(key, cx + 7, cy + 1, cx - 4, cy + 1, 2, ink);
      raster::FillPolygon(key, {cx - 9, cy + 1, cx - 4, cy - 3, cx - 4, cy + 5}, ink);
      break;
    case Sign::kSpace:  // a bracket lying open upward
      raster::DrawSegment(key, cx - 12, cy - 1, cx - 12, cy + 3, 1.5, ink);
      raster::DrawSegment(key, cx - 12, cy + 3, cx + 12, cy + 3, 1.5, ink);
      raster::DrawSegment(key, cx + 12, cy + 3, cx + 12, cy - 1, 1.5, ink);
      break;
  }
}

// A key in its three looks (normal, focused, pressed) from `firstId` on.
void AddKeys(int firstId, int w, const Sign* sign, std::vector<vuvpack::Sprite>& out) {
  raster::Canvas looks[3] = {Key(w, kCream, kDark), Key(w, kCream, kFocus), Key(w, Argb(255, 200, 190, 160), kDark)};
  for (int i = 0; i < 3; ++i) {
    if (sign) DrawSign(looks[i], *sign);
    out.push_back(ToSprite(firstId + i, looks[i]));
  }
}

raster::Canvas SoftKey(bool pressed) {
  raster::Canvas key(80, 20);
  raster::FillRoundedRect(key, 0, 0, 80, 26, 6, raster::Solid(kDark));
  const std::uint32_t face = pressed ? Argb(255, 110, 170, 70) : kGreen;
  raster::FillRoundedRect(key, 1, 1, 78, 24, 5, raster::LinearGradient(0, 1, raster::Lighter(face, 0.25), 0, 20, raster::Lighter(face, -0.3)));
  return key;
}

raster::Canvas Arrow(bool right) {
  raster::Canvas arrow(6, 9);
  raster::FillPolygon(arrow, right ? std::vector<double>{0.5, 0.5, 5.5, 4.5, 0.5, 8.5} : std::vector<double>{5.5, 0.5, 0.5, 4.5, 5.5, 8.5},
                      raster::Solid(Argb(255, 255, 255, 255)));
  return arrow;
}

}  // namespace

void AddInterface(std::vector<vuvpack::Sprite>& out) {
  // Forms: a wooden frame with a light inner edge, and an amber title bar.
  AddFrame(418, Ring(16, 16, 5, 5, kWood), 6, 4, out);
  AddBar(426, Pill(20, 14, Argb(255, 230, 140, 30), kWoodLight), 8, 4, out);
  AddBar(429, Pill(16, 18, kGreen, Argb(255, 180, 230, 140)), 6, 4, out);
  AddBar(432, Pill(16, 18, raster::Lighter(kGreen, -0.35), Argb(255, 120, 170, 90)), 6, 4, out);
  AddBar(435, Pill(16, 18, kGreen, kFocus), 6, 4, out);
  // Controls.
  out.push_back(ToSprite(438, Box(false, false)));
  out.push_back(ToSprite(439, Box(true, false)));
  out.push_back(ToSprite(440, Box(false, true)));
  out.push_back(ToSprite(441, Box(true, true)));
  out.push_back(ToSprite(442, Track(false)));
  out.push_back(ToSprite(443, Track(true)));
  out.push_back(ToSprite(444, Thumb()));
  AddBar(445, Field(kDark), 4, 4, out);
  AddBar(448, Field(kFocus), 4, 4, out);
  raster::Canvas caret(2, 12, kDark);
  out.push_back(ToSprite(451, caret));
  AddKeys(452, kKeyCell, nullptr, out);
  AddKeys(455, 2 * kKeyCell, nullptr, out);
  const struct {
    int id, cells;
    Sign sign;
  } signed_keys[] = {{471, 2, Sign::kBackspace}, {474, 2, Sign::kCapsLock}, {477, 2, Sign::kShift},
                     {480, 3, Sign::kEnter},     {483, 6, Sign::kSpace}};
  for (const auto& key : signed_keys) AddKeys(key.id, key.cells * kKeyCell, &key.sign, out);
  // Menus: soft keys, the pop-ups' frame, submenu arrows and the separator.
  out.push_back(ToSprite(458, SoftKey(false)));
  out.push_back(ToSprite(459, SoftKey(true)));
  AddFrame(460, Ring(12, 12, 4, 3, kWood), 4, 4, out);
  out.push_back(ToSprite(468, Arrow(false)));
  out.push_back(ToSprite(469, Arrow(true)));
  raster::Canvas separator(80, 3);
  separator.fillRect(0, 1, 80, 1, Argb(255, 200, 170, 120));
  out.push_back(ToSprite(470, separator));
}

}  // namespace kabloomo
