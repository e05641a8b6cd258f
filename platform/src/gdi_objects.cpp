// GDI objects: bitmaps and DIB sections, brushes, pens, the stock objects,
// GetObject and DeleteObject, and the tests' counts and knobs.
#include "gdi_objects.h"

#include <memory>
#include <new>
#include <string>
#include <unordered_map>

#include "ce/testing_gdi.h"
#include "device.h"

namespace ce {
namespace detail {
namespace {

// Stock objects sit at fixed handles, kStockBase + their index.
constexpr std::uintptr_t kStockBase = 0x50000;
// Nine with the standard indices, 0 to 8, matching the list of MakeStock calls in Stock.
constexpr int kStockCount = NULL_PEN + 1;
// This and the font's index lie beyond kStockCount, so StockObject cannot hand them out; they are
// reached through DefaultBitmap and DefaultFont.
constexpr int kDefaultBitmapIndex = 16;
constexpr int kDefaultFontIndex = 17;
// Created objects start above the DC handles' base of 0x1000000; at 4 per handle, some four
// million DCs fit before the two ranges meet.
constexpr std::uintptr_t kObjectBase = 0x2000000;
// No bitmap may exceed this many pixels (64 MiB at 32 bits).
constexpr long long kMaxPixels = 1LL << 24;

// Owns the created objects. Each sits behind its own pointer, so a GdiObject* stays valid while
// others come and go. The tests' knobs live here too, so ForgetGdiObjects resets them with the
// objects.
struct ObjectTable {
  std::unordered_map<std::uintptr_t, std::unique_ptr<GdiObject>> live;
  std::uintptr_t next = kObjectBase;
  int made = 0;
  int displayDepth = 16;
  bool failDibSections = false;
  bool failCompatibleBitmaps = false;
};

ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

// Indices 1..3 (the grey brushes) are no stock objects of this device.
bool IsStockIndex(int index) { return index == WHITE_BRUSH || (index >= BLACK_BRUSH && index < kStockCount); }

GdiObject MakeStock(int index) {
  GdiObject o;
  o.stock = true;
  // Relies on the order of the standard indices: brushes come first and the pens start at
  // WHITE_PEN.
  o.kind = index >= WHITE_PEN ? GdiObject::Kind::Pen : GdiObject::Kind::Brush;
  o.null = index == NULL_BRUSH || index == NULL_PEN;
  o.colour = index == WHITE_BRUSH || index == WHITE_PEN ? RGB(255, 255, 255) : 0;
  return o;
}

// Stock objects are static and not in the table, so they are not counted as live and outlast
// ForgetGdiObjects.
GdiObject* Stock(std::uintptr_t handle) {
  static GdiObject stock[kStockCount] = {MakeStock(0), MakeStock(1), MakeStock(2), MakeStock(3), MakeStock(4),
                                         MakeStock(5), MakeStock(6), MakeStock(7), MakeStock(8)};
  static GdiObject defaultBitmap = [] {
    GdiObject o;
    o.kind = GdiObject::Kind::Bitmap;
    o.stock = true;
    o.bitmap.width = o.bitmap.height = 1;
    o.bitmap.pixels16.assign(1, 0);
    return o;
  }();
  static GdiObject defaultFont = [] {
    GdiObject o;
    o.kind = GdiObject::Kind::Font;
    o.stock = true;
    o.font.lfHeight = 14;
    return o;
  }();
  if (handle == kStockBase + kDefaultBitmapIndex) return &defaultBitmap;
  if (handle == kStockBase + kDefaultFontIndex) return &defaultFont;
  if (handle < kStockBase || handle >= kStockBase + kStockCount) return nullptr;
  int index = static_cast<int>(handle - kStockBase);
  // The array has entries for the grey brushes only so that an index can be used directly; their
  // handles are not found.
  return IsStockIndex(index) ? &stock[index] : nullptr;
}

// Takes ownership and gives out the next handle: 0x2000000, then 0x2000004 and so on. Handles are
// not reused until the table is reset.
HGDIOBJ Add(std::unique_ptr<GdiObject> object) {
  ObjectTable& t = Table();
  std::uintptr_t handle = t.next;
  t.next += 4;
  ++t.made;
  t.live.emplace(handle, std::move(object));
  return reinterpret_cast<HGDIOBJ>(handle);
}

// A bitmap object of this size and depth, without pixels yet.
std::unique_ptr<GdiObject> BitmapObject(long long width, long long height, int bitsPixel) {
  auto object = std::make_unique<GdiObject>();
  object->kind = GdiObject::Kind::Bitmap;
  object->bitmap.width = static_cast<int>(width);
  object->bitmap.height = static_cast<int>(height);
  object->bitmap.bitsPixel = bitsPixel;
  return object;
}

// A bitmap of zeroed pixels, or null (with the last error) when the size is
// not positive or too large, or memory runs out.
HBITMAP NewBitmap(long long width, long long height, int bitsPixel, bool dibSection) {
  // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the limit.
  if (width <= 0 || height <= 0 || width * height > kMaxPixels) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto object = BitmapObject(width, height, bitsPixel);
  GdiBitmap& b = object->bitmap;
  b.dibSection = dibSection;
  std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // The pixels are allocated before Add, so running out of memory here leaves no handle behind and
  // does not raise the count of objects made.
  try {
    if (bitsPixel == 32) {
      b.pixels32.assign(count, 0);
    } else {
      b.pixels16.assign(count, 0);
    }
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return static_cast<HBITMAP>(Add(std::move(object)));
}

bool Erase(std::uintptr_t handle) { return Table().live.erase(handle) != 0; }

// Makes a bitmap from pixels the caller already has, moving them in without a copy. Exactly one of
// the two vectors is given, the other pointer being null, and its size must be width x height.
HBITMAP AdoptBitmap(long long width, long long height, int bitsPixel, std::vector<std::uint16_t>* pixels16,
                    std::vector<std::uint8_t>* pixels1) {
  // Multiplied only when both sides are positive; otherwise the size test below fails anyway.
  std::size_t count = width > 0 && height > 0 ? static_cast<std::size_t>(width * height) : 0;
  std::size_t given = pixels16 ? pixels16->size() : pixels1->size();
  if (width <= 0 || height <= 0 || width * height > kMaxPixels || given != count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto object = BitmapObject(width, height, bitsPixel);
  GdiBitmap& b = object->bitmap;
  if (pixels16) b.pixels16 = std::move(*pixels16);
  if (pixels1) b.pixels1 = std::move(*pixels1);
  return static_cast<HBITMAP>(Add(std::move(object)));
}

}  // namespace

// `bits` holds one byte per pixel, not eight pixels to a byte: a 10 x 2 bitmap needs 20 entries.
HBITMAP NewMonochromeBitmap(int width, int height, std::vector<std::uint8_t> bits) {
  return AdoptBitmap(width, height, 1, nullptr, &bits);
}

HBITMAP NewColourBitmap(int width, int height, std::vector<std::uint16_t> pixels) {
  return AdoptBitmap(width, height, 16, &pixels, nullptr);
}

// A view that owns nothing: its pointers hold only while the bitmap lives. One pixel pointer is
// set, and the drawing code picks the pixel format by which one is not null.
Surface GdiBitmap::surface() {
  Surface s;
  s.width = width;
  s.height = height;
  s.bitsPixel = bitsPixel;
  s.pixels16 = pixels16.empty() ? nullptr : pixels16.data();
  s.pixels32 = pixels32.empty() ? nullptr : pixels32.data();
  s.pixels1 = pixels1.empty() ? nullptr : pixels1.data();
  return s;
}

// Null, unknown and erased handles all give null, so callers can pass on a handle they were given
// without checking it first.
GdiObject* FindObject(HGDIOBJ handle) {
  auto key = reinterpret_cast<std::uintptr_t>(handle);
  if (GdiObject* stock = Stock(key)) return stock;
  auto it = Table().live.find(key);
  return it == Table().live.end() ? nullptr : it->second.get();
}

HGDIOBJ StockObject(int index) {
  return IsStockIndex(index) ? reinterpret_cast<HGDIOBJ>(kStockBase + static_cast<std::uintptr_t>(index)) : nullptr;
}

HGDIOBJ DefaultBitmap() { return reinterpret_cast<HGDIOBJ>(kStockBase + kDefaultBitmapIndex); }

HGDIOBJ DefaultFont() { return reinterpret_cast<HGDIOBJ>(kStockBase + kDefaultFontIndex); }

// The counterpart of the count SelectObject raises. When the last DC lets go of an object whose
// deletion was put off, the object is erased here, so pointers to it must not be used after this
// call.
void ReleaseSelection(HGDIOBJ handle) {
  GdiObject* o = FindObject(handle);
  if (!o || o->stock) return;
  if (o->selections > 0) --o->selections;
  if (o->selections == 0 && o->deletePending) Erase(reinterpret_cast<std::uintptr_t>(handle));
}

// Keeps the top 5, 6 and 5 bits of red, green and blue: RGB(255, 128, 0) gives 0xF800 | 0x0400 =
// 0xFC00.
std::uint16_t Pack565(COLORREF c) {
  return static_cast<std::uint16_t>(((GetRValue(c) & 0xF8) << 8) | ((GetGValue(c) & 0xFC) << 3) | (GetBValue(c) >> 3));
}

// A COLORREF has red in its low byte and XRGB has it in the third, so the two swap ends: RGB(255,
// 128, 0) is 0x0080FF as a COLORREF and 0xFF8000 here.
std::uint32_t PackXRGB(COLORREF c) {
  return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
         GetBValue(c);
}

int DisplayDepth() { return Table().displayDepth; }

// Handles start again from kObjectBase, so one kept from before may come to name a new object. DCs
// hold such handles, which is why ForgetGdiState drops the DCs as well.
void ForgetGdiObjects() { Table() = ObjectTable{}; }

}  // namespace detail

// The device's surfaces are 16-bit whatever depth GetDeviceCaps reports.
HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  if (detail::Table().failCompatibleBitmaps) return SetLastError(ERROR_NOT_ENOUGH_MEMORY), nullptr;
  return detail::NewBitmap(width, height, 16, false);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD) {
  // Cleared first, so that every failure below leaves the caller with null.
  if (bits) *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS) return SetLastError(ERROR_INVALID_PARAMETER), nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // With BI_BITFIELDS these entries are the red, green and blue masks. They are read only after
  // that compression is confirmed.
  const DWORD* m = info->bmiColors;
  bool layout = false;
  if (h.biBitCount == 16) {
    // Only 5-6-5 is taken at 16 bits, the layout Pack565 writes. BI_RGB, which means 5-5-5 at this
    // depth, is refused.
    layout = h.biCompression == BI_BITFIELDS && m[0] == 0xF800 && m[1] == 0x07E0 && m[2] == 0x001F;
  } else if (h.biBitCount == 32) {
    layout = h.biCompression == BI_RGB ||
             (h.biCompression == BI_BITFIELDS && m[0] == 0xFF0000 && m[1] == 0xFF00 && m[2] == 0xFF);
  }
  // Bottom-up rows are not offered: the engine asks only for top-down ones.
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || !layout || h.biHeight >= 0) {
    return SetLastError(ERROR_INVALID_PARAMETER), nullptr;
  }
  if (detail::Table().failDibSections) return SetLastError(ERROR_NOT_ENOUGH_MEMORY), nullptr;
  // A negative height means top-down rows, so -480 makes 480 of them. It is widened before the
  // sign changes because the lowest 32-bit value has no positive counterpart.
  HBITMAP bitmap = detail::NewBitmap(h.biWidth, -static_cast<long long>(h.biHeight), h.biBitCount, true);
  if (bitmap && bits) {
    // The caller gets the bitmap's own pixels, so what it writes is what a DC holding the bitmap
    // reads. The address is good until the object is erased, as the vector is not resized after
    // NewBitmap.
    detail::GdiBitmap& b = detail::FindObject(bitmap)->bitmap;
    *bits = h.biBitCount == 32 ? static_cast<void*>(b.pixels32.data()) : static_cast<void*>(b.pixels16.data());
  }
  return bitmap;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  auto o = std::make_unique<detail::GdiObject>();
  o->kind = detail::GdiObject::Kind::Brush;
  o->colour = colour & 0xFFFFFF;
  return static_cast<HBRUSH>(detail::Add(std::move(o)));
}

