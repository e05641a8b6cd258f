// A stack's slot: one menu with its kind and its fade.
#include <algorithm>
#include <new>

#include "menu_internal.h"
#include "vuv/app.h"
#include "vuv/graphics/metrics.h"
#include "vuv/graphics/redraw.h"
#include "vuv/graphics/screen.h"
#include "vuv/mapped_resource.h"
#include "vuv/ui/menu_kinds.h"

namespace {

constexpr std::uint32_t kMenuTag = vuv::ResourceTag("kMNU");
// Transparency per centisecond of fading.
constexpr std::int64_t kFadeStep = 20;

// Gives null both for an unknown kind and for lack of memory, which is why the caller's trace
// names the two together.
CMenu* MakeMenu(std::uint32_t kind, CMenuStack* stack, CFormsForm* form, FormsCallback callback) {
  switch (kind) {
    case MENU_KIND_SOFT_KEYS:
      return new (std::nothrow) CSoftKeyBar(stack, form, callback);
    case MENU_KIND_BAR:
      return new (std::nothrow) CMenuBar(stack, form, callback);
    case MENU_KIND_POPUP:
      return new (std::nothrow) CMenuPopup(stack, form, callback);
    default:
      return nullptr;
  }
}

}  // namespace

CMenuSlot::~CMenuSlot() { deleteMenu(); }

// Deletes the menu through its concrete class, so kind_ must match what MakeMenu() built. The area
// is marked first, while the menu that holds it still exists. An empty slot is left alone.
void CMenuSlot::deleteMenu() {
  if (!menu_) return;
  markDirty();
  switch (kind_) {
    case MENU_KIND_SOFT_KEYS:
      delete static_cast<CSoftKeyBar*>(menu_);
      break;
    case MENU_KIND_BAR:
      delete static_cast<CMenuBar*>(menu_);
      break;
    default:
      delete static_cast<CMenuPopup*>(menu_);
      break;
  }
  menu_ = nullptr;
  kind_ = MENU_KIND_NONE;
}

// Replaces the slot's menu with one built from the record, whose first byte is the kind. With `at`
// null the record decides the place; otherwise `at` holds x and y, and `flags` says how to use
// them.
ZQStatus CMenuSlot::loadRecord(CMenuStack* stack, std::uint16_t id, const std::uint8_t* record, std::uint32_t size,
                               CFormsForm* form, FormsCallback callback, const std::int16_t* at, std::uint8_t flags) {
  id_ = id;
  // The old menu goes before any check, so a load that fails leaves an empty slot and not the
  // previous menu.
  deleteMenu();
  if (!record || size < 1) return -1;
  std::uint32_t kind = record[0];
  menu_ = MakeMenu(kind, stack, form, callback);
  if (!menu_) {
    ZQTrace(vuv::trace::kError, "CMenuSlot::load(%hu): kind %lu unknown or no memory", id,
            static_cast<unsigned long>(kind));
    return -1;
  }
  // Set before the menu reads its record, because deleteMenu() on the failing path below picks the
  // class to delete by it.
  kind_ = kind;
  ZQStatus status = at ? menu_->loadAt(record, size, at[0], at[1], flags) : menu_->load(record, size);
  if (status < 0) {
    // Nothing half-read stays: a record too short for its kind leaves no menu.
    ZQTrace(vuv::trace::kError, "CMenuSlot::load(%hu): record of %lu bytes too short for kind %lu", id,
            static_cast<unsigned long>(size), static_cast<unsigned long>(kind));
    deleteMenu();
    return status;
  }
  if (kind_ == MENU_KIND_SOFT_KEYS) transparency_ = 0;
  return status;
}

ZQStatus CMenuSlot::load(CMenuStack* stack, std::uint16_t id, CFormsForm* form, FormsCallback callback) {
  return loadMapped(stack, id, form, callback, nullptr, 0);
}

