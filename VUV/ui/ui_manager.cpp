// The UI manager: key messages into keys and characters, routing, update and
// drawing of the forms and menus.
#include "vuv/ui/ui_manager.h"

#include <new>

#include "ce/user.h"
#include "vuv/system.h"
#include "vuv/ui/forms.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/menus.h"
#include "vuv/ui/text.h"

namespace {

// Only these bits decide the platform: 0x310 masked is 0x300 and counts as a Pocket PC.
constexpr std::uint16_t kPlatformMask = 0xF00;
constexpr std::uint16_t kPocketPc = 0x300;
constexpr std::uint16_t kSmartphone = 0x400;

constexpr unsigned kAction = 134;  // the Pocket PC's action key, before its Enter
constexpr unsigned kEnter = 13;
constexpr unsigned kEscape = 27;
constexpr unsigned kSoftLeft = 112, kSoftRight = 113;
constexpr std::uint16_t kBackspace = 8;

bool IsArrow(unsigned key) { return key >= 37 && key <= 40; }

}  // namespace

// Either allocation may fail and leave a null pointer, so the methods below test menus_ and forms_
// before each use.
CUIManager::CUIManager(FormsCallback menuCallback) {
  ZQBuildFontIndex();
  menus_ = new (std::nothrow) CMenuStack(nullptr, menuCallback);
  forms_ = new (std::nothrow) CFormsManager;
  platform_ = ZQGetDevicePlatform();
}

CUIManager::~CUIManager() {
  if (forms_) {
    forms_->closeAll();
    delete forms_;
  }
  if (menus_) {
    menus_->destroy();
    delete menus_;
  }
}

void CUIManager::update() {
  if (forms_) forms_->update();
  if (menus_) menus_->update();
}

// A key press can arrive as a key-down, a character and a key-up, so acting on each would handle
// it twice. The two pending flags are set on key-down and let the matching character be swallowed
// later.
FormsResult CUIManager::handleKeyMessage(const ZQWindowMessage* message) {
  if (!message) return FORMS_NOT_HANDLED;
  auto key = static_cast<unsigned>(message->wParam);
  bool pocketPc = (platform_ & kPlatformMask) == kPocketPc;
  bool smartphone = (platform_ & kPlatformMask) == kSmartphone;
  switch (message->message) {
    case ce::WM_KEYDOWN:
      // The flag lets the Enter that follows through as a key, and stays set until that Enter's
      // character arrives and clears it.
      if (pocketPc && key == kAction) {
        actionPending_ = 1;
        return FORMS_NOT_HANDLED;
      }
      if (key == kSoftLeft || key == kSoftRight) {
        softKeyPending_ = 1;
        return FORMS_NOT_HANDLED;
      }
      // The last argument tells key codes from characters, whose numbers overlap: 37 is the left
      // arrow as a key but '%' as a character.
      if (IsArrow(key)) return dispatchKey(static_cast<std::uint16_t>(key), 0, 1);
      // Enter is the UI's only after the action key, or on a Smartphone.
      if (key == kEnter && (actionPending_ || smartphone)) return dispatchKey(kEnter, 0, 1);
      return FORMS_NOT_HANDLED;
    case ce::WM_KEYUP:
      // The soft keys act on release; back reaches the forms as a backspace.
      if (key == kSoftLeft || key == kSoftRight) return dispatchKey(static_cast<std::uint16_t>(key), 0, 1);
      if (key == kEscape) return dispatchKey(kBackspace, 0, 0);
      return FORMS_NOT_HANDLED;
    case ce::WM_CHAR:
      if (actionPending_ && key == kEnter) {
        actionPending_ = 0;
        return FORMS_NOT_HANDLED;
      }
      // The soft keys' codes 112 and 113 are also the characters 'p' and 'q', so without the flag
      // a soft key could type a letter.
      if (softKeyPending_ && (key == 'p' || key == 'q')) {
        softKeyPending_ = 0;
        return FORMS_NOT_HANDLED;
      }
      return dispatchKey(static_cast<std::uint16_t>(key & 0xFFFF), 0, 0);
    default:
      return FORMS_NOT_HANDLED;
  }
}