HPEN CreatePen(int style, int width, COLORREF colour) {
  if (style != PS_SOLID && style != PS_NULL) return SetLastError(ERROR_INVALID_PARAMETER), nullptr;
  auto o = std::make_unique<detail::GdiObject>();
  o->kind = detail::GdiObject::Kind::Pen;
  // A null pen is still a real object that can be selected and must be deleted; drawing skips it.
  o->null = style == PS_NULL;
  o->colour = colour & 0xFFFFFF;
  // Width 0 asks for the thinnest line, one pixel; negative widths are treated the same.
  o->penWidth = width < 1 ? 1 : width;
  return static_cast<HPEN>(detail::Add(std::move(o)));
}

HFONT CreateFontIndirect(const LOGFONT* font) {
  if (!font) return SetLastError(ERROR_INVALID_PARAMETER), nullptr;
  auto o = std::make_unique<detail::GdiObject>();
  o->kind = detail::GdiObject::Kind::Font;
  // The description is copied, so the caller's LOGFONT need not outlive this call.
  o->font = *font;
  return static_cast<HFONT>(detail::Add(std::move(o)));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCWSTR face) {
  LOGFONT f{};
  f.lfHeight = height;
  f.lfWidth = width;
  f.lfEscapement = escapement;
  f.lfOrientation = orientation;
  f.lfWeight = weight;
  // Compared with 0 before narrowing, as a bare cast to BYTE would turn a true value such as 256
  // into 0.
  f.lfItalic = static_cast<BYTE>(italic != 0);
  f.lfUnderline = static_cast<BYTE>(underline != 0);
  f.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
  f.lfCharSet = static_cast<BYTE>(charSet);
  f.lfOutPrecision = static_cast<BYTE>(outPrecision);
  f.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  f.lfQuality = static_cast<BYTE>(quality);
  f.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // Copies at most LF_FACESIZE - 1 characters. The structure was zeroed, so the name is terminated
  // even when cut short, and a null face leaves it empty.
  for (int i = 0; face && face[i] && i < LF_FACESIZE - 1; ++i) f.lfFaceName[i] = face[i];
  return CreateFontIndirect(&f);
}

