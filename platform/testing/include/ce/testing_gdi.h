// The GDI for tests: what is alive, and the faults and depths a real device
// may show. Starting the device resets all of it.
#pragma once

namespace ce::testing {

// DCs not yet released or deleted (windows' DCs and memory DCs alike), and
// of them the windows' DCs.
int LiveDCs();
int LiveWindowDCs();
// Bitmaps, brushes and pens not yet deleted (stock objects never count),
// and how many were ever made.
int LiveGdiObjects();
int GdiObjectsMade();

// What GetDeviceCaps(BITSPIXEL) answers; 16 until changed.
void SetDisplayDepth(int bitsPerPixel);
// Makes every later DIB section, or compatible bitmap, fail as on a device
// out of memory.
void FailBitmaps(bool dibSections, bool compatibleBitmaps);

}  // namespace ce::testing
