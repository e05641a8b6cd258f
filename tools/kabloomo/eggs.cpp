// The eggs: blob r - 1 draws row r of the egg frame table. Rows 1-17 are the
// ordinary colours, told apart by hue and, for the second half, by spots or
// stripes; then two stone eggs, the random egg, the hatch shell, the two aim
// markers, the bomb, the specials' icons (drawn over an egg) and the two
// decorations.
#include <algorithm>
#include <array>
#include <cmath>

#include "art.h"
#include "shapes.h"
#include "transform.h"

namespace kabloomo {
namespace {

using raster::Argb;

// Draws the 36 pictures of blobs 0 to 35. AddEggs collects them in a vector whose positions become
// the blob ids, so the order in which they are pushed must not change. The coloured, stone and
// random eggs all start from PlainEgg, which lays down rim, body and gloss, and then add their own
// marks on top. Shapes are given as coordinates in a 21 x 21 cell, but the shell, the bomb and the
// two final decorations have sizes of their own.
constexpr int kEgg = 21;
constexpr std::uint32_t kInk = Argb(255, 30, 24, 20);
constexpr std::uint32_t kWhite = Argb(255, 255, 255, 255);

// An egg within the 21 x 21 cell: rounder at the bottom than at the top.
raster::Inside EggShape(double cx, double cy, double rx, double ry) {
  // The parameters are captured by value because the returned test outlives this call, as kBody
  // does.
  return [=](double x, double y) {
    const double v = (y - cy) / ry;
    // Above the centre the radius shrinks linearly, to 0.85 of rx at the very top. For rx 8.6,
    // halfway up the egg is about 6.9 wide on each side, halfway down about 7.4.
    const double r = rx * (v < 0 ? 1 + 0.15 * v : 1);
    const double u = (x - cx) / r;
    return u * u + v * v <= 1;
  };
}

enum class Pattern { kPlain, kSpots, kStripes };

struct EggColour {
  std::uint32_t base;
  Pattern pattern;
  // Read only for spots and stripes; plain eggs leave it 0.
  std::uint32_t second;
};

// The index is the blob id: nine plain eggs, four spotted, four striped. The striped ones reuse
// base colours of plain eggs, so only the stripes tell those pairs apart.
constexpr EggColour kColours[17] = {
    {Argb(255, 229, 57, 53), Pattern::kPlain, 0},       {Argb(255, 251, 140, 0), Pattern::kPlain, 0},
    {Argb(255, 253, 216, 53), Pattern::kPlain, 0},      {Argb(255, 156, 204, 60), Pattern::kPlain, 0},
    {Argb(255, 36, 150, 60), Pattern::kPlain, 0},       {Argb(255, 0, 170, 160), Pattern::kPlain, 0},
    {Argb(255, 64, 180, 246), Pattern::kPlain, 0},      {Argb(255, 30, 84, 210), Pattern::kPlain, 0},
    {Argb(255, 142, 68, 200), Pattern::kPlain, 0},      {Argb(255, 240, 98, 146), Pattern::kSpots, Argb(255, 255, 230, 240)},
    {Argb(255, 236, 236, 230), Pattern::kSpots, Argb(255, 120, 120, 130)},
    {Argb(255, 141, 90, 59), Pattern::kSpots, Argb(255, 240, 210, 160)},
    {Argb(255, 52, 52, 60), Pattern::kSpots, Argb(255, 250, 220, 60)},
    {Argb(255, 229, 57, 53), Pattern::kStripes, Argb(255, 253, 216, 53)},
    {Argb(255, 30, 84, 210), Pattern::kStripes, Argb(255, 240, 240, 240)},
    {Argb(255, 36, 150, 60), Pattern::kStripes, Argb(255, 220, 240, 80)},
    {Argb(255, 142, 68, 200), Pattern::kStripes, Argb(255, 250, 160, 210)},
};

// Slightly smaller than the outer egg in PlainEgg, which therefore shows as a rim. StoneEgg also
// uses it to keep speckles off that rim.
const raster::Inside kBody = EggShape(10.5, 11, 8.6, 9.8);

// The order matters: the body covers all but the rim of the dark egg, and the gloss goes over the
// body. A pattern inside the paint ends up under the gloss, while marks a caller adds later lie
// over it.
raster::Canvas PlainEgg(std::uint32_t base, const raster::Paint& paint) {
  raster::Canvas egg(kEgg, kEgg);
  raster::Fill(egg, EggShape(10.5, 11, 9.6, 10.6), 0, 0, kEgg, kEgg, raster::Solid(raster::Lighter(base, -0.65)));
  raster::Fill(egg, kBody, 0, 0, kEgg, kEgg, paint);
  raster::FillEllipse(egg, 7.5, 6.5, 2.2, 1.6, raster::Solid(Argb(200, 255, 255, 255)));
  return egg;
}

raster::Canvas ColouredEgg(const EggColour& c) {
  const raster::Paint shade = raster::Shaded(2, 1, 17, 20, c.base);
  raster::Paint paint = shade;
  if (c.pattern == Pattern::kStripes) {
    // Shaded over the same box as the base, so that light falls across both stripe colours alike.
    const raster::Paint second = raster::Shaded(2, 1, 17, 20, c.second);
    // Each slanted period of 6 pixels has 2.6 in the second colour. At (10, 3) the sum is 7, the
    // remainder 1, so it is a stripe; at (10, 5) the remainder is 3 and the base shows.
    paint = [=](double x, double y) { return std::fmod(y + 0.4 * x, 6.0) < 2.6 ? second(x, y) : shade(x, y); };
  }
  raster::Canvas egg = PlainEgg(c.base, paint);
  if (c.pattern == Pattern::kSpots) {
    // Each entry is centre x, centre y and radius. The spots are not clipped to the egg, so these
    // positions have to keep them inside the body. The first entry names the type that the others
    // take.
    for (auto [x, y, r] : {std::array<double, 3>{7, 12, 1.8}, {13, 9, 1.6}, {12, 15.5, 1.9}, {9, 17, 1.2}, {15, 13, 1.1}})
      raster::FillEllipse(egg, x, y, r, r, raster::Solid(c.second));
  }
  return egg;
}

// The seed fixes the speckles, so every run draws the same stone. The caller gives the two stones
// different seeds and only the second gets cracks.
raster::Canvas StoneEgg(std::uint32_t base, std::uint32_t seed, bool cracks) {
  Random random(seed);
  raster::Canvas egg = PlainEgg(base, raster::Shaded(2, 1, 17, 20, base));
  for (int i = 0; i < 14; ++i) {
    // The centres are drawn from a box, x 4 to 17 and y 3 to 19, that is larger than the egg near
    // its corners.
    const double x = 4 + random.Unit() * 13, y = 3 + random.Unit() * 16;
    // Centres outside the body are dropped, so fewer than 14 speckles may appear. The shade takes
    // a random number only for accepted ones, so a change to the body's shape can also move all
    // later speckles.
    if (kBody(x, y)) raster::FillEllipse(egg, x, y, 0.9, 0.9, raster::Solid(raster::Lighter(base, random.Unit() - 0.5)));
  }
  if (cracks) {
    const raster::Paint dark = raster::Solid(raster::Lighter(base, -0.7));
    // The first crack runs down to (10, 9), where the other two branch off.
    raster::DrawSegment(egg, 8, 4, 10, 9, 1, dark);
    raster::DrawSegment(egg, 10, 9, 8, 13, 1, dark);
    raster::DrawSegment(egg, 10, 9, 14, 12, 1, dark);
  }
  return egg;
}

raster::Canvas RandomEgg() {
  const raster::Paint rainbow = [](double x, double y) {
    static const std::uint32_t hues[] = {Argb(255, 230, 60, 60), Argb(255, 250, 180, 40), Argb(255, 90, 200, 80),
                                         Argb(255, 60, 140, 240), Argb(255, 170, 80, 220)};
    // Capping at 0.999 keeps t below 4, so i + 1 stays within the five hues. At (10, 11) the
    // fraction is 0.5 and t is 2, the plain third hue.
    const double t = std::clamp((y + x * 0.3 - 2) / 24.0, 0.0, 0.999) * 4;
    const int i = static_cast<int>(t);
    return raster::Mix(hues[i], hues[i + 1], t - i);
  };
  raster::Canvas egg = PlainEgg(Argb(255, 120, 100, 160), rainbow);
  egg.draw(Word("?", 13, 15, kWhite, kInk, 1), 4, 4);
  return egg;
}

// The two halves of a hatched egg's shell, with jagged edges.
raster::Canvas Shell() {
  raster::Canvas shell(kEgg, 31);
  const std::uint32_t cream = Argb(255, 246, 236, 210), rim = Argb(255, 150, 130, 100);
  // Both outlines are flat lists of x, y pairs; the loop below adds the broken edge to each before
  // anything is filled.
  std::vector<double> top = {2, 10, 3, 5, 7, 1.5, 10.5, 0.5, 14, 1.5, 18, 5, 19, 10};
  std::vector<double> bottom = {1.5, 18, 19.5, 18, 19, 24, 15.5, 29.5, 10.5, 30.5, 5.5, 29.5, 2, 24};
  for (int i = 0; i < 6; ++i) {
    // The upper half's teeth run back from right to left: (19, 10), (15.6, 13), (12.2, 10) and so
    // on to (2, 13).
    top.push_back(19 - i * 3.4), top.push_back(i % 2 ? 13 : 10);
    // The offset skips the first point and the teeth already inserted, so the lower half's edge
    // runs left to right: (4.5, 15), (7.5, 18), up to (19.5, 18).
    bottom.insert(bottom.begin() + 2 + i * 2, {1.5 + (i + 1) * 3, i % 2 ? 18.0 : 15.0});
  }
  raster::FillPolygon(shell, top, raster::Solid(rim));
  raster::FillPolygon(shell, bottom, raster::Solid(rim));
  raster::Canvas inner(kEgg, 31);
  raster::FillPolygon(inner, top, raster::Shaded(2, 0, 17, 14, cream));
  raster::FillPolygon(inner, bottom, raster::Shaded(2, 15, 17, 16, cream));
  // Shrinking the cream copy by two pixels each way and drawing it one pixel in leaves the darker
  // shape visible as a rim.
  raster::Canvas shrunk = raster::Scaled(inner, 19, 29);
  shell.draw(shrunk, 1, 1);
  return shell;
}

raster::Canvas Marker(bool landing) {
  raster::Canvas marker(kEgg, kEgg);
  const std::uint32_t colour = landing ? Argb(255, 255, 225, 60) : Argb(255, 250, 250, 250);
  for (int i = 0; i < 8; ++i) {
    // A dash starts every 45 degrees and spans 30, which leaves gaps of 15 degrees in the ring.
    const double a0 = i * M_PI / 4, a1 = a0 + M_PI / 6;
    raster::DrawSegment(marker, 10.5 + 8 * std::cos(a0), 10.5 + 8 * std::sin(a0), 10.5 + 8 * std::cos(a1),
                        10.5 + 8 * std::sin(a1), 2.2, raster::Solid(colour));
  }
  if (landing) {
    raster::DrawSegment(marker, 10.5, 5, 10.5, 16, 1.6, raster::Solid(colour));
    raster::DrawSegment(marker, 5, 10.5, 16, 10.5, 1.6, raster::Solid(colour));
  }
  return raster::Outlined(marker, 1, Argb(200, 20, 20, 20));
}

raster::Canvas Bomb(const Tools& tools) {
  raster::Canvas bomb(30, 42);
  // Placed 8 rows down to leave room for the spark, which is drawn afterwards so that it lies in
  // front.
  bomb.draw(tools.Emoji(U'\U0001F4A3', 30, 34), 0, 8);
  // A spark at the top: the bomb is lit.
  raster::FillPolygon(bomb, {22, 0, 24, 5, 29, 6, 25, 9, 26, 14, 22, 11, 18, 14, 19, 9, 15, 6, 20, 5},
                      raster::Solid(Argb(255, 255, 200, 40)));
  raster::FillEllipse(bomb, 22, 7.5, 2, 2, raster::Solid(Argb(255, 255, 255, 220)));
  return bomb;
}

raster::Canvas Arrows(int direction) {  // 0 lift, 1 walls wider, 2 walls narrower
  raster::Canvas icon(kEgg, kEgg);
  const raster::Paint white = raster::Solid(kWhite);
  if (direction == 0) {
    raster::FillPolygon(icon, {10.5, 3, 17, 10, 13, 10, 13, 18, 8, 18, 8, 10, 4, 10}, white);
  } else {
    // Heads at the ends (wider) or in the middle (narrower), shafts behind.
    const bool out = direction == 1;
    // Only the left head is described; the right one is its mirror at 21 - x. Wider has tips at 1
    // and 20 pointing outwards, narrower has tips at 9.5 and 11.5 pointing inwards.
    const double tip = out ? 1 : 9.5, back = out ? 6 : 5.5;
    raster::FillPolygon(icon, {tip, 10.5, back, 6, back, 15}, white);
    raster::FillPolygon(icon, {21 - tip, 10.5, 21 - back, 6, 21 - back, 15}, white);
    if (out) {
      raster::DrawSegment(icon, 5, 10.5, 16, 10.5, 3, white);
    } else {
      // Two short shafts reach just into the backs of the heads, so the gap between the tips stays
      // open.
      raster::DrawSegment(icon, 0.5, 10.5, 6, 10.5, 3, white);
      raster::DrawSegment(icon, 15, 10.5, 20.5, 10.5, 3, white);
    }
  }
  return raster::Outlined(icon, 1, kInk);
}

}  // namespace

void AddEggs(const Tools& tools, std::vector<vuvpack::Sprite>& out) {
  std::vector<raster::Canvas> rows;
  for (const EggColour& c : kColours) rows.push_back(ColouredEgg(c));
  // The stones are blobs 17 and 18, after the 17 coloured eggs at 0 to 16.
  rows.push_back(StoneEgg(Argb(255, 150, 150, 145), 18, false));
  rows.push_back(StoneEgg(Argb(255, 84, 80, 86), 19, true));
  rows.push_back(RandomEgg());
  rows.push_back(Shell());
  rows.push_back(Marker(false));
  rows.push_back(Marker(true));
  rows.push_back(Bomb(tools));
  rows.push_back(Centred(tools.Emoji(U'\U0001F4A1', 15, 15), kEgg, kEgg));  // the aim guide
  // Each label is fitted into 15 rows and then centred in the cell, which leaves three free rows
  // above and below.
  for (const char* times : {"x2", "x3", "x4"}) rows.push_back(Centred(Word(times, kEgg, 15, kWhite, kInk, 1), kEgg, kEgg));
  for (int direction = 0; direction < 3; ++direction) rows.push_back(Arrows(direction));
  for (const char* points : {"5", "10", "15"}) rows.push_back(Centred(Word(points, kEgg, 15, Argb(255, 255, 215, 64), kInk, 1), kEgg, kEgg));
  rows.push_back(tools.Emoji(U'\U0001F33C', 13, 13));  // a flower and a clover on an egg
  rows.push_back(tools.Emoji(U'\U0001F340', 13, 13));
  // The position in rows is the blob id, so inserting a picture earlier would renumber everything
  // after it.
  for (std::size_t i = 0; i < rows.size(); ++i) out.push_back(ToSprite(static_cast<int>(i), rows[i]));
}

}  // namespace kabloomo
