// The UI manager: the one object through which a game uses forms and menus.
// It owns a forms manager and a menu stack, turns the window's key messages
// into the keys and characters they understand, gives keys and the stylus to
// the open forms first and to the menus only when no form is open, and
// updates and draws both. Window thread only.
#pragma once

#include <cstdint>

#include "vuv/app.h"
#include "vuv/status.h"
#include "vuv/ui/events.h"

class CFormsManager;
class CMenuStack;

class CUIManager {
 public:
  // Builds the glyph index and makes both members; a member that cannot be
  // allocated stays none, which every operation tolerates.
  explicit CUIManager(FormsCallback menuCallback);
  ~CUIManager();  // every form closed, every menu destroyed
  CUIManager(const CUIManager&) = delete;
  CUIManager& operator=(const CUIManager&) = delete;

  // Both members exist.
  bool ok() const { return menus_ && forms_; }

  void update();  // forms, then menus
  // WM_KEYDOWN, WM_KEYUP and WM_CHAR as the device sends them; anything
  // else answers FORMS_NOT_HANDLED.
  FormsResult handleKeyMessage(const ZQWindowMessage* message);
  // Forms first; the menus only while no form is open. The menu key always
  // answers FORMS_HANDLED where a form or the menus saw it.
  FormsResult dispatchKey(std::uint16_t key, std::uint16_t parameter, std::uint8_t isVirtual);
  FormsResult handlePen(std::uint32_t kind, std::int16_t x, std::int16_t y);
  std::uint8_t isActive() const;  // a form is open or a menu is showing
  void draw();                    // menus, then forms above them, then AppFlushDrawing

  // The form of the kFRM id over the others: -1 without a forms manager, else
  // the forms manager's answer.
  ZQStatus openForm(std::uint16_t formId, FormsCallback callback, std::uint32_t userValue);
  // Every menu replaced by the root menu of the kMNU id: -1 without a menu
  // stack, else the stack's answer.
  ZQStatus openMenu(std::uint16_t menuId);

  // Forwards; each does nothing without its member.
  void closeForm(std::uint16_t formId);
  void closeAllForms();
  std::uint16_t topFormId() const;  // 0xFFFF without forms
  void closeAllMenus();
  void destroyMenus();
  void setMenuFade(std::uint8_t on);
  void setMenuItemFlags(std::uint16_t id, std::uint16_t flags);
  void invalidate();
  std::uint8_t needsRedraw() const;
  void toggleMenu();  // only while no form is open

  std::uint8_t actionPending() const { return actionPending_; }
  std::uint8_t softKeyPending() const { return softKeyPending_; }
  CMenuStack* menus() const { return menus_; }
  CFormsManager* forms() const { return forms_; }
  std::uint16_t platform() const { return platform_; }

 private:
  std::uint8_t actionPending_ = 0;
  std::uint8_t softKeyPending_ = 0;
  CMenuStack* menus_ = nullptr;
  CFormsManager* forms_ = nullptr;
  std::uint16_t platform_ = 0;
};
