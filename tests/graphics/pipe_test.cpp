// The graphics pipe: records run in order across automatic flushes, the
// commands it refuses or steps over, failing commands that draw nothing,
// and the clipping of fills and gradients to the drawing plane.
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "pipe_blobs.h"
#include "screen_game.h"
#include "vuv/graphics/blob.h"
#include "vuv/graphics/pipe.h"
#include "vuv/graphics/pixel.h"
#include "vuv/graphics/planes.h"
#include "vuv/graphics/screen.h"

namespace {

using screengame::TheGame;

constexpr int kW = 240;
constexpr int kH = 268;
constexpr std::int16_t kPicture = 2;  // a 20 x 12 plane of stripes
constexpr std::uint16_t kRed = 0xF800, kBlue = 0x001F, kGreen = 0x07E0, kWhite = 0xFFFF;

std::uint16_t* Pixels(const ZQPlane* plane) { return static_cast<std::uint16_t*>(ZQGetPlaneBits(plane, 0)); }

std::vector<std::uint16_t> Snapshot() {
  const ZQPlane* p = ZQGetDrawingPlane();
  const std::uint16_t* px = Pixels(p);
  return {px, px + p->width * p->height};
}

// The drawing plane cleared to black, then `draw`; what it shows.
std::vector<std::uint16_t> Drawn(const std::function<void()>& draw) {
  ZQFillPlane(255);
  draw();
  return Snapshot();
}

// Runs `body` in the first frame, with blobs 1 (a red disc), 2 (a blue
// disc) and 3 (a green 8 x 8 square) in the map and the picture plane made.
void RunWithBlobs(const std::function<void()>& body) {
  TheGame() = screengame::Game{};
  TheGame().onStart = [] {
    ZQSetLogicalScreen(16, kW, kH);
    return ZQCreateBackBuffer(kW, kH);
  };
  TheGame().onFrame = [&body] {
    pipeblobs::Picture square{3, 8, 8, std::vector<int>(64, 2)};
    std::vector<std::uint8_t> bytes = pipeblobs::BlobSet(
        {kRed, kBlue, kGreen, kWhite}, {pipeblobs::Disc(1, 12, 0, 3), pipeblobs::Disc(2, 12, 1, 3), square});
    ZQBlobSet set;
    EXPECT_EQ(set.loadFromMemory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0), 0);
    EXPECT_EQ(ZQCreatePlane(kPicture, 20, 12, 0), 0);
    std::uint16_t* px = Pixels(ZQGetPlane(kPicture, 0));
    for (int i = 0; i < 20 * 12; ++i) px[i] = static_cast<std::uint16_t>((i % 20) * 0x0841 + (i / 20) * 0x1000);
    body();
    ZQDeletePlane(kPicture);
    return true;
  };
  EXPECT_EQ(screengame::RunGame({}), 0);
  EXPECT_EQ(TheGame().frames, 1);
}

TEST(GraphicsPipe, The205thBlobFlushesTheFirst204InOrder) {
  RunWithBlobs([] {
    // Blobs 1 and 2 in turn, each a little further along, so that each
    // covers most of the one before: any reordering shows.
    auto at = [](int i) {
      return std::pair<std::int16_t, std::int16_t>(static_cast<std::int16_t>(i % 200),
                                                   static_cast<std::int16_t>(i / 5));
    };
    auto direct = [&](int count) {
      return Drawn([&] {
        for (int i = 0; i < count; ++i) ZQDrawBlob(static_cast<ZQBlobId>(1 + i % 2), at(i).first, at(i).second, 0, 256);
      });
    };
    std::vector<std::uint16_t> first204 = direct(204), all205 = direct(205);
    ZQFillPlane(255);
    ZQGraphicsPipe pipe(4096);
    for (int i = 0; i < 204; ++i)
      ASSERT_EQ(pipe.addBlob(static_cast<ZQBlobId>(1 + i % 2), at(i).first, at(i).second, 0, 256), 0);
    EXPECT_EQ(pipe.freeBytes(), 16u);
    EXPECT_EQ(Snapshot(), Drawn([] {})) << "queued commands drew before the flush";
    ZQFillPlane(255);
    ASSERT_EQ(pipe.addBlob(static_cast<ZQBlobId>(1 + 204 % 2), at(204).first, at(204).second, 0, 256), 0);
    EXPECT_EQ(pipe.freeBytes(), 4096u - 20u);
    EXPECT_EQ(Snapshot(), first204);
    pipe.flush();
    EXPECT_EQ(pipe.freeBytes(), 4096u);
    EXPECT_EQ(Snapshot(), all205);
  });
}

