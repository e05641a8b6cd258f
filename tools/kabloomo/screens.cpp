// The title, choice and instruction screens' pictures: the logo, the
// buttons (a word on a pill, or an arrow) with their highlights, the icons
// beside the buttons, the ground along the bottom, and the exit mark.
#include <algorithm>
#include <cmath>

#include "art.h"
#include "shapes.h"
#include "transform.h"

namespace kabloomo {
namespace {

using raster::Argb;

constexpr std::uint32_t kInk = Argb(255, 40, 24, 10);
constexpr std::uint32_t kPill = Argb(255, 46, 125, 50);
constexpr std::uint32_t kHighlight = Argb(255, 255, 221, 40);

// A button's face: a shaded pill with a light rim.
raster::Canvas Pill(int w, int h) {
  raster::Canvas pill(w, h);
  const double r = h / 2.0;
  raster::FillRoundedRect(pill, 0, 0, w, h, r, raster::Solid(Argb(255, 20, 60, 20)));
  raster::FillRoundedRect(pill, 1, 1, w - 2, h - 2, r - 1, raster::Solid(Argb(255, 180, 230, 140)));
  raster::FillRoundedRect(pill, 2, 2, w - 4, h - 4, r - 2,
                          raster::LinearGradient(0, 2, raster::Lighter(kPill, 0.3), 0, h - 2, raster::Lighter(kPill, -0.35)));
  return pill;
}

// The room for a button's word inside its pill.
int LabelWidth(int w, int h) { return w - h / 2 - 4; }

raster::Canvas WordButton(const std::string& word, int w, int h, int size = 0) {
  raster::Canvas button = Pill(w, h);
  button.draw(Word(word, LabelWidth(w, h), h - 6, Argb(255, 255, 255, 255), kInk, 1, size), h / 4 + 2, 3);
  return button;
}

// The ring drawn over a selected button.
raster::Canvas Highlight(int w, int h) {
  raster::Canvas ring(w, h);
  const double r = h / 2.0;
  raster::Fill(ring, raster::Without(raster::RoundedRect(0, 0, w, h, r), raster::RoundedRect(3, 3, w - 6, h - 6, r - 3)),
               0, 0, w, h, raster::Solid(kHighlight));
  return ring;
}

raster::Canvas ArrowButton(int direction) {  // -1 previous, +1 next
  raster::Canvas button = Pill(42, 16);
  const double c = 21, s = direction * 6;
  raster::FillPolygon(button, {c + s, 8, c - s, 3, c - s, 13}, raster::Solid(Argb(255, 255, 255, 255)));
  return button;
}

raster::Canvas HomeButton(const Tools& tools) {
  raster::Canvas button = Pill(42, 16);
  button.draw(tools.Emoji(U'\U0001F3E0', 14, 14), 14, 1);
  return button;
}

// Icons beside the three buttons of the title or choice screen, each in the
// middle of its button's 45-pixel row.
raster::Canvas IconColumn(const Tools& tools, const char32_t (&icons)[3]) {
  raster::Canvas column(48, 135);
  for (int i = 0; i < 3; ++i) column.draw(tools.Emoji(icons[i], 38, 38), 4, 45 * i + 4);
  return column;
}

raster::Canvas Logo(const Tools& tools) {
  raster::Canvas logo(240, 60);
  logo.draw(tools.Emoji(U'\U0001F95A', 26, 26), 4, 28);
  logo.draw(tools.Emoji(U'\U0001F95A', 26, 26), 210, 28);
  raster::Canvas word = Word("Kabloomo", 196, 54, Argb(255, 255, 180, 30), Argb(255, 90, 30, 0), 3);
  // Brighter at the top of the letters.
  for (int y = 0; y < word.height; ++y) {
    for (int x = 0; x < word.width; ++x) {
      const std::uint32_t p = word.at(x, y);
      if ((p & 0xFFFFFF) == 0xFFB41E) word.set(x, y, raster::Mix(Argb(255, 255, 240, 120), p, y / 40.0));
    }
  }
  logo.draw(word, 22, 3);
  return logo;
}

raster::Canvas Ground(const Tools& tools, int height) {
  raster::Canvas ground(240, height);
  const int soil = height - 30;
  raster::Fill(ground, [&](double x, double y) { return y > height - 34 + 5 * std::sin(x / 23.0); }, 0, 0, 240, height,
               raster::LinearGradient(0, height - 34, Argb(255, 96, 160, 60), 0, height, Argb(255, 60, 110, 40)));
  if (soil > 20) {
    // The taller screen shows a dinosaur at the edge of the clearing.
    ground.draw(tools.Emoji(U'\U0001F995', 70, 70), 160, soil - 58);
    ground.draw(tools.Emoji(U'\U0001F333', 60, 60), 0, soil - 48);
  }
  ground.draw(tools.Emoji(U'\U0001F33F', 26, 26), 40, height - 30);
  ground.draw(tools.Emoji(U'\U0001F95A', 14, 14), 72, height - 16);
  ground.draw(tools.Emoji(U'\U0001F95A', 12, 12), 86, height - 13);
  ground.draw(tools.Emoji(U'\U0001F344', 18, 18), 130, height - 22);
  ground.draw(tools.Emoji(U'\U0001F331', 20, 20), 200, height - 24);
  return ground;
}

raster::Canvas ExitMark() {
  raster::Canvas mark(16, 16);
  raster::FillEllipse(mark, 8, 8, 7.9, 7.9, raster::Solid(Argb(255, 90, 10, 10)));
  raster::FillEllipse(mark, 8, 8, 6.9, 6.9, raster::Shaded(1, 1, 14, 14, Argb(255, 220, 40, 40)));
  raster::DrawSegment(mark, 5, 5, 11, 11, 2.2, raster::Solid(Argb(255, 255, 255, 255)));
  raster::DrawSegment(mark, 11, 5, 5, 11, 2.2, raster::Solid(Argb(255, 255, 255, 255)));
  return mark;
}

constexpr char32_t kTypeIcons[3] = {U'\U0001F996', U'\u23F3', U'\U0001F4D6'};
constexpr char32_t kLevelIcons[3] = {U'\U0001F423', U'\U0001F995', U'\U0001F996'};

}  // namespace

void AddScreenArt(const Tools& tools, int mode, std::vector<vuvpack::Sprite>& out) {
  out.push_back(ToSprite(87, Logo(tools)));
  for (int i = 0; i < 3; ++i) out.push_back(ToSprite(90 + i, tools.Emoji(kTypeIcons[i], 40, 40)));
  // The ground reaches from its place on the title screen to the bottom.
  out.push_back(ToSprite(100, Ground(tools, mode == 68 ? 122 : 50)));
  out.push_back(ToSprite(101, IconColumn(tools, kTypeIcons)));
  out.push_back(ToSprite(102, IconColumn(tools, kLevelIcons)));
  out.push_back(ToSprite(103, ArrowButton(-1)));
  out.push_back(ToSprite(104, ArrowButton(1)));
  out.push_back(ToSprite(105, HomeButton(tools)));
  out.push_back(ToSprite(128, ExitMark()));
  out.push_back(ToSprite(129, Highlight(115, 30)));
  out.push_back(ToSprite(130, Highlight(65, 23)));
  out.push_back(ToSprite(131, Highlight(42, 16)));
}

void AddScreenWords(const Words& words, std::vector<vuvpack::Sprite>& out) {
  const std::uint32_t titleInk = Argb(255, 255, 214, 40), titleEdge = Argb(255, 70, 30, 0);
  // Clear of the exit mark in the top right corner.
  constexpr int kTitleWidth = 196;
  const int titleSize =
      std::min(WordSize(words.endless, kTitleWidth, 50, 3), WordSize(words.stomped, kTitleWidth, 50, 3));
  for (auto [id, word] : {std::pair{88, &words.endless}, std::pair{89, &words.stomped}}) {
    out.push_back(ToSprite(id, Centred(Word(*word, kTitleWidth, 50, titleInk, titleEdge, 3, titleSize), 240, 50)));
  }
  // Short words would outgrow the long ones beside them.
  constexpr int kButtonSize = 17;
  const std::string* labels[] = {&words.stomped, &words.endless, &words.instructions,
                                 &words.easy,    &words.normal,  &words.hard};
  for (int i = 0; i < 6; ++i) out.push_back(ToSprite(93 + i, WordButton(*labels[i], 115, 30, kButtonSize)));
  out.push_back(ToSprite(99, WordButton(words.back, 65, 23, kButtonSize)));
}

}  // namespace kabloomo
