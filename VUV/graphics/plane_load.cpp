// Loading planes: by id from BITMAP resources (image 2000 + n, mask
// 2200 + n), else from the plane resource of logical id n.
#include "ce/gdi.h"
#include "ce/resources.h"
#include "graphics_state.h"
#include "plane_table.h"
#include "vuv/graphics/modes.h"
#include "vuv/graphics/planes.h"
#include "vuv/graphics/screen.h"
#include "vuv/mapped_resource.h"
#include "vuv/system.h"

namespace {

constexpr int kIgnoreMaskBit = 0x4000;
constexpr std::int16_t kBitmapBase = 2000;
constexpr std::int16_t kMaskOffset = 200;
constexpr std::uint32_t kPlaneTag = vuv::ResourceTag("kPLN");

struct BitmapSize {
  int width = 0, height = 0;
};

// A failed query gives 0 by 0.
BitmapSize SizeOf(ce::HGDIOBJ bitmap) {
  ce::BITMAP info{};
  if (!ce::GetObject(bitmap, sizeof(info), &info)) return {};
  return BitmapSize{info.bmWidth, info.bmHeight};
}

// BITMAP `id` copied into a DIB section: -5 when there is no such resource,
// -18 when it is malformed, -9 when it cannot be copied.
ZQStatus LoadBitmapCopy(std::int16_t id, ce::HGDIOBJ* copy) {
  ce::HINSTANCE instance = ZQGetInstance();
  const char16_t* name = ce::MAKEINTRESOURCE(static_cast<unsigned>(id));
  // Looking first tells an absent resource from one that fails to load. ZQLoadPlane tries the
  // plane resource only for the absent one.
  if (!ce::FindResource(instance, name, ce::RT_BITMAP())) return vuv::status::kMissingResource;
  ce::HBITMAP loaded = ce::LoadBitmap(instance, name);
  if (!loaded) return vuv::status::kUnsupported;
  *copy = ZQCopyBitmapToDIB(loaded);
  // The copy has its own pixels, so the loaded bitmap goes whether or not the copy succeeded.
  ce::DeleteObject(loaded);
  return *copy ? vuv::status::kOk : vuv::status::kOutOfMemory;
}

}  // namespace

// A plane already active counts as loaded and is not read again, so it must be deleted first to be
// reloaded.
ZQStatus ZQLoadPlane(std::int16_t planeId) {
  int index = vuv::graphics::PlaneIndex(planeId);
  if (index < 0) return vuv::status::kNoPlane;
  ZQPlane* plane = &vuv::graphics::Planes()[static_cast<std::size_t>(index)];
  if (plane->active) return vuv::status::kOk;
  auto n = static_cast<std::int16_t>(index);
  ZQStatus status = ZQLoadPlaneFromBitmap(plane, static_cast<std::int16_t>(kBitmapBase + n));
  // Only an absent image leads here, since an absent mask is not an error. A malformed bitmap is
  // reported, not replaced by the plane resource.
  if (status == vuv::status::kMissingResource) {
    status = ZQLoadPlaneFromResource(plane, n, (planeId & kIgnoreMaskBit) ? 1 : 0);
  }
  return status < 0 ? status : vuv::status::kOk;
}

ZQStatus ZQLoadPlanes() {
  // The table is expected empty; freeing what is there keeps a wrong call
  // from losing bitmaps.
  ZQDeleteAllPlanes();
  for (std::size_t i = 0; i < vuv::graphics::Planes().size(); ++i) {
    ZQStatus status = ZQLoadPlane(static_cast<std::int16_t>(i));
    // Ids without a resource leave gaps in the table. Other failures end the loop, and the planes
    // loaded before them stay.
    if (status < 0 && status != vuv::status::kMissingResource) return status;
  }
  return vuv::status::kOk;
}