// One random frame of every kind of command, through a pipe that holds all
// of it and through one that flushes itself every few records.
TEST(GraphicsPipe, ManyAutomaticFlushesDrawAsOnePass) {
  RunWithBlobs([] {
    auto frame = [](ZQGraphicsPipe& pipe) {
      std::mt19937 random(99);
      auto coordinate = [&](int range) {
        return static_cast<std::int16_t>(static_cast<int>(random() % (range + 40)) - 20);
      };
      auto alpha = [&] { return static_cast<std::uint16_t>(random() % 3 == 0 ? 256 : random() % 257); };
      for (int i = 0; i < 500; ++i) {
        std::uint16_t flags = random() % 4 == 0 ? 0x4000 : 0;
        switch (random() % 6) {
          case 0:
            pipe.addBlob(static_cast<ZQBlobId>(1 + random() % 3), coordinate(kW), coordinate(kH),
                         flags | (random() % 2 ? 0x1000 : 0), alpha());
            break;
          case 1:
            pipe.addBlob(ZQGetBlob(static_cast<ZQBlobId>(1 + random() % 3)), coordinate(kW), coordinate(kH), flags,
                         alpha());
            break;
          case 2:
            pipe.addFill(static_cast<std::uint16_t>(random()), coordinate(kW), coordinate(kH),
                         static_cast<std::int16_t>(random() % 60), static_cast<std::int16_t>(random() % 60), flags,
                         alpha());
            break;
          case 3:
            pipe.addGradientFill(static_cast<std::uint16_t>(random()), static_cast<std::uint16_t>(random()),
                                 coordinate(kW), coordinate(kH), static_cast<std::int16_t>(random() % 60),
                                 static_cast<std::int16_t>(random() % 60), flags, alpha());
            break;
          case 4:
            pipe.addPlaneRect(kPicture, static_cast<std::int16_t>(random() % 10),
                              static_cast<std::int16_t>(random() % 6), coordinate(kW), coordinate(kH), 10, 6, 0);
            break;
          default:
            pipe.addRotatedPlane(kPicture, coordinate(kW), coordinate(kH), 0, alpha(),
                                 static_cast<std::int16_t>(random() % 256));
            break;
        }
      }
      pipe.flush();
    };
    ZQGraphicsPipe large(64 * 1024), small(100);
    std::vector<std::uint16_t> once = Drawn([&] { frame(large); });
    EXPECT_EQ(Drawn([&] { frame(small); }), once);
    EXPECT_NE(once, Drawn([] {}));
  });
}

TEST(GraphicsPipe, WhatIsNotQueued) {
  RunWithBlobs([] {
    ZQGraphicsPipe pipe(4096);
    struct Case {
      const char* what;
      std::function<ZQStatus()> add;
    };
    const Case cases[] = {
        {"blob at alpha 0", [&] { return pipe.addBlob(1, 0, 0, 0, 0); }},
        {"blob record at alpha 0", [&] { return pipe.addBlob(ZQGetBlob(1), 0, 0, 0, 0); }},
        {"fill at alpha 0", [&] { return pipe.addFill(kRed, 0, 0, 5, 5, 0, 0); }},
        {"gradient at alpha 0", [&] { return pipe.addGradientFill(kRed, kBlue, 0, 0, 5, 5, 0, 0); }},
        {"rotated at alpha 0", [&] { return pipe.addRotatedPlane(kPicture, 50, 50, 0, 0, 3); }},
        {"rectangle of an inactive plane", [&] { return pipe.addPlaneRect(1, 0, 0, 0, 0, 5, 5, 0); }},
        {"rectangle of a plane outside the table", [&] { return pipe.addPlaneRect(40, 0, 0, 0, 0, 5, 5, 0); }},
        {"rotated inactive plane", [&] { return pipe.addRotatedPlane(1, 50, 50, 0, 256, 3); }},
        {"angle 256", [&] { return pipe.addRotatedPlane(kPicture, 50, 50, 0, 256, 256); }},
        {"angle -1", [&] { return pipe.addRotatedPlane(kPicture, 50, 50, 0, 256, -1); }},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      EXPECT_EQ(c.add(), 0);
      EXPECT_EQ(pipe.freeBytes(), 4096u);
    }

    // Without automatic flushing a full pipe answers -2 and keeps what it has.
    ZQGraphicsPipe full(48);
    full.setAutoFlush(0);
    EXPECT_EQ(full.addFill(kRed, 0, 0, 5, 5, 0, 256), 0);
    EXPECT_EQ(full.addFill(kBlue, 0, 0, 5, 5, 0, 256), 0);
    EXPECT_EQ(full.addBlob(1, 0, 0, 0, 256), -2);
    EXPECT_EQ(full.freeBytes(), 0u);
    EXPECT_EQ(Drawn([&] { full.flush(); })[0], kBlue);

    // A record larger than the whole pipe is refused even with automatic
    // flushing, and what was queued stays queued.
    ZQGraphicsPipe tiny(24);
    EXPECT_EQ(tiny.addBlob(1, 0, 0, 0, 256), 0);
    EXPECT_EQ(tiny.addGradientFill(kRed, kBlue, 0, 0, 5, 5, 0, 256), -2);
    EXPECT_EQ(tiny.allocate(25), nullptr);
    EXPECT_EQ(tiny.freeBytes(), 4u);
    ZQGraphicsPipe none(0);
    EXPECT_EQ(none.addFill(kRed, 0, 0, 5, 5, 0, 256), -2);
  });
}