BOOL DeleteObject(HGDIOBJ object) {
  detail::GdiObject* o = detail::FindObject(object);
  if (!o) return SetLastError(ERROR_INVALID_HANDLE), 0;
  // Reports success but changes nothing, as stock objects are shared by all DCs.
  if (o->stock) return 1;
  if (o->selections > 0) {
    // The device would refuse and leak it; deleting it once it is free keeps
    // the count of live objects honest.
    if (!o->deletePending) detail::AppendDebugLine("GDI: an object still selected into a DC is deleted when it leaves");
    // From now on SelectObject refuses the object, and ReleaseSelection erases it when the last DC
    // lets go. Deleting it again before then succeeds without a second debug line.
    o->deletePending = true;
    return 1;
  }
  detail::Erase(reinterpret_cast<std::uintptr_t>(object));
  return 1;
}

// Answers for bitmaps only. A null buffer asks for the size needed, whatever `size` says.
int GetObject(HGDIOBJ object, int size, void* buffer) {
  detail::GdiObject* o = detail::FindObject(object);
  if (!o || o->kind != detail::GdiObject::Kind::Bitmap) return SetLastError(ERROR_INVALID_HANDLE), 0;
  if (!buffer) return sizeof(BITMAP);
  if (size < static_cast<int>(sizeof(BITMAP))) return SetLastError(ERROR_INSUFFICIENT_BUFFER), 0;
  detail::GdiBitmap& b = o->bitmap;
  BITMAP info{};
  info.bmWidth = b.width;
  info.bmHeight = b.height;
  // Monochrome rows are whole 16-bit words, as GDI reports them.
  info.bmWidthBytes = b.bitsPixel == 1 ? (b.width + 15) / 16 * 2 : b.width * (b.bitsPixel / 8);
  info.bmPlanes = 1;
  info.bmBitsPixel = static_cast<WORD>(b.bitsPixel);
  // For other bitmaps bmBits stays null from the zeroed structure, which tells a caller that the
  // pixels cannot be reached directly.
  if (b.dibSection) info.bmBits = b.bitsPixel == 32 ? static_cast<void*>(b.pixels32.data()) : b.pixels16.data();
  *static_cast<BITMAP*>(buffer) = info;
  return sizeof(BITMAP);
}

namespace testing {

void SetDisplayDepth(int bitsPerPixel) { detail::Table().displayDepth = bitsPerPixel; }

// Sets both knobs each time, so passing false twice restores normal behaviour. They stay set until
// changed or until ForgetGdiObjects.
void FailBitmaps(bool dibSections, bool compatibleBitmaps) {
  detail::Table().failDibSections = dibSections;
  detail::Table().failCompatibleBitmaps = compatibleBitmaps;
}

// Includes objects whose deletion is waiting for a DC to let go, but no stock objects.
int LiveGdiObjects() { return static_cast<int>(detail::Table().live.size()); }
// A running total that deletions do not lower; only ForgetGdiObjects returns it to 0.
int GdiObjectsMade() { return detail::Table().made; }

}  // namespace testing
}  // namespace ce
