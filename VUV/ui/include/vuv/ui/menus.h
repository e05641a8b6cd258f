// In-game menus: a menu stack holds the menus open at one time, a root menu
// loaded from a kMNU resource (a soft-key bar, a menu bar or a pop-up menu)
// and the submenus opened from it, each newer one above the older. The stack
// fades its menus in and out, gives them keys and the stylus from the top
// down, draws them from the root up, and tells its owner through a
// FormsCallback when a menu opens or a command is chosen.
#pragma once

#include <cstdint>

#include "vuv/rect.h"
#include "vuv/status.h"
#include "vuv/ui/events.h"

class CFormsForm;
class CMenuStack;

// The menu key: it shows and hides the root menu. No key of the device sends
// it; a game may send it for a hardware menu button.
constexpr std::uint16_t kKeyMenu = 0x105;

// The kinds, from a kMNU record's first byte.
constexpr std::uint32_t MENU_KIND_SOFT_KEYS = 0;
constexpr std::uint32_t MENU_KIND_BAR = 1;
constexpr std::uint32_t MENU_KIND_POPUP = 2;
constexpr std::uint32_t MENU_KIND_NONE = 3;

// Item flags: the low byte comes from the record, the high byte from the
// program (setItemFlags).
constexpr std::uint16_t MENU_ITEM_COMMAND = 0x01;
constexpr std::uint16_t MENU_ITEM_SEPARATOR = 0x02;
constexpr std::uint16_t MENU_ITEM_SUBMENU = 0x04;  // the id names a kMNU menu
constexpr std::uint16_t MENU_ITEM_ICON = 0x08;
constexpr std::uint16_t MENU_ITEM_DISABLED = 0x100;
constexpr std::uint16_t MENU_ITEM_HIDDEN = 0x200;
constexpr std::uint16_t MENU_ITEM_ALT_ICON = 0x400;

// Placement flags: which edge of the menu lies at the anchor.
constexpr std::uint8_t MENU_PLACE_TOP = 1;
constexpr std::uint8_t MENU_PLACE_BOTTOM = 2;
constexpr std::uint8_t MENU_PLACE_LEFT = 4;
constexpr std::uint8_t MENU_PLACE_RIGHT = 8;

// Pen answers of a menu.
constexpr std::uint32_t MENU_PEN_INSIDE = 0;  // inside without a hit
constexpr std::uint32_t MENU_PEN_HIT = 1;
constexpr std::uint32_t MENU_PEN_OUTSIDE = 2;

// A stack holds at most this many menus; a further submenu is not opened, so
// submenus that name each other cannot open menus without end.
constexpr int kMenuStackDepth = 8;

// One open menu. The slot that holds it creates, loads and deletes it by its
// kind, so the destructor is not virtual and not public.
class CMenu {
 public:
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  // Reads the record (`size` bytes; every read stays inside them) and lays
  // the menu out at the anchor with the placement flags: 0, or -1 for a
  // record too short for its kind or no memory.
  virtual ZQStatus loadAt(const std::uint8_t* record, std::uint32_t size, std::int16_t x, std::int16_t y,
                          std::uint8_t flags) = 0;
  // The same at the kind's own anchor.
  virtual ZQStatus load(const std::uint8_t* record, std::uint32_t size) = 0;
  // The high byte of every item with the id, then a new layout.
  virtual void setItemFlags(std::uint16_t id, std::uint16_t flags) = 0;
  // Stores the flag and marks the area dirty.
  virtual void setVisible(std::uint8_t visible);
  virtual void update(std::uint32_t kind) = 0;
  virtual FormsResult handleKey(std::uint16_t key, std::uint8_t isVirtual) = 0;
  // MENU_PEN_HIT, MENU_PEN_INSIDE or MENU_PEN_OUTSIDE.
  virtual std::uint32_t handlePen(std::uint32_t kind, std::int16_t x, std::int16_t y) = 0;
  // Every part at its alpha less `transparency` (0 shown .. 255 hidden).
  virtual void draw(std::int16_t transparency, std::uint32_t kind) = 0;

  const ZQRect& area() const { return area_; }
  std::uint8_t visible() const { return visible_; }

 protected:
  CMenu(CMenuStack* stack, CFormsForm* form, FormsCallback callback);
  ~CMenu() = default;

  // AppMenuFeedback(4), then the command event.
  void sendCommand(std::uint16_t command);
  // Closes all menus of the stack unless an event handler replaced them.
  void closeAllAfter(std::uint32_t generation);

  CMenuStack* stack_;
  CFormsForm* form_;  // the context form, none for the UI manager's menus
  FormsCallback callback_;
  ZQRect area_{};
  std::uint8_t visible_ = 0;
};

class CMenuSlot {
 public:
  CMenuSlot() = default;
  ~CMenuSlot();  // marks the menu's area dirty and deletes it
  CMenuSlot(const CMenuSlot&) = delete;
  CMenuSlot& operator=(const CMenuSlot&) = delete;

