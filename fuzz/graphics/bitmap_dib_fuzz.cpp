// BITMAP resources as planes load them, on arbitrary bytes split into an
// image and a mask: each DIB the reader accepts becomes a bitmap of its
// size (monochrome or 16-bit) that copies into a 16-bit DIB section of the
// same size; nothing stays alive afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ce/gdi.h"
#include "dib_load.h"
#include "plane_fuzz_device.h"
#include "vuv/graphics/planes.h"

namespace {

struct Size {
  long width = 0, height = 0;
};

Size SizeOf(ce::HGDIOBJ bitmap) {
  ce::BITMAP info{};
  if (!bitmap || !ce::GetObject(bitmap, sizeof info, &info)) return {};
  return Size{info.bmWidth, info.bmHeight};
}

// The DIB's bitmap copied as the plane loader copies it; its size, or 0 x 0.
Size Copied(const std::uint8_t* data, std::size_t size) {
  ce::HBITMAP loaded = ce::detail::BitmapFromDib(data, size);
  if (!loaded) return {};
  Size s = SizeOf(loaded);
  ce::HGDIOBJ copy = ZQCopyBitmapToDIB(loaded);
  ce::DeleteObject(loaded);
  Size c = SizeOf(copy);
  if (!copy || c.width != s.width || c.height != s.height) std::abort();
  ce::DeleteObject(copy);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  planefuzz::StartOnce();
  const int live = planefuzz::LiveObjects();
  if (size < 3) return 0;
  // Two bytes say where the mask starts; 0 means there is none.
  std::size_t split = static_cast<std::size_t>(data[0] | data[1] << 8);
  const std::uint8_t* body = data + 2;
  std::size_t bodySize = size - 2;
  if (split == 0 || split >= bodySize) split = bodySize;
  Copied(body, split);
  if (split < bodySize) Copied(body + split, bodySize - split);
  if (planefuzz::LiveObjects() != live) std::abort();
  return 0;
}
