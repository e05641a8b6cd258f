// The record given to every form and menu callback, and the callback. A
// handler answers FORMS_HANDLED (stop) or FORMS_NOT_HANDLED (pass on) in the
// low 16 bits. The record lives only for the call.
#pragma once

#include <cstdint>

class CFormsForm;
class CFormsControl;

using FormsResult = std::uint32_t;
constexpr FormsResult FORMS_HANDLED = 1;
constexpr FormsResult FORMS_NOT_HANDLED = 2;

enum FormsEventType : std::uint32_t {
  FORMS_EVENT_INIT = 0,           // at the end of loading, before centring
  FORMS_EVENT_ACTIVATE = 1,       // the form became the top form
  FORMS_EVENT_DEACTIVATE = 2,     // it stopped being the top form, or is closed by closeAll
  FORMS_EVENT_DESTROY = 3,        // it is about to be deleted; its controls still exist
  FORMS_EVENT_DRAWN = 4,          // after drawing its controls; fields .drawn
  FORMS_EVENT_BODY_DRAWN = 5,     // after filling its body; fields .drawn
  FORMS_EVENT_UPDATE = 6,         // once per frame
  FORMS_EVENT_PEN = 7,            // fields .pen
  FORMS_EVENT_KEY = 8,            // fields .key
  FORMS_EVENT_BUTTON = 9,         // fields .button
  FORMS_EVENT_SLIDER = 10,        // fields .slider
  FORMS_EVENT_CHECK = 11,         // fields .check
  FORMS_EVENT_MENU_OPENED = 12,   // fields .menuOpened
  FORMS_EVENT_MENU_COMMAND = 13,  // fields .menuCommand
  FORMS_EVENT_LIST_SELECT = 14,   // fields .listSelect
  FORMS_EVENT_TIMER = 15,         // fields .timer
};
constexpr std::uint32_t FORMS_EVENT_TYPE_COUNT = 16;

struct FormsDrawnFields {
  std::uint8_t opacity;
};
struct FormsPenFields {
  std::uint32_t state;  // vuv::pen::kUp, kDown, kMove
  std::int16_t x;       // relative to the content origin
  std::int16_t y;
};
struct FormsKeyFields {
  std::uint16_t key;  // virtual key code or character
  std::uint16_t parameter;
  std::uint8_t isVirtual;
};
struct FormsButtonEventFields {
  std::uint16_t id;
  std::int16_t x, y, w, h;
};
struct FormsSliderEventFields {
  std::uint16_t id;
  std::uint8_t value;  // 0..100
};
struct FormsCheckEventFields {
  std::uint16_t id;
  std::uint16_t group;
  std::uint8_t value;
};
struct FormsMenuOpenedFields {
  std::uint16_t menuId;
};
struct FormsMenuCommandFields {
  std::uint16_t command;
};
struct FormsListSelectFields {
  std::uint16_t row;
  std::uint16_t rowId;
  CFormsControl* control;
};
struct FormsTimerFields {
  std::uint16_t id;
};

struct FormsEvent {
  std::uint32_t type;  // FormsEventType
  // The sending form; for menu events the menu stack's context form, which
  // may be none.
  CFormsForm* form;
  // The form's content rectangle in screen coordinates (0 without a form).
  std::int16_t x, y, w, h;
  union {
    FormsDrawnFields drawn;
    FormsPenFields pen;
    FormsKeyFields key;
    FormsButtonEventFields button;
    FormsSliderEventFields slider;
    FormsCheckEventFields check;
    FormsMenuOpenedFields menuOpened;
    FormsMenuCommandFields menuCommand;
    FormsListSelectFields listSelect;
    FormsTimerFields timer;
  };
};

using FormsCallback = FormsResult (*)(const FormsEvent* event);

// The result's low 16 bits, as every caller reads it.
inline bool FormsWasHandled(FormsResult result) { return (result & 0xFFFF) != FORMS_NOT_HANDLED; }