TEST(GraphicsPipe, FailingAndUnknownRecordsDrawNothingAndTheRestRuns) {
  RunWithBlobs([] {
    std::vector<std::uint16_t> fillsOnly = Drawn([] {
      ZQGraphicsPipe pipe(4096);
      pipe.addFill(kRed, 10, 10, 30, 30, 0, 256);
      pipe.addFill(kBlue, 20, 20, 30, 30, 0, 128);
      pipe.flush();
    });
    EXPECT_EQ(Drawn([] {
                ZQGraphicsPipe pipe(4096);
                pipe.addFill(kRed, 10, 10, 30, 30, 0, 256);
                pipe.addBlob(2000, 15, 15, 0, 256);  // outside the blob map
                pipe.addBlob(40, 15, 15, 0, 256);    // an empty map entry
                ASSERT_EQ(ZQCreatePlane(1, 20, 20, 0), 0);
                pipe.addPlaneRect(1, 0, 0, 15, 15, 20, 20, 0);
                pipe.addRotatedPlane(1, 30, 30, 0, 200, 9);
                ZQDeletePlane(1);                       // gone before the flush
                std::uint8_t* odd = pipe.allocate(12);  // a record of a type the pipe does not know
                for (int i = 0; i < 12; ++i)
                  odd[i] = static_cast<std::uint8_t>(i == 0 ? 9 : i == 4 ? 12 : i < 8 ? 0 : 0xEE);
                pipe.addFill(kBlue, 20, 20, 30, 30, 0, 128);
                pipe.flush();
              }),
              fillsOnly);
    // reset discards without drawing.
    EXPECT_EQ(Drawn([] {
                ZQGraphicsPipe pipe(4096);
                pipe.addFill(kRed, 10, 10, 30, 30, 0, 256);
                pipe.reset();
                pipe.flush();
              }),
              Drawn([] {}));
  });
}