// Forms come before menus: while a form is open the menus never see the key, even if the form left
// it unhandled.
FormsResult CUIManager::dispatchKey(std::uint16_t key, std::uint16_t parameter, std::uint8_t isVirtual) {
  FormsResult result = FORMS_NOT_HANDLED;
  if (forms_) {
    result = forms_->handleKey(key, parameter, isVirtual);
    // Asked after handleKey, so if the key closed the last form and was not handled, it still goes
    // on to the menus. The menu key counts as handled here whatever the form answered.
    if (forms_->hasForms()) return key == kKeyMenu ? FORMS_HANDLED : result;
  }
  if (!menus_ || result != FORMS_NOT_HANDLED) return result;
  result = menus_->dispatchKey(key, parameter, isVirtual);
  return key == kKeyMenu ? FORMS_HANDLED : result;
}

// Routed like a key: open forms keep the pen to themselves, and the menus get it only when no form
// is left and the result is still not handled.
FormsResult CUIManager::handlePen(std::uint32_t kind, std::int16_t x, std::int16_t y) {
  FormsResult result = FORMS_NOT_HANDLED;
  if (forms_) {
    result = forms_->handlePen(kind, x, y);
    if (forms_->hasForms()) return result;
  }
  if (result == FORMS_NOT_HANDLED && menus_) return menus_->dispatchPen(kind, x, y);
  return result;
}

std::uint8_t CUIManager::isActive() const {
  if (forms_ && forms_->hasForms()) return 1;
  return menus_ && menus_->isShowing() ? 1 : 0;
}

// Forms are drawn after the menus and so lie over them, matching their priority for input. The
// flush comes last, once both have drawn.
void CUIManager::draw() {
  if (menus_) menus_->draw();
  if (forms_) forms_->draw();
  AppFlushDrawing();
}

// Gives -1 when the forms manager could not be allocated, as openMenu does for the menus.
ZQStatus CUIManager::openForm(std::uint16_t formId, FormsCallback callback, std::uint32_t userValue) {
  return forms_ ? forms_->openForm(formId, callback, userValue) : -1;
}

ZQStatus CUIManager::openMenu(std::uint16_t menuId) { return menus_ ? menus_->openMenu(menuId) : -1; }

void CUIManager::closeForm(std::uint16_t formId) {
  if (forms_) forms_->closeForm(formId);
}

void CUIManager::closeAllForms() {
  if (forms_) forms_->closeAll();
}

// 0xFFFF stands for no forms manager; with one, the answer is its own.
std::uint16_t CUIManager::topFormId() const { return forms_ ? forms_->topFormId() : 0xFFFF; }

void CUIManager::closeAllMenus() {
  if (menus_) menus_->closeAll();
}

void CUIManager::destroyMenus() {
  if (menus_) menus_->destroy();
}

void CUIManager::setMenuFade(std::uint8_t on) {
  if (menus_) menus_->setFade(on);
}

void CUIManager::setMenuItemFlags(std::uint16_t id, std::uint16_t flags) {
  if (menus_) menus_->setItemFlags(id, flags);
}

void CUIManager::invalidate() {
  if (forms_) forms_->invalidate();
  if (menus_) menus_->invalidate();
}

std::uint8_t CUIManager::needsRedraw() const {
  return (forms_ && forms_->needsRedraw()) || (menus_ && menus_->needsRedraw()) ? 1 : 0;
}

// Does nothing while a form is open, since the menus would then get no keys or pen.
void CUIManager::toggleMenu() {
  if (menus_ && !(forms_ && forms_->hasForms())) menus_->toggleRootMenu();
}
