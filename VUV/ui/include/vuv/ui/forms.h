// Forms: modal pop-up windows drawn with the game's graphics (a frame of
// eight tiled blobs, a title bar of three with a bitmap-font title, a filled
// body and the controls), loaded from kFRM records; and the forms manager,
// which keeps the open forms as a stack. Keys and the stylus go to the top
// form; forms are updated from the top down and drawn from the bottom up;
// a form closes by marking itself, and the manager deletes it later.
#pragma once

#include <cstdint>

#include "vuv/rect.h"
#include "vuv/status.h"
#include "vuv/ui/controls.h"
#include "vuv/ui/events.h"
#include "vuv/ui/form_record.h"

class CFormsManager;
class CMenuStack;

class CFormsForm {
 public:
  CFormsForm();
  ~CFormsForm();  // DESTROY first, then marks its area dirty and frees everything
  CFormsForm(const CFormsForm&) = delete;
  CFormsForm& operator=(const CFormsForm&) = delete;

  // The kFRM of the logical id: 0, or -1 with nothing changed when no
  // record is mapped or its header is bad.
  ZQStatus load(CFormsManager* owner, std::uint16_t formId, FormsCallback callback, std::uint32_t userValue);
  // The same from the record's bytes.
  ZQStatus loadRecord(CFormsManager* owner, std::uint16_t formId, const std::uint8_t* record, std::uint32_t size,
                      FormsCallback callback, std::uint32_t userValue);

  void setTitle(std::uint16_t stringId);  // up to 100 characters
  void setTitle(const char16_t* text);    // a copy; the title rectangle follows
  void close();                           // marks it closing

  FormsResult handleKey(std::uint16_t key, std::uint16_t parameter, std::uint8_t isVirtual);
  FormsResult handlePen(std::uint32_t state, std::int16_t x, std::int16_t y);  // screen coordinates
  void update();
  void draw();
  void activate();
  void deactivate();
  void invalidate();
  std::uint8_t needsRedraw();

  void calculateLayout();
  void calculateTitleSize();
  void moveBy(std::int16_t dx, std::int16_t dy);

  // Controls by id; the five that change a control lay the form out again.
  ZQStatus addControl(const FormsControlDesc* desc);
  void removeControl(std::uint16_t id);
  void setControlValue(std::uint16_t id, std::uint32_t value);
  void setControlText(std::uint16_t id, const char16_t* text);
  void replaceInControlText(std::uint16_t id, const char16_t* placeholder, const char16_t* replacement);
  std::uint32_t getControlValue(std::uint16_t id);
  const char16_t* getControlText(std::uint16_t id);
  CFormsControl* getControl(std::uint16_t id);
  void getControlRect(std::uint16_t id, ZQRect* rect);
  std::uint16_t getControlNeighbour(std::uint16_t id, int direction);
  void selectInGroup(std::uint16_t group, std::uint16_t id);

  // The attached menu stack (none unless attached): its context is this
  // form and its callback the form's.
  ZQStatus attachMenu(std::uint16_t menuId);
  void destroyMenus();
  void closeAllMenus();
  void setMenuItemFlags(std::uint16_t item, std::uint16_t flags);
  void toggleMenu();
  CMenuStack* menuStack() const { return menus_; }

  // The callback's answer to the event, FORMS_NOT_HANDLED without one; the
  // form and its content rectangle are filled in.
  FormsResult sendEvent(FormsEvent* event);

  // For a form that is never opened, such as a list box's rows: its
  // callback and content rectangle, set by the control that holds it.
  void setCallback(FormsCallback callback) { callback_ = callback; }
  void setContentRect(const ZQRect& rect) { content_ = rect; }

  const ZQRect& outerRect() const { return outer_; }
  const ZQRect& titleRect() const { return title_; }
  const ZQRect& bodyRect() const { return body_; }
  const ZQRect& contentRect() const { return content_; }
  std::uint8_t fitHeight() const { return fitHeight_; }
  CFormsControlList* controls() const { return controls_; }
  std::uint16_t formId() const { return formId_; }
  std::uint8_t closing() const { return closing_; }
  CFormsManager* owner() const { return owner_; }
  std::uint8_t active() const { return active_; }
  std::uint32_t userValue() const { return userValue_; }
  FormsCallback callback() const { return callback_; }
  std::uint8_t opacity() const { return opacity_; }
  std::uint16_t controlColour() const { return controlColour_; }
  std::uint8_t controlAlpha() const { return controlAlpha_; }
  std::int16_t controlMargin() const { return controlMargin_; }
  const char16_t* title() const { return titleText_; }
  std::uint16_t titleFont() const { return titleFont_; }
  std::uint8_t dragging() const { return dragging_; }
  CFormsForm* above() const { return above_; }
  CFormsForm* below() const { return below_; }