// The plane takes ownership of both bitmaps on success. On failure both are freed and its record
// is left as it was.
ZQStatus ZQLoadPlaneFromBitmap(ZQPlane* plane, std::int16_t bitmapId) {
  ce::HGDIOBJ image = nullptr, mask = nullptr;
  ZQStatus status = LoadBitmapCopy(bitmapId, &image);
  if (status < 0) return status;
  BitmapSize size = SizeOf(image);
  status = LoadBitmapCopy(static_cast<std::int16_t>(bitmapId + kMaskOffset), &mask);
  if (status == vuv::status::kMissingResource) {
    // A plane without a mask is valid; its mask stays null.
    status = vuv::status::kOk;
  } else if (status == vuv::status::kOutOfMemory) {
    status = vuv::status::kNoRoom;
  } else if (status == vuv::status::kOk) {
    // A mask of another size would be read past its end.
    BitmapSize m = SizeOf(mask);
    if (m.width != size.width || m.height != size.height) status = vuv::status::kUnsupported;
  }
  // A mask that failed to load is still null, which ZQDeletePlaneBitmap accepts.
  if (status < 0) {
    ZQDeletePlaneBitmap(&mask);
    ZQDeletePlaneBitmap(&image);
    return status;
  }
  ZQClearPlaneRecord(plane);
  plane->image = image;
  plane->mask = mask;
  plane->width = static_cast<std::int16_t>(size.width);
  plane->height = static_cast<std::int16_t>(size.height);
  plane->rowLength = static_cast<std::uint16_t>((size.width * 16 + 15) / 16);
  plane->active = 1;
  return vuv::status::kOk;
}

// The caller owns the returned copy and still owns `bitmap`, which must not be selected into
// another device context during the call.
ce::HGDIOBJ ZQCopyBitmapToDIB(ce::HGDIOBJ bitmap) {
  BitmapSize size = SizeOf(bitmap);
  vuv::graphics::WindowDC window;
  ce::HGDIOBJ copy = ZQCreateDIBSection(window.get(), size.width, size.height, nullptr);
  if (!copy) copy = ce::CreateCompatibleBitmap(window.get(), size.width, size.height);
  if (!copy) return nullptr;
  ce::HDC from = ce::CreateCompatibleDC(window.get());
  ce::HDC to = ce::CreateCompatibleDC(window.get());
  ce::HGDIOBJ oldFrom = ce::SelectObject(from, bitmap);
  ce::HGDIOBJ oldTo = ce::SelectObject(to, copy);
  ce::BitBlt(to, 0, 0, size.width, size.height, from, 0, 0, ce::SRCCOPY);
  // Both bitmaps are deselected before the contexts go, because GDI does not delete a bitmap that
  // is still selected, and LoadBitmapCopy deletes its original right after this.
  if (oldFrom) ce::SelectObject(from, oldFrom);
  if (oldTo) ce::SelectObject(to, oldTo);
  ce::DeleteDC(from);
  ce::DeleteDC(to);
  return copy;
}

ZQStatus ZQLoadPlaneFromResource(ZQPlane* plane, std::int16_t index, std::uint8_t idFlag) {
  std::int16_t id = vuv::graphics::GraphicsResourceId(kPlaneTag, index);
  // This gives kFailed, not kMissingResource, so ZQLoadPlanes stops on it instead of skipping the
  // plane.
  if (id == -1) return vuv::status::kFailed;
  return ZQLoadPlaneFromPln(plane, id, 0, idFlag);
}

ZQStatus ZQLoadPlaneFromPln(ZQPlane* plane, std::int16_t resourceId, std::uint8_t, std::uint8_t idFlag) {
  ZQMappedResource resource;
  const void* data = resource.load(kPlaneTag, static_cast<std::uint16_t>(resourceId));
  if (!data) return vuv::status::kMissingResource;
  // The pixels are copied or decoded into the plane's own bitmaps during this call, while
  // `resource` is still in scope; the plane keeps no pointer into `data`.
  return ZQLoadPlaneFromPLNMemPtr(plane, data, resource.size(), idFlag);
}

// Ignores its arguments and reports success.
ZQStatus ZQPlaneLoadHook(std::int16_t, std::uint16_t) { return vuv::status::kOk; }
