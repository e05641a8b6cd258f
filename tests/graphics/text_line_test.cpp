// A headless run of the text-line program: in its screenshot the two fonts
// have different extent heights, each part of the line shows ink, and all
// ink lies inside the boxes the device measures for the parts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ce/gdi.h"
#include "ce/testing.h"
#include "headless_screenshot.h"
#include "text_line.h"

namespace {

// The parts' boxes, measured by this process's own device with the fonts
// the program makes.
std::vector<ce::RECT> MeasuredBoxes() {
  ce::testing::StartDevice();
  ce::HDC dc = ce::CreateCompatibleDC(nullptr);
  std::vector<ce::RECT> boxes;
  for (const textline::Part& p : textline::kParts) {
    ce::HFONT font =
        ce::CreateFont(p.height, 0, 0, 0, p.bold ? ce::FW_BOLD : 0, p.italic, 0, 0, 0, 0, 0, 0, 0, u"Tahoma");
    ce::HGDIOBJ old = ce::SelectObject(dc, font);
    ce::SIZE size{};
    ce::GetTextExtentPoint(dc, p.text, static_cast<int>(std::u16string(p.text).size()), &size);
    boxes.push_back(ce::RECT{p.x, p.y, p.x + size.cx, p.y + size.cy});
    ce::SelectObject(dc, old);
    ce::DeleteObject(font);
  }
  ce::DeleteDC(dc);
  return boxes;
}

TEST(TextLine, TwoFontsOfDifferentHeightsInkOnlyInsideTheirBoxes) {
  ASSERT_TRUE(netpbm::Installed("pngtopnm")) << "netpbm is part of the test set-up";
  std::vector<ce::RECT> boxes = MeasuredBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].bottom - boxes[0].top, boxes[1].bottom - boxes[1].top);
  EXPECT_EQ(boxes[0].bottom - boxes[0].top, textline::kParts[0].height);
  EXPECT_EQ(boxes[1].bottom - boxes[1].top, textline::kParts[1].height);

  auto image = HeadlessScreenshot(TEXTLINE_PROGRAM, "textline");
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 240);
  ASSERT_EQ(image->height, 320);
  int inked[2] = {0, 0}, outside = 0;
  for (int y = 0; y < 320; ++y) {
    for (int x = 0; x < 240; ++x) {
      const std::uint8_t* p = &image->rgb[(static_cast<std::size_t>(y) * 240 + x) * 3];
      if (p[0] == 255 && p[1] == 255 && p[2] == 255) continue;
      bool in = false;
      for (int i = 0; i < 2; ++i) {
        const ce::RECT& b = boxes[static_cast<std::size_t>(i)];
        if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) in = true, ++inked[i];
      }
      if (!in) ++outside;
    }
  }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(inked[0], 30);
  EXPECT_GT(inked[1], 100);
}

}  // namespace
