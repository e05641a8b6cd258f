// GDI bitmaps from device-independent bitmaps, as LoadBitmap makes them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ce/types.h"

namespace ce::detail {

// The `size` bytes of a DIB (a BITMAP resource) as a new bitmap: monochrome
// for 1 bit per pixel, else 16-bit. Null when the reader refuses them.
HBITMAP BitmapFromDib(const std::uint8_t* data, std::size_t size);

}  // namespace ce::detail
