// The play field's pictures without words: particles (36-40), sprites
// (41-57), the banners that are pictures (58-60, 68-71, 73) and the
// counters' digits (77-86), at the sizes the field objects give them.
#include <cmath>

#include "art.h"
#include "shapes.h"
#include "transform.h"

namespace kabloomo {
namespace {

using raster::Argb;

// Draws the field's pictures and its worded banners, and appends each under an explicit blob id.
// The two entry points interleave: AddFieldObjects leaves gaps at 61-67, 72 and 74-76 that
// AddBannerWords fills, and only together do they cover 36 to 86. The helpers return new canvases
// and share no state, so they can be called in any order. Related pictures are built from one
// source: the creature's frames are mirrored for the other direction, and the dinosaur's moods are
// altered copies.
constexpr std::uint32_t kInk = Argb(255, 30, 24, 20);
constexpr std::uint32_t kWood = Argb(255, 150, 96, 48);

raster::Canvas Star(int size, std::uint32_t colour) {
  raster::Canvas star(size, size);
  std::vector<double> points;
  const double c = size / 2.0;
  for (int i = 0; i < 10; ++i) {
    // Ten corners alternate between the outer and inner radius, starting straight up because y
    // grows downwards. For size 12 the radii are 5.88 and 2.7, and the first tip is at (6, 0.12).
    const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? c * 0.45 : c * 0.98;
    points.push_back(c + r * std::cos(a));
    points.push_back(c + r * std::sin(a));
  }
  raster::FillPolygon(star, points, raster::Shaded(0, 0, size, size, colour));
  return star;
}

// A picture at (x, y) on a w x h canvas.
raster::Canvas At(const raster::Canvas& picture, int w, int h, int x, int y) {
  raster::Canvas out(w, h);
  out.draw(picture, x, y);
  return out;
}

// The creature flapping: its wings squashed as they beat, the body bobbing.
raster::Canvas CreatureFrame(const Tools& tools, int frame) {
  // The fourth frame repeats the second, so that the wings come back up the way they went down
  // when the frames loop.
  static const double kSquash[] = {1.0, 0.86, 0.72, 0.86};
  const raster::Canvas bird = tools.Emoji(U'\U0001F985', 37, 31);
  const int h = static_cast<int>(std::lround(31 * kSquash[frame]));
  // Each frame keeps the 37 x 31 canvas, so the picture does not jump. Frame 1 is 27 high at row
  // 2; frame 2 is 22 high at row 4 + 1 = 5.
  return At(raster::Scaled(bird, 37, h), 37, 31, 0, (31 - h) / 2 + (frame == 2 ? 1 : 0));
}

// The lower half of a broken shell, with a baby sitting in it.
raster::Canvas Baby(const Tools& tools, char32_t animal) {
  raster::Canvas baby(29, 36);
  // The animal goes in first: it reaches down to row 25 and the shell starts at row 19, so the
  // shell hides its lower part.
  baby.draw(tools.Emoji(animal, 25, 25), 2, 0);
  std::vector<double> cup = {2, 22};
  // Adds the jagged edge from left to right, from (5.125, 19) to (27, 23); the points after it go
  // down the right side and back up the left.
  for (int i = 1; i <= 8; ++i) cup.insert(cup.end(), {2 + i * 25 / 8.0, i % 2 ? 19.0 : 23.0});
  cup.insert(cup.end(), {27, 27, 23, 34, 14.5, 35.5, 6, 34, 2, 27});
  raster::FillPolygon(baby, cup, raster::Solid(Argb(255, 150, 130, 100)));
  raster::Canvas inner(29, 36);
  raster::FillPolygon(inner, cup, raster::Shaded(2, 19, 25, 17, Argb(255, 246, 236, 210)));
  // The cream cup is scaled from 29 x 36 to 27 x 34 and set one pixel in, so the brown one behind
  // it shows as an outline.
  baby.draw(raster::Scaled(inner, 27, 34), 1, 1);
  return baby;
}

// The sling's leather pouch: a cup the egg sits in, its two straps meeting
// below in one tail with a knot, which the player pulls.
raster::Canvas Pouch() {
  raster::Canvas pouch(26, 72);
  const std::uint32_t leather = Argb(255, 128, 78, 42), dark = Argb(255, 70, 40, 20);
  // Drawn from back to front: the straps, the tail over their meeting point, the knot, and last
  // the cup over the upper ends of the straps.
  raster::DrawSegment(pouch, 2.5, 8, 13, 40, 3, raster::Solid(dark));
  raster::DrawSegment(pouch, 23.5, 8, 13, 40, 3, raster::Solid(dark));
  raster::DrawSegment(pouch, 13, 38, 13, 66, 4, raster::Solid(leather));
  raster::FillEllipse(pouch, 13, 67, 4, 4, raster::Shaded(9, 63, 8, 8, leather));
  // Cutting a higher, smaller ellipse out of the first leaves a crescent open at the top. In the
  // middle it runs from row 10.5 to 16, within the 17 rows filled.
  raster::Fill(pouch, raster::Without(raster::Ellipse(13, 4, 12.5, 12), raster::Ellipse(13, 0, 11, 10.5)), 0, 0, 26, 17,
               raster::Shaded(0, 4, 26, 12, leather));
  for (int x = 5; x <= 21; x += 4) pouch.blend(x, 13, Argb(255, 230, 200, 150));
  return pouch;
}

raster::Canvas Slingshot() {
  raster::Canvas sling(57, 63);
  // One gradient across the whole canvas, so that the handle and both prongs are shaded as a
  // single piece of wood.
  const raster::Paint wood = raster::LinearGradient(0, 0, raster::Lighter(kWood, 0.25), 57, 0, raster::Lighter(kWood, -0.3));
  raster::Canvas fork(57, 63);
  raster::DrawSegment(fork, 28.5, 62, 28.5, 36, 11, wood);
  raster::DrawSegment(fork, 28.5, 38, 8, 7, 9, wood);
  raster::DrawSegment(fork, 28.5, 38, 49, 7, 9, wood);
  // The three parts are joined before outlining, so no dark line crosses the fork; the red
  // bindings come afterwards and get no outline.
  sling = raster::Outlined(fork, 1, Argb(255, 70, 40, 20));
  for (double y : {48.0, 52.0, 56.0}) raster::DrawSegment(sling, 23, y, 34, y - 2, 2, raster::Solid(Argb(255, 200, 60, 50)));
  return sling;
}

raster::Canvas Grass(int w, int h, std::uint32_t seed) {
  raster::Canvas grass(w, h);
  Random random(seed);
  for (int x = 0; x < w; x += 2) {
    // A blade's tip lies in the upper 60 percent of the height, so at height 10 each is 4 to 10
    // pixels tall. It may lean 1.5 pixels to either side.
    const double top = random.Unit() * h * 0.6, lean = random.Unit() * 3 - 1.5;
    const std::uint32_t green = raster::Mix(Argb(255, 60, 140, 40), Argb(255, 140, 200, 60), random.Unit());
    raster::DrawSegment(grass, x + 1, h, x + 1 + lean, top, 1.6, raster::Solid(green));
  }
  return grass;
}

// All sizes follow from the box. For 61 x 33 the big plant is fitted into 33 x 33 at the left, a
// small one into 24 x 24 at (36, 8) and another into 16 x 16 at (28, 16), each over the ones
// before.
raster::Canvas Cluster(const Tools& tools, int w, int h, char32_t big, char32_t small) {
  raster::Canvas out(w, h);
  out.draw(tools.Emoji(big, h, h), 0, 0);
  out.draw(tools.Emoji(small, h * 3 / 4, h * 3 / 4), w - h * 3 / 4 - 1, h / 4);
  out.draw(tools.Emoji(small, h / 2, h / 2), w / 2 - 2, h / 2);
  return out;
}

raster::Canvas Badge(const std::string& text) {
  raster::Canvas badge(16, 16);
  // The radii 7.8 and 6.8 leave a dark ring one pixel wide around the gold disc.
  raster::FillEllipse(badge, 8, 8, 7.8, 7.8, raster::Solid(Argb(255, 120, 60, 0)));
  raster::FillEllipse(badge, 8, 8, 6.8, 6.8, raster::Shaded(1, 1, 14, 14, Argb(255, 255, 200, 40)));
  // The outline width is 0, so the edge colour is not used. The 14 x 10 text box at (1, 3) is
  // centred in the badge.
  badge.draw(Word(text, 14, 10, kInk, 0, 0), 1, 3);
  return badge;
}

}  // namespace

void AddFieldObjects(const Tools& tools, std::vector<vuvpack::Sprite>& out) {
  const std::uint32_t sparks[] = {Argb(255, 255, 214, 40), Argb(255, 255, 140, 40), Argb(255, 250, 110, 180),
                                  Argb(255, 90, 210, 250), Argb(255, 250, 250, 250)};
  for (int i = 0; i < 5; ++i) out.push_back(ToSprite(36 + i, Star(12, sparks[i])));
  // The alarm: calm, then ringing.
  out.push_back(ToSprite(41, tools.Emoji(U'\u23F0', 39, 39)));
  out.push_back(ToSprite(42, tools.Emoji(U'\U0001F6A8', 39, 39)));
  // The dinosaur who watches: calm, pleased after a match, scared in danger.
  const raster::Canvas dino = tools.Emoji(U'\U0001F996', 43, 46);
  out.push_back(ToSprite(43, dino));
  // A copy, so that the sparkle does not also appear on the scared picture made from dino below.
  raster::Canvas pleased = dino;
  pleased.draw(tools.Emoji(U'\u2728', 18, 18), 25, 0);
  out.push_back(ToSprite(44, pleased));
  raster::Canvas scared = raster::Tinted(dino, Argb(255, 230, 40, 30), 0.4);
  scared.draw(tools.Emoji(U'\U0001F4A6', 16, 16), 0, 0);
  out.push_back(ToSprite(45, scared));
  // The emoji's bird looks left: mirrored, it flies right.
  for (int f = 0; f < 4; ++f) out.push_back(ToSprite(46 + f, raster::MirroredX(CreatureFrame(tools, f))));
  // Ids 50 to 53 fly left with the same four frames, unmirrored.
  for (int f = 0; f < 4; ++f) out.push_back(ToSprite(50 + f, CreatureFrame(tools, f)));
  out.push_back(ToSprite(54, Baby(tools, U'\U0001F995')));
  out.push_back(ToSprite(55, Baby(tools, U'\U0001F996')));
  out.push_back(ToSprite(56, Baby(tools, U'\U0001F98E')));
  out.push_back(ToSprite(57, Pouch()));
  out.push_back(ToSprite(58, Slingshot()));
  out.push_back(ToSprite(59, Cluster(tools, 61, 33, U'\U0001F33F', U'\U0001F331')));
  out.push_back(ToSprite(60, Cluster(tools, 52, 30, U'\U0001F344', U'\U0001F33F')));
  out.push_back(ToSprite(68, tools.Emoji(U'\U0001F4A1', 16, 16)));
  // The badges x2, x3 and x4 become blobs 69, 70 and 71.
  for (int i = 0; i < 3; ++i) out.push_back(ToSprite(69 + i, Badge("x" + std::to_string(i + 2))));
  // The fixed seed gives the same grass on every run.
  out.push_back(ToSprite(73, Grass(88, 10, 73)));
  for (int d = 0; d < 10; ++d) {
    // The id is 77 plus the digit, so the digits must stay consecutive. The outline takes a pixel
    // on each side, which leaves 7 x 8 for the ink.
    out.push_back(ToSprite(77 + d, Word(std::to_string(d), 9, 10, Argb(255, 255, 230, 80), kInk, 1)));
  }
}

void AddBannerWords(const Words& words, std::vector<vuvpack::Sprite>& out) {
  // One width for each entry of words.combos, in the same order, which becomes blobs 61 to 67.
  static const int kComboWidths[] = {45, 39, 58, 52, 57, 76, 70};
  // Short names in their narrow boxes would otherwise outgrow the long ones.
  constexpr int kComboSize = 13;
  for (int i = 0; i < 7; ++i) {
    // Warmer as the combo grows.
    const std::uint32_t ink = raster::Mix(Argb(255, 255, 240, 90), Argb(255, 255, 90, 40), i / 6.0);
    // The ink goes from yellow at i = 0 to orange-red at i = 6, halfway at i = 3. The size passed
    // is only an upper limit, so a long name in a narrow box still shrinks.
    out.push_back(ToSprite(61 + i, Word(words.combos[i], kComboWidths[i], 16, ink, kInk, 1, kComboSize)));
  }
  out.push_back(ToSprite(72, Word(words.warning, 64, 33, Argb(255, 255, 120, 30), Argb(255, 60, 10, 0), 2)));
  // With the outline only 206 x 8 is left for the ink. A longer translation gets smaller letters,
  // and one that does not fit even at 6 pixels stops the generator.
  out.push_back(ToSprite(74, Word(words.roundCleared, 208, 10, Argb(255, 255, 255, 255), kInk, 1)));
  out.push_back(ToSprite(75, Word(words.gameOver, 127, 30, Argb(255, 255, 214, 40), kInk, 2)));
  out.push_back(ToSprite(76, Word(words.paused, 88, 30, Argb(255, 255, 255, 255), kInk, 2)));
}

}  // namespace kabloomo