 private:
  friend class CFormsManager;

  void readHeader(const FormsRecordHeader& header);
  void readControls(const std::uint8_t* record, std::uint32_t size, std::uint16_t count);
  void relayout();
  void drawFrame(std::uint8_t alpha);
  void drawTitle(std::uint8_t t);
  FormsResult sendPlain(std::uint32_t type);
  // The attached menu stack's share of input, update and drawing.
  FormsResult menuKey(std::uint16_t key, std::uint8_t isVirtual);
  FormsResult menuPen(std::uint32_t state, std::int16_t x, std::int16_t y);
  void menuUpdate();
  void menuDraw();
  void menuInvalidate();
  std::uint8_t menuNeedsRedraw();
  void freeMenus();  // deletes the stack with the form

  ZQRect outer_{};
  ZQRect title_{};
  ZQRect body_{};
  ZQRect content_{};
  std::uint8_t fitHeight_ = 0;
  CFormsControlList* controls_ = nullptr;
  std::uint16_t formId_ = 0xFFFF;
  std::uint8_t closing_ = 0;
  CFormsManager* owner_ = nullptr;
  std::uint8_t active_ = 0;
  std::uint32_t userValue_ = 0;
  FormsCallback callback_ = nullptr;
  std::uint8_t opacity_ = 255;
  std::uint16_t frame_[8];
  std::uint8_t frameAlpha_ = 255;
  std::uint16_t titleBar_[3];
  std::uint8_t titleBarAlpha_ = 255;
  std::uint16_t titleFont_ = 0xFFFF;
  std::uint8_t titleAlpha_ = 255;
  std::uint16_t bodyColour_ = 0;
  std::uint8_t bodyAlpha_ = 255;
  std::uint16_t controlColour_ = 0;
  std::uint8_t controlAlpha_ = 255;
  std::int16_t controlMargin_ = 0;
  char16_t* titleText_ = nullptr;  // owned
  std::uint8_t outlineWhileDragging_ = 1;
  std::uint8_t dragging_ = 0;
  std::int16_t lastPenX_ = 0;
  std::int16_t lastPenY_ = 0;
  CMenuStack* menus_ = nullptr;  // owned
  CFormsForm* above_ = nullptr;
  CFormsForm* below_ = nullptr;
};

class CFormsManager {
 public:
  CFormsManager() = default;
  ~CFormsManager();  // closes every form
  CFormsManager(const CFormsManager&) = delete;
  CFormsManager& operator=(const CFormsManager&) = delete;

  // Loads the form of the logical id and pushes it: 0, or -1 (no memory or
  // no record) with nothing pushed and no event sent.
  ZQStatus openForm(std::uint16_t formId, FormsCallback callback, std::uint32_t userValue);
  // The same from a record's bytes.
  ZQStatus openRecord(std::uint16_t formId, const std::uint8_t* record, std::uint32_t size, FormsCallback callback,
                      std::uint32_t userValue);
  // Deletes the topmost form with the id; while the manager is handling
  // input, updating or drawing (a callback may be running inside a form),
  // the form is marked closing instead and deleted by a later update.
  void closeForm(std::uint16_t formId);
  // Every form, top first, each with DEACTIVATE; while the manager is busy
  // as above, every form is marked closing instead.
  void closeAll();

  FormsResult handleKey(std::uint16_t key, std::uint16_t parameter, std::uint8_t isVirtual);  // 2 with no form
  FormsResult handlePen(std::uint32_t state, std::int16_t x, std::int16_t y);
  std::uint8_t hasForms() const { return top_ != nullptr; }
  std::uint16_t topFormId() const;  // 0xFFFF when none
  CFormsForm* topForm() const { return top_; }
  CFormsForm* bottomForm() const { return bottom_; }
  CFormsForm* findForm(std::uint16_t formId) const;  // the topmost with the id

  // From the top down, stopping at the first closing form, which is deleted:
  // at most one deletion per update.
  void update();
  void draw();  // bottom up
  void invalidate();
  std::uint8_t needsRedraw();

 private:
  void push(CFormsForm* form);
  void unlinkAndDelete(CFormsForm* form);

  CFormsForm* top_ = nullptr;
  CFormsForm* bottom_ = nullptr;
  int busy_ = 0;  // depth of input, update and drawing calls under way
};