ZQStatus CMenuSlot::loadAt(CMenuStack* stack, std::uint16_t id, CFormsForm* form, FormsCallback callback,
                           std::int16_t x, std::int16_t y, std::uint8_t flags) {
  const std::int16_t at[2] = {x, y};
  return loadMapped(stack, id, form, callback, at, flags);
}

// The resource is a local that has to stay alive until loadRecord() has read the bytes. A negative
// mapped number means there is nothing to load, and the slot is then emptied just as after a bad
// record.
ZQStatus CMenuSlot::loadMapped(CMenuStack* stack, std::uint16_t id, CFormsForm* form, FormsCallback callback,
                               const std::int16_t* at, std::uint8_t flags) {
  // Menus are mapped for any graphics mode and language.
  std::int16_t number = ZQMappedResource::getMappedID(kMenuTag, id, 0, 0);
  ZQMappedResource resource;
  const void* bytes = number < 0 ? nullptr : resource.load(kMenuTag, static_cast<std::uint16_t>(number));
  if (!bytes) {
    ZQTrace(vuv::trace::kError, "CMenuSlot::load(%hu): no kMNU resource", id);
    id_ = id;
    deleteMenu();
    return -1;
  }
  return loadRecord(stack, id, static_cast<const std::uint8_t*>(bytes), resource.size(), form, callback, at, flags);
}

// Flips the flag only; update() moves the transparency towards it over the next calls. The
// soft-key bar is set opaque at once.
void CMenuSlot::setVisible(std::uint8_t visible) {
  if (!menu_ || menu_->visible() == visible) return;
  menu_->setVisible(visible);
  if (kind_ == MENU_KIND_SOFT_KEYS) transparency_ = 0;
}

std::uint8_t CMenuSlot::isVisible() const { return menu_ && menu_->visible(); }

void CMenuSlot::setItemFlags(std::uint16_t id, std::uint16_t flags) {
  if (menu_) menu_->setItemFlags(id, flags);
}

FormsResult CMenuSlot::handleKey(std::uint16_t key, std::uint8_t isVirtual) {
  // A menu that is fading out is still drawn but no longer gets keys.
  return isVisible() ? menu_->handleKey(key, isVirtual) : FORMS_NOT_HANDLED;
}

std::uint32_t CMenuSlot::handlePen(std::uint32_t kind, std::int16_t x, std::int16_t y) {
  return isVisible() ? menu_->handlePen(kind, x, y) : MENU_PEN_INSIDE;
}

// Moves the transparency towards 0 (opaque) when visible or 255 (gone) when hidden, and marks the
// area at each change so that the step is redrawn.
void CMenuSlot::update(std::uint8_t fading) {
  if (!menu_) return;
  bool visible = isVisible();
  std::int16_t target = visible ? 0 : 255;
  if (transparency_ != target) {
    if (fading && ZQGetScreenDepth() == 16) {
      // With 5 ticks between calls the step is 100, so a menu fades out as 100, 200, 255. The sum
      // is done in 64 bits and clamped before it is narrowed, so a long gap between calls cannot
      // overflow it.
      std::int64_t step = kFadeStep * CGLGetTicksDelta();
      std::int64_t next =
          visible ? std::max<std::int64_t>(0, transparency_ - step) : std::min<std::int64_t>(255, transparency_ + step);
      transparency_ = static_cast<std::int16_t>(next);
    } else {
      transparency_ = target;
    }
    markDirty();
  }
  // Tested after the transparency has moved, so a menu that has just faded out completely is
  // marked dirty once more but not updated.
  if (!visible && transparency_ == 255) return;
  menu_->update(kind_);
}

void CMenuSlot::draw() {
  // A hidden menu is drawn until its transparency reaches 255, or the fade-out would not be seen.
  if (!menu_ || (!menu_->visible() && transparency_ == 255)) return;
  menu_->draw(transparency_, kind_);
}

void CMenuSlot::markDirty() {
  if (menu_) CGLMarkDirtyRect(&menu_->area());
}

std::uint8_t CMenuSlot::isDirty() const { return menu_ ? CGLIsDirtyRect(&menu_->area()) : 0; }