  // The kMNU of the logical id (mapped for any graphics mode and language),
  // as the menu of its kind: the menu's status, or -1 when the resource is
  // missing, of another kind, too short for its kind or the menu cannot be
  // made; the slot then holds no menu. A menu held before is deleted first.
  ZQStatus load(CMenuStack* stack, std::uint16_t id, CFormsForm* form, FormsCallback callback);
  ZQStatus loadAt(CMenuStack* stack, std::uint16_t id, CFormsForm* form, FormsCallback callback, std::int16_t x,
                  std::int16_t y, std::uint8_t flags);
  // The same from the record's bytes, at (at[0], at[1]) with the flags, or
  // at the kind's own anchor when `at` is null.
  ZQStatus loadRecord(CMenuStack* stack, std::uint16_t id, const std::uint8_t* record, std::uint32_t size,
                      CFormsForm* form, FormsCallback callback, const std::int16_t* at, std::uint8_t flags);

  void setVisible(std::uint8_t visible);
  std::uint8_t isVisible() const;
  void setItemFlags(std::uint16_t id, std::uint16_t flags);
  FormsResult handleKey(std::uint16_t key, std::uint8_t isVirtual);             // 2 without a visible menu
  std::uint32_t handlePen(std::uint32_t kind, std::int16_t x, std::int16_t y);  // 0 without a visible menu
  // One frame of fading by the elapsed centiseconds (or a jump), then the
  // menu's own update unless it is hidden and fully faded.
  void update(std::uint8_t fading);
  void draw();  // nothing when hidden and fully faded
  void markDirty();
  std::uint8_t isDirty() const;
  void close() { closing_ = 1; }
  std::uint8_t isClosing() const { return closing_; }

  std::uint16_t id() const { return id_; }
  std::uint32_t kind() const { return kind_; }
  std::int16_t transparency() const { return transparency_; }
  CMenu* menu() const { return menu_; }
  CMenuSlot* older() const { return older_; }
  CMenuSlot* newer() const { return newer_; }

 private:
  friend class CMenuStack;

  ZQStatus loadMapped(CMenuStack* stack, std::uint16_t id, CFormsForm* form, FormsCallback callback,
                      const std::int16_t* at, std::uint8_t flags);
  void deleteMenu();

  std::uint16_t id_ = 0;
  std::uint32_t kind_ = MENU_KIND_NONE;
  std::uint8_t fade_ = 1;
  std::int16_t transparency_ = 255;
  CMenu* menu_ = nullptr;
  std::uint8_t closing_ = 0;
  CMenuSlot* older_ = nullptr;
  CMenuSlot* newer_ = nullptr;
};

class CMenuStack {
 public:
  CMenuStack(CFormsForm* form, FormsCallback callback);
  ~CMenuStack();  // destroy()
  CMenuStack(const CMenuStack&) = delete;
  CMenuStack& operator=(const CMenuStack&) = delete;

  // Replaces every menu by the root menu of the logical id (a soft-key bar
  // shown at once, a menu bar or pop-up hidden): its status, with no menu
  // left when negative.
  ZQStatus openMenu(std::uint16_t id);
  // Pushes the menu of the id, placed at (x, y) by the flags, and shows it:
  // 0, or the failed load's status; -1 with nothing opened when the stack
  // holds kMenuStackDepth menus already.
  ZQStatus openSubmenu(std::uint16_t id, std::int16_t x, std::int16_t y, std::uint8_t flags);
  FormsResult closeAll();  // submenus marked closing, the root hidden; 1
  void closeTop();         // the newest menu not closing: closing, or hidden when it is the root
  void toggleRootMenu();   // the menu key
  void update();           // removes closed submenus, fades the rest
  FormsResult dispatchKey(std::uint16_t key, std::uint16_t parameter, std::uint8_t isVirtual);
  FormsResult dispatchPen(std::uint32_t kind, std::int16_t x, std::int16_t y);
  void draw();                                               // root first
  void destroy();                                            // every menu; the stack is empty afterwards
  void setItemFlags(std::uint16_t id, std::uint16_t flags);  // the top menu's, when visible
  void setFade(std::uint8_t on);
  std::uint8_t isShowing() const;
  void invalidate();
  std::uint8_t needsRedraw() const;

  CMenuSlot* top() const { return top_; }
  CMenuSlot* root() const { return root_; }
  CFormsForm* contextForm() const { return form_; }
  FormsCallback callback() const { return callback_; }
  std::uint8_t fade() const { return fade_; }
  int depth() const;
  // Counts the changes that take menus off the stack (openMenu, destroy and
  // the removal of closed menus), so that code running after an event can
  // tell whether the handler changed the chain under it.
  std::uint32_t generation() const { return generation_; }

 private:
  friend class CMenuBusy;

  void sendOpened(std::uint16_t id);
  void hideOrClose(CMenuSlot* slot);
  // Deletes the slot, or keeps it until the outermost call returns when a
  // menu's code may still be running inside it.
  void discard(CMenuSlot* slot);
  void deleteDiscarded();

  CMenuSlot* top_ = nullptr;
  CMenuSlot* root_ = nullptr;
  CFormsForm* form_;
  FormsCallback callback_;
  std::uint8_t fade_ = 1;
  int busy_ = 0;
  CMenuSlot* discarded_ = nullptr;  // chained through older_
  std::uint32_t generation_ = 0;
};
