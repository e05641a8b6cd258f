// The blob map and the set slots: starting and stopping the blob layer,
// loading and unloading sets by id, and the map's entries.
#include <new>

#include "blob_state.h"
#include "vuv/app.h"
#include "vuv/graphics/blob.h"

namespace vuv::graphics {

// One record shared by the whole blob layer, made on the first call.
BlobState& Blobs() {
  static BlobState state;
  return state;
}

}  // namespace vuv::graphics

namespace {

constexpr std::size_t kDefaultMapSize = 64;
constexpr std::size_t kDefaultSlots = 32;

using vuv::graphics::Blobs;

}  // namespace

// Stopping first frees the sets of an earlier start, so a restart loses whatever was loaded.
ZQStatus ZQStartGraphicsBlob() {
  ZQStopGraphicsBlob();
  vuv::graphics::BlobState& b = Blobs();
  const ZQAppDescription& app = vuv::AppDescription();
  const std::size_t mapSize = app.blobMapSize ? app.blobMapSize : kDefaultMapSize;
  const std::size_t slots = app.blobSetSlots ? app.blobSetSlots : kDefaultSlots;
  // The trailing parentheses zero the entries; a null entry is how an empty place is recognised,
  // here and in the slots.
  b.map.reset(new (std::nothrow) ZQBlob*[mapSize]());
  b.slots.reset(new (std::nothrow) ZQBlobSet*[slots]());
  if (!b.map || !b.slots) {
    ZQStopGraphicsBlob();
    return vuv::status::kFailed;
  }
  // The sizes are set only once both arrays exist, so the stop on failure finds a slot count of 0
  // and touches no slot.
  b.mapSize = mapSize;
  b.slotCount = slots;
  b.clipMode = vuv::graphics::kClipToPlane;
  return vuv::status::kOk;
}

ZQStatus ZQStopGraphicsBlob() {
  vuv::graphics::BlobState& b = Blobs();
  // Sets go before the map, because ZQBlobSet::unload() clears entries in it and relies on
  // mapSize.
  for (std::size_t i = 0; i < b.slotCount; ++i) {
    delete b.slots[i];
    b.slots[i] = nullptr;
  }
  b.slots.reset();
  b.slotCount = 0;
  b.map.reset();
  b.mapSize = 0;
  return vuv::status::kOk;
}

ZQStatus ZQLoadBlobSet(std::int16_t setId, std::uint16_t flags) {
  // Loads are not counted: a second load of the same id succeeds without looking at the flags, and
  // a single unload removes the set.
  if (ZQFindBlobSet(setId)) return vuv::status::kOk;
  auto* set = new (std::nothrow) ZQBlobSet;
  if (!set) return vuv::status::kOutOfMemory;
  if (ZQStatus status = set->load(setId, flags); status != vuv::status::kOk) {
    delete set;
    return status;
  }
  set->setSetId(setId);
  // A set that cannot go into a slot could never be unloaded or freed.
  if (ZQAddBlobSetToSlot(set) != vuv::status::kOk) {
    delete set;
    return vuv::status::kNoRoom;
  }
  return vuv::status::kOk;
}

ZQStatus ZQUnloadBlobSet(std::int16_t setId) {
  ZQBlobSet* set = ZQFindBlobSet(setId);
  if (!set) return vuv::status::kFailed;
  // The slot is emptied before the delete, so that no lookup can return a freed set.
  ZQRemoveBlobSetFromSlot(set);
  delete set;
  return vuv::status::kOk;
}

ZQBlobSet* ZQFindBlobSet(std::int16_t setId) {
  const vuv::graphics::BlobState& b = Blobs();
  for (std::size_t i = 0; i < b.slotCount; ++i) {
    if (b.slots[i] && b.slots[i]->setId() == setId) return b.slots[i];
  }
  return nullptr;
}

// Once in a slot the set belongs to the layer, which deletes it on stopping. On kNoRoom it stays
// with the caller.
ZQStatus ZQAddBlobSetToSlot(ZQBlobSet* set) {
  vuv::graphics::BlobState& b = Blobs();
  for (std::size_t i = 0; i < b.slotCount; ++i) {
    if (!b.slots[i]) {
      b.slots[i] = set;
      return vuv::status::kOk;
    }
  }
  return vuv::status::kNoRoom;
}

ZQStatus ZQRemoveBlobSetFromSlot(ZQBlobSet* set) {
  vuv::graphics::BlobState& b = Blobs();
  for (std::size_t i = 0; i < b.slotCount; ++i) {
    // The null test matters: without it a null set would match the first empty slot and report
    // success. The set itself is not deleted.
    if (set && b.slots[i] == set) {
      b.slots[i] = nullptr;
      return vuv::status::kOk;
    }
  }
  return vuv::status::kNoRoom;
}

ZQBlob* ZQGetBlob(ZQBlobId id) {
  const vuv::graphics::BlobState& b = Blobs();
  const std::size_t index = id & ZQBLOB_INDEX_MASK;
  return index < b.mapSize ? b.map[index] : nullptr;
}

ZQStatus ZQDeleteBlob(ZQBlob* blob) {
  if (!blob) return vuv::status::kOk;
  // A loaded blob's span list lies in the same buffer as its pixels, so one delete frees both. The
  // reset below clears active, which makes a second call harmless.
  if (blob->active && !blob->borrowed) delete[] blob->pixels;
  *blob = ZQBlob{};
  return vuv::status::kOk;
}

ZQStatus ZQDeleteBlobById(std::uint16_t index) {
  // Larger values are refused here, since ZQGetBlob would mask them down to some other blob's
  // index. The map entry stays and points at the cleared record, which drawing refuses as
  // inactive.
  ZQBlob* blob = index <= ZQBLOB_INDEX_MASK ? ZQGetBlob(index) : nullptr;
  if (!blob) return vuv::status::kMissingResource;
  ZQBlobDeleteHook();
  return ZQDeleteBlob(blob);
}

ZQStatus ZQBlobDeleteHook() { return vuv::status::kOk; }

// Called for each blob of a set loaded with nonzero flags; a negative answer makes the load unload
// the whole set and fail.
ZQStatus ZQBlobLoadHook(ZQBlob*, std::uint16_t) { return vuv::status::kOk; }