TEST(GraphicsPipe, FillsAndGradientsClipToTheDrawingPlane) {
  RunWithBlobs([] {
    ZQGraphicsPipe pipe(4096);
    auto row = [](int y) {
      std::vector<std::uint16_t> s = Snapshot();
      return std::vector<std::uint16_t>(s.begin() + y * kW, s.begin() + (y + 1) * kW);
    };
    ZQFillPlane(255);
    pipe.addFill(kWhite, -10, 5, 30, 2, 0, 256);
    pipe.flush();
    std::vector<std::uint16_t> r = row(5);
    for (int x = 0; x < 24; ++x) EXPECT_EQ(r[static_cast<std::size_t>(x)], x < 20 ? kWhite : 0) << x;
    EXPECT_EQ(row(4)[0], 0);

    // Nothing for a negative width or height, nor below or right of the plane.
    std::vector<std::uint16_t> blank = Drawn([] {});
    EXPECT_EQ(Drawn([&] {
                pipe.addFill(kWhite, 50, 50, -5, 10, 0, 256);
                pipe.addFill(kWhite, 50, 50, 10, -5, 0, 256);
                pipe.addGradientFill(kWhite, kRed, 50, 50, -3, 10, 0, 256);
                pipe.addFill(kWhite, 0, kH, 20, 4, 0, 256);
                pipe.addGradientFill(kWhite, kRed, 0, kH, 20, 4, 0, 256);
                pipe.addGradientFill(kWhite, kRed, kW, 0, 20, 4, 0, 256);
                pipe.flush();
              }),
              blank);

    // Past the right and the bottom edge: up to the plane's last column and row.
    std::vector<std::uint16_t> corner = blank;
    for (int y = kH - 3; y < kH; ++y) {
      for (int x = kW - 5; x < kW; ++x) corner[static_cast<std::size_t>(y * kW + x)] = kWhite;
    }
    EXPECT_EQ(Drawn([&] {
                pipe.addFill(kWhite, kW - 5, kH - 3, 20, 10, 0, 256);
                pipe.flush();
              }),
              corner);
    EXPECT_EQ(Drawn([&] {
                pipe.addGradientFill(kWhite, kWhite, kW - 5, kH - 3, 20, 10, 0, 256);
                pipe.flush();
              }),
              corner);

    // A gradient cut at the top starts with the top colour on the first row
    // that shows; the last row stops short of the bottom colour.
    ZQFillPlane(255);
    pipe.addGradientFill(kWhite, 0, 3, -6, 4, 8, 0, 256);
    pipe.flush();
    EXPECT_EQ(row(0)[3], kWhite);
    EXPECT_NE(row(1)[3], kWhite);
    EXPECT_NE(row(1)[3], 0);
    EXPECT_EQ(row(2)[3], 0);  // its rows end at y = 2
  });
}

TEST(GraphicsPipe, RotatedPlaneAtAngle0IsAMaskedCopyCentred) {
  RunWithBlobs([] {
    const ZQPlane* picture = ZQGetPlane(kPicture, 0);
    std::vector<std::uint16_t> copy = Drawn([&] { ZQSpriteDraw(picture, 0, 0, 90, 94, 20, 12); });
    ZQGraphicsPipe pipe(4096);
    for (std::uint16_t alpha : {256, 255}) {
      EXPECT_EQ(Drawn([&] {
                  pipe.addRotatedPlane(kPicture, 100, 100, 0, alpha, 0);
                  pipe.flush();
                }),
                copy)
          << alpha;
    }
    EXPECT_NE(Drawn([&] {
                pipe.addRotatedPlane(kPicture, 100, 100, 0, 200, 0);
                pipe.flush();
              }),
              copy);
    EXPECT_NE(Drawn([&] {
                pipe.addRotatedPlane(kPicture, 100, 100, 0, 256, 64);
                pipe.flush();
              }),
              copy);
    // A plane rectangle lands where it is told.
    EXPECT_EQ(Drawn([&] {
                pipe.addPlaneRect(kPicture, 4, 2, 30, 40, 10, 6, 0);
                pipe.flush();
              }),
              Drawn([&] { ZQSpriteDraw(picture, 4, 2, 30, 40, 10, 6); }));
  });
}

TEST(GraphicsPipe, BlobRecordsAndIdsDrawAlike) {
  RunWithBlobs([] {
    ZQGraphicsPipe pipe(4096);
    std::vector<std::uint16_t> byId = Drawn([&] {
      pipe.addBlob(1, 30, 30, 0x1000, 180);
      pipe.addBlob(2, 34, 30, 0x0800, 256);
      pipe.flush();
    });
    EXPECT_NE(byId, Drawn([] {}));
    EXPECT_EQ(Drawn([&] {
                pipe.addBlob(ZQGetBlob(1), 30, 30, 0x1000, 180);
                pipe.addBlob(ZQGetBlob(2), 34, 30, 0x0800, 256);
                pipe.flush();
              }),
              byId);
    // Bit 0 of an id command's flags does not turn it into a record reference.
    EXPECT_EQ(Drawn([&] {
                pipe.addBlob(1, 30, 30, 0x1001, 180);
                pipe.addBlob(2, 34, 30, 0x0801, 256);
                pipe.flush();
              }),
              byId);
  });
}

}  // namespace
