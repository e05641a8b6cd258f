// The thick line of the slingshot's bands and the aim guide, drawn straight
// into the back buffer: the engine's line drawer on the processors it is
// fast on, else our own loop, which never writes outside the buffer.
#include <cstdlib>

#include "calls.h"
#include "layout_table.h"
#include "screens.h"
#include "vuv/graphics/pixel.h"
#include "vuv/graphics/planes.h"
#include "vuv/graphics/screen.h"
#include "vuv/system.h"

namespace kabloomo {
namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

// One pixel wide: the longer axis steps every pixel; the error, started at
// half the major length, gains the minor length before each pixel.
void PlainLine(ZQPlane* plane, std::uint16_t* pixels, int x0, int y0, int x1, int y1, std::uint16_t colour) {
  int dx = x1 - x0, dy = y1 - y0;
  bool xMajor = std::abs(dx) >= std::abs(dy);
  int major = xMajor ? std::abs(dx) : std::abs(dy), minor = xMajor ? std::abs(dy) : std::abs(dx);
  int majorStep = Sign(xMajor ? dx : dy), minorStep = Sign(xMajor ? dy : dx);
  int error = major / 2, x = x0, y = y0;
  for (int i = 0; i <= major; ++i) {
    error += minor;
    if (error >= major) {
      if (xMajor)
        y += minorStep;
      else
        x += minorStep;
      error -= major;
    }
    if (x >= 0 && y >= 0 && x < plane->width && y < plane->height) pixels[y * plane->rowLength + x] = colour;
    if (xMajor)
      x += majorStep;
    else
      y += majorStep;
  }
}

// The processors the engine's line drawer is fast on.
bool LineThroughEngine(std::uint32_t processorType) { return processorType == 0x100000 || processorType == 0x1000000; }

}  // namespace

void DrawThickLine(std::int16_t x0, std::int16_t y0, std::int16_t x1, std::int16_t y1, std::uint16_t colour,
                   std::uint8_t width, std::uint8_t vertical) {
  const int maxX = 2 * L(407), maxY = 2 * L(406);
  if (x0 < 0 || x1 < 0 || x0 > maxX || x1 > maxX || y0 < 0 || y1 < 0 || y0 > maxY || y1 > maxY) return;
  int ax = x0, ay = y0, bx = x1, by = y1;
  if (width > 1) {
    int half = width / 2;
    if (vertical) {
      ax -= half;
      bx -= half;
    } else {
      ay -= half;
      by -= half;
    }
  }
  const bool engine = LineThroughEngine(ZQGetProcessorType());
  ZQDrawToBackBuffer();
  ZQPlane* plane = ZQGetDrawingPlane();
  auto* pixels = plane ? static_cast<std::uint16_t*>(ZQGetPlaneBits(plane, 0)) : nullptr;
  if (!engine && !pixels) return;
  for (int copy = 0; copy < width; ++copy) {
    if (engine)
      ZQDrawLineRGB565(static_cast<std::int16_t>(ax), static_cast<std::int16_t>(ay), static_cast<std::int16_t>(bx),
                       static_cast<std::int16_t>(by), colour);
    else
      PlainLine(plane, pixels, ax, ay, bx, by, colour);
    if (vertical) {
      ++ax;
      ++bx;
    } else {
      ++ay;
      ++by;
    }
  }
}

}  // namespace kabloomo
