// LoadBitmap: a BITMAP resource, checked by the DIB reader, becomes a GDI
// bitmap. Colour DIBs take the display's format at once, so every later copy
// is a plain 16-bit one; 1-bit DIBs stay monochrome, so that a copy paints
// them in the destination DC's text and background colours (masks rely on
// that).
#include "dib_load.h"

#include <cstdio>

#include "bitmap_resource.h"
#include "bundle.h"
#include "ce/gdi.h"
#include "ce/resources.h"
#include "gdi_objects.h"

namespace ce {
namespace {

constexpr std::size_t kBitCountOffset = 14;

// An RGB565 pixel of a 1-bit DIB's colour table: 1 when nearer white.
std::uint8_t MonoBit(std::uint16_t p) {
  int r = (p >> 11) << 3, g = ((p >> 5) & 63) << 2, b = (p & 31) << 3;
  return r + g + b >= 383 ? 1 : 0;
}

}  // namespace

namespace detail {

HBITMAP BitmapFromDib(const std::uint8_t* data, std::size_t size) {
  bitmap::Image image;
  bitmap::Status status = data ? bitmap::Parse(data, size, image) : bitmap::Status::Truncated;
  if (status != bitmap::Status::Ok) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The reader accepted the header, so the bit count is there.
  if (bundle::ReadU16LE(data + kBitCountOffset) == 1) {
    std::vector<std::uint8_t> bits(image.pixels.size());
    for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = MonoBit(image.pixels[i]);
    return NewMonochromeBitmap(image.width, image.height, std::move(bits));
  }
  return NewColourBitmap(image.width, image.height, std::move(image.pixels));
}

}  // namespace detail

HBITMAP LoadBitmap(HINSTANCE instance, LPCWSTR name) {
  HRSRC found = FindResource(instance, name, RT_BITMAP());
  if (!found) return nullptr;
  const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(instance, found)));
  HBITMAP bitmap = detail::BitmapFromDib(data, SizeofResource(instance, found));
  if (!bitmap) std::fprintf(stderr, "vuv: a BITMAP resource is malformed or too large\n");
  return bitmap;
}

}  // namespace ce
