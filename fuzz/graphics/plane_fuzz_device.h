// The device and graphics layer the plane fuzz targets draw on: started once
// per process, headless, with a 64 x 64 back buffer and no program.
#pragma once

namespace planefuzz {

void StartOnce();
int LiveObjects();  // bitmaps, brushes and pens alive

}  // namespace planefuzz
