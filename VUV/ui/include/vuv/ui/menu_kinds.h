// The three kinds of menu: the soft-key bar (two buttons in the bottom or top
// corners), the menu bar (a row of titles across the screen) and the pop-up
// menu (a framed list whose submenus open to the side).
//
// kMNU record, big-endian; byte 0 is the kind.
// Kind 0, soft-key bar, 26 bytes: 1 u8 flags (bit 0 top of the screen, else
// bottom; bit 1 bottom), 2 u16 label font, 4 left button, 15 right button.
// Button, 11 bytes: u16 label text id, u16 command or menu id, u8 type (1
// send the command, 2 open the menu), u16 pressed blob (0xFFFF none), u8
// pressed alpha, u16 normal blob, u8 normal alpha; a label or id of 0xFFFF
// leaves the button out.
// Kinds 1 and 2, 43 bytes and 10 per item: 1 u8 placement flags; 2, 6, 10
// background, selection and disabled-overlay colours {u8 alpha, red, green,
// blue}; 14 u16 item font; 16 u8 text alpha; 17 u16 disabled items' font
// (0xFFFF the item font); 19 u8 their alpha; 20 8 x u16 frame blobs
// (top-left, top, top-right, right, bottom-right, bottom, bottom-left, left;
// 0xFFFF first: no frame); 36 u8 frame alpha; 37 2 x u16 submenu arrows
// (opening left, opening right); 41 u16 item count; 43 items of u16 id, u16
// text id (a separator's blob), u16 flags, u16 icon, u16 alternate icon.
#pragma once

#include <cstdint>

#include "vuv/ui/menus.h"

struct CSoftKeyButton {
  std::uint8_t active = 0;
  std::int16_t pressed = 0;  // 50 while held
  std::uint16_t label = 0xFFFF;
  std::uint16_t id = 0xFFFF;
  std::uint8_t type = 0;
  std::uint16_t pressedBlob = 0xFFFF;
  std::uint8_t pressedAlpha = 0;
  std::uint16_t normalBlob = 0xFFFF;
  std::uint8_t normalAlpha = 0;
  std::uint8_t flags = 0;  // the bar's flags, plus 8 on the left and 4 on the right
  std::int16_t x = 0;
  std::int16_t y = 0;
};

class CSoftKeyBar final : public CMenu {
 public:
  CSoftKeyBar(CMenuStack* stack, CFormsForm* form, FormsCallback callback) : CMenu(stack, form, callback) {}
  ~CSoftKeyBar() = default;

  ZQStatus loadAt(const std::uint8_t* record, std::uint32_t size, std::int16_t x, std::int16_t y,
                  std::uint8_t flags) override;
  ZQStatus load(const std::uint8_t* record, std::uint32_t size) override;
  void setItemFlags(std::uint16_t, std::uint16_t) override {}
  void setVisible(std::uint8_t) override {}  // always shown
  void update(std::uint32_t) override {}
  FormsResult handleKey(std::uint16_t key, std::uint8_t isVirtual) override;
  std::uint32_t handlePen(std::uint32_t kind, std::int16_t x, std::int16_t y) override;
  void draw(std::int16_t transparency, std::uint32_t kind) override;

  const CSoftKeyButton& left() const { return left_; }
  const CSoftKeyButton& right() const { return right_; }

 private:
  void place(CSoftKeyButton& button, bool isLeft);
  void fire(const CSoftKeyButton& button);
  ZQRect buttonRect(const CSoftKeyButton& button) const;

  CSoftKeyButton left_;
  CSoftKeyButton right_;
  std::uint16_t font_ = 0xFFFF;
};

struct CMenuItem {
  std::uint16_t id;
  std::uint16_t text;  // a separator's blob
  std::uint16_t flags;
  std::uint16_t icon;
  std::uint16_t alternateIcon;
};

// What menu bars and pop-ups read alike from their records.
struct CMenuLook {
  std::uint16_t background = 0;
  std::uint8_t backgroundAlpha = 0;
  std::uint16_t selection = 0;
  std::uint8_t selectionAlpha = 0;
  std::uint16_t disabled = 0;
  std::uint8_t disabledAlpha = 0;
  std::uint16_t font = 0xFFFF;
  std::uint8_t textAlpha = 0;
  std::uint16_t disabledFont = 0xFFFF;
  std::uint8_t disabledTextAlpha = 0;
  std::uint16_t frame[8] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  std::uint8_t frameAlpha = 0;
  std::uint16_t arrows[2] = {0xFFFF, 0xFFFF};  // opening left, opening right
  std::uint16_t itemCount = 0;
  CMenuItem* items = nullptr;  // owned by the menu
};

// The frame's sizes around the inner rectangle.
struct CMenuFrame {
  std::int16_t left = 0;
  std::int16_t top = 0;
  std::int16_t height = 0;  // top + bottom
  std::int16_t width = 0;   // left + right
};

class CMenuBar final : public CMenu {
 public:
  CMenuBar(CMenuStack* stack, CFormsForm* form, FormsCallback callback) : CMenu(stack, form, callback) {}
  ~CMenuBar();

  ZQStatus loadAt(const std::uint8_t* record, std::uint32_t size, std::int16_t x, std::int16_t y,
                  std::uint8_t flags) override;
  ZQStatus load(const std::uint8_t* record, std::uint32_t size) override;
  void setItemFlags(std::uint16_t id, std::uint16_t flags) override;
  void update(std::uint32_t) override {}
  FormsResult handleKey(std::uint16_t key, std::uint8_t isVirtual) override;
  std::uint32_t handlePen(std::uint32_t kind, std::int16_t x, std::int16_t y) override;
  void draw(std::int16_t transparency, std::uint32_t kind) override;

  ZQRect innerRect() const;
  std::int16_t selected() const { return selected_; }
  std::uint16_t shownCount() const { return shownCount_; }
  std::uint16_t itemWidth() const { return itemWidth_; }
  const CMenuLook& look() const { return look_; }

 private:
  void layout();
  int shownIndex(int n) const;  // the item array index of the n-th shown item, -1 past them
  void choose(int n, bool open);

  std::uint32_t flags_ = 0;
  std::int16_t anchorY_ = 0;
  std::int16_t selected_ = -1;  // among the shown items
  std::int16_t current_ = -1;   // in the item array
  CMenuLook look_;
  std::uint16_t shownCount_ = 0;
  std::uint16_t itemWidth_ = 0;
  CMenuFrame frame_;
};

class CMenuPopup final : public CMenu {
 public:
  CMenuPopup(CMenuStack* stack, CFormsForm* form, FormsCallback callback) : CMenu(stack, form, callback) {}
  ~CMenuPopup();

  ZQStatus loadAt(const std::uint8_t* record, std::uint32_t size, std::int16_t x, std::int16_t y,
                  std::uint8_t flags) override;
  ZQStatus load(const std::uint8_t* record, std::uint32_t size) override;
  void setItemFlags(std::uint16_t id, std::uint16_t flags) override;
  void update(std::uint32_t) override {}
  FormsResult handleKey(std::uint16_t key, std::uint8_t isVirtual) override;
  std::uint32_t handlePen(std::uint32_t kind, std::int16_t x, std::int16_t y) override;
  void draw(std::int16_t transparency, std::uint32_t kind) override;

  ZQRect innerRect() const;
  std::int16_t selected() const { return selected_; }
  std::uint16_t rowCount() const { return rowCount_; }
  std::uint16_t rowHeight() const { return rowHeight_; }
  std::uint8_t side() const { return side_; }  // 1: submenus open to the right
  std::int16_t arrowColumnX() const { return arrowX_; }
  std::int16_t textColumnX() const { return textX_; }
  std::int16_t iconColumnX() const { return iconX_; }
  std::uint16_t textColumnWidth() const { return textWidth_; }
  std::uint32_t flags() const { return flags_; }
  const CMenuLook& look() const { return look_; }

 private:
  void layout();
  int rowIndex(int row) const;  // the item array index of the row, -1 past them
  bool selectable(int row) const;
  void choose(int row, bool open);
  void openSubmenuOf(int row);

  std::uint32_t flags_ = 0;
  std::int16_t anchorX_ = 0;
  std::int16_t anchorY_ = 0;
  std::int16_t selected_ = -1;  // among the rows (items not hidden)
  std::int16_t current_ = -1;   // in the item array
  CMenuLook look_;
  std::uint16_t rowCount_ = 0;
  std::uint16_t rowHeight_ = 1;
  std::int16_t arrowX_ = 0;
  std::int16_t textX_ = 0;
  std::int16_t iconX_ = 0;
  std::uint16_t arrowWidth_ = 0;
  std::uint16_t textWidth_ = 0;
  std::uint16_t iconWidth_ = 0;
  std::uint8_t side_ = 1;
  CMenuFrame frame_;
};
