// A form record from arbitrary bytes, opened through the forms manager and
// driven by the rest of the input: keys, pens, updates and draws, closes
// and reopens, controls and list-box rows added and removed, also by the
// callback while the controls' events run. Its first two bytes give the
// record's length; the top bit of the first chooses the engine's control
// types over the target's own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ui_fuzz_device.h"
#include "vuv/app.h"
#include "vuv/graphics/redraw.h"
#include "vuv/ui/control_types.h"
#include "vuv/ui/forms.h"

namespace {

int gEvents = 0;

// Declared ahead because the two refer to each other: AnyControl puts Callback into each control
// it describes, and Callback calls AnyControl to add one.
FormsResult Callback(const FormsEvent* e);

// A control of any type from a few script bytes, texts and keys included.
FormsControlDesc AnyControl(const std::uint8_t* s, std::int16_t a, std::int16_t b) {
  // Static, because the key grid's fields still refer to this array after the function has
  // returned.
  static const FormsKey keys[2] = {{0, 0, 'a', 'A', 410, 255, 411, 255, 412, 255},
                                   {1, 0, 16, 0, 413, 255, 0xFFFF, 255, 0xFFFF, 255}};
  FormsControlDesc d{};
  // Ids stay within 0 to 7, so added controls often share an id and the removals in Callback can
  // hit them. The neighbours and the x anchor draw on the same range.
  d.id = static_cast<std::uint16_t>(s[1] % 8);
  // Types 1 to 10. The fields of all ten kinds are filled in below whichever type this gives, so a
  // new type needs its own fields there and a larger modulus here.
  d.type = 1u + s[2] % 10;
  d.x = FormsAnchor{a, static_cast<std::uint8_t>(s[3] & 1), static_cast<std::uint16_t>(s[4] % 8), 2, 3};
  d.y = FormsAnchor{b, 0, 0xFFFF, 0, 0};
  d.alignment = s[3] % 3;
  for (std::uint16_t& n : d.neighbours) n = static_cast<std::uint16_t>(s[4] % 8);
  d.callback = Callback;
  d.text = s[3] & 2 ? u"Ab cd" : nullptr;
  const std::uint16_t blob = 410 + s[4] % 16;  // frame pieces, 0 x 0 and absent blobs among them
  const FormsTileBlobs tiles{blob, static_cast<std::uint16_t>(blob + 1), static_cast<std::uint16_t>(blob + 2)};
  // The remainder keeps the sign of a, so negative sizes come through as well: -70 gives -6. Bit 2
  // of s[3] sets the size's flag and, further down, the check box's second field.
  const FormsSize size{static_cast<std::int16_t>(a % 64), static_cast<std::uint8_t>(s[3] >> 2 & 1)};
  d.button = FormsButtonFields{0xFFFF, tiles, 255, tiles, 255, tiles, 255, uifuzz::kFont};
  d.slider = FormsSliderFields{blob, 255, 0xFFFF, 255, blob, s[4]};
  d.label = FormsLabelFields{0xFFFF, size, size, uifuzz::kFont};
  d.checkBox = FormsCheckBoxFields{0xFFFF, s[3] & 4 ? std::uint16_t{1} : std::uint16_t{0xFFFF},
                                   blob,   blob,
                                   255,    0xFFFF,
                                   0xFFFF, 255,
                                   size,   size,
                                   size,   uifuzz::kFont};
  d.textEdit = FormsTextEditFields{
      0xFFFF, s[4], static_cast<std::int16_t>(a % 64), tiles, 255, tiles, 255, blob, s[3], uifuzz::kFont};
  // The 2 before the array is its number of keys and must change with it. The two fields taken
  // modulo 20 run from -19 to 19.
  d.keyGrid = FormsKeyGridFields{static_cast<std::uint8_t>(s[4] % 4),
                                 static_cast<std::uint8_t>(s[3] % 3),
                                 static_cast<std::int16_t>(a % 20),
                                 static_cast<std::int16_t>(b % 20),
                                 uifuzz::kFont,
                                 2,
                                 keys};
  d.image = FormsImageFields{blob, 255, size, size};
  d.webLink = FormsWebLinkFields{
      size, s[3] & 8 ? uifuzz::kFont : std::uint16_t{0xFFFF}, 1, 2, 3, s[3] & 16 ? u"example.org" : nullptr, nullptr};
  d.listBox = FormsListBoxFields{static_cast<std::int16_t>(a % 200),
                                 static_cast<std::int16_t>(b % 200),
                                 255,
                                 1,
                                 255,
                                 2,
                                 255,
                                 3,
                                 s[3],
                                 size,
                                 {blob, blob, blob, blob},
                                 255,
                                 255,
                                 4,
                                 255,
                                 5};
  // The multiplication is unsigned, so a negative a wraps to a very large value instead of
  // overflowing: -1 gives 4294967289.
  d.timerLabel =
      FormsTimerLabelFields{size, size, uifuzz::kFont, static_cast<std::uint32_t>(a) * 7u, s[3], nullptr, nullptr};
  return d;
}

// The first list box of the form, if any.
CFormsListBox* ListBoxOf(CFormsForm* form) {
  // A form without a control list gives null at once. The cast yields null for a control of
  // another kind, and the walk goes on to the next slot.
  for (CFormsControlSlot* slot = form->controls() ? form->controls()->first() : nullptr; slot; slot = slot->next()) {
    if (auto* list = dynamic_cast<CFormsListBox*>(slot->control())) return list;
  }
  return nullptr;
}

// Rows of any type added to a list box, or removed, or chosen.
void ChangeRows(CFormsListBox* list, const std::uint8_t* s) {
  // Rows take ids from the same 0 to 7 as controls, so the row id that Callback passes to
  // removeControl can name a control. Several rows may carry one id.
  const auto id = static_cast<std::uint16_t>(s[2] % 8);
  const std::uint16_t blob = 410 + s[4] % 16;
  const FormsTileBlobs tiles{blob, static_cast<std::uint16_t>(blob + 1), static_cast<std::uint16_t>(blob + 2)};
  // 0 to 5 add a row, 6 removes one, 7 chooses one and 8 empties the list; s[1] = 17 gives 8.
  switch (s[1] % 9) {
    case 0:
      list->addLabelRow(id, s[3] % 3, uifuzz::kFont, u"Row of text");
      break;
    case 1:
      list->addImageRow(id, s[3] % 3, blob, 255);
      break;
    case 2:
      list->addButtonRow(id, s[3] % 3, tiles, 255, tiles, 255, uifuzz::kFont, u"Go");
      break;
    case 3:
      list->addCheckBoxRow(id, s[3] % 3, s[4] & 1 ? 1 : 0xFFFF, blob, blob, 255, 2, uifuzz::kFont, u"Tick");
      break;
    case 4:
      list->addSliderRow(id, s[3] % 3, blob, blob, 255, s[4]);
      break;
    case 5:
      list->addWebLinkRow(id, s[3] % 3, uifuzz::kFont, 1, 2, u"Site", s[4] & 1 ? u"example.org" : nullptr, nullptr);
      break;
    case 6:
      // The index is the whole byte, not reduced to the number of rows, so indexes past the last
      // row are passed too, here and to chooseRowAt.
      list->removeRowAt(s[3]);
      break;
    case 7:
      list->chooseRowAt(s[3]);
      break;
    default:
      list->removeAllRows();
      break;
  }
}

// Answers by the event's type; closes its own form now and then; removes
// and adds controls while their events run.
FormsResult Callback(const FormsEvent* e) {
  // Checked first, as the lines below call through the form. Their conditions exclude one another,
  // so nothing here touches the form again after it has been closed or a control removed.
  if (!e->form) std::abort();
  ++gEvents;
  if (e->type == FORMS_EVENT_KEY && e->key.key == 'q') e->form->close();
  if (e->type == FORMS_EVENT_KEY && e->key.key == 'r') e->form->removeControl(e->key.parameter);
  if (e->type == FORMS_EVENT_BUTTON) e->form->removeControl(e->button.id);
  // A value of 51 removes control 3, which may be the slider itself or another control.
  if (e->type == FORMS_EVENT_SLIDER && e->slider.value > 50)
    e->form->removeControl(static_cast<std::uint16_t>(e->slider.value % 8));
  if (e->type == FORMS_EVENT_CHECK) {
    // Stands in for a script step, whose first byte AnyControl does not read. Id 6 with value 1
    // adds a control with id 1 (9 % 8) and type 2.
    const std::uint8_t bytes[5] = {0, static_cast<std::uint8_t>(e->check.id + 3), e->check.value, 2, 5};
    const FormsControlDesc d = AnyControl(bytes, 10, 20);
    e->form->addControl(&d);
  }
  if (e->type == FORMS_EVENT_LIST_SELECT) e->listSelect.control->form()->removeControl(e->listSelect.rowId);
  if (e->type == FORMS_EVENT_TIMER) e->form->removeControl(e->timer.id);
  return e->type == FORMS_EVENT_KEY && e->key.key == 'h' ? FORMS_HANDLED : FORMS_NOT_HANDLED;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  uifuzz::StartOnce();
  if (size < 2) return 0;
  // Set for every input, so that the choice made for the one before does not carry over.
  FormsSetControlFactory(data[0] & 0x80 ? nullptr : uifuzz::MakeControl);
  // The length has 15 bits and is cut to what is there: 0x81 0x04 asks for 260 bytes, but an input
  // of 100 gives 98 and leaves no script.
  const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>((data[0] & 0x7F) << 8 | data[1]), size - 2);
  // Exactly the record's bytes, so that a read past them shows.
  const std::vector<std::uint8_t> record(data + 2, data + 2 + length);
  const std::uint8_t* script = data + 2 + length;
  // Each step takes five bytes; up to four left over at the end are ignored.
  const std::size_t steps = (size - 2 - length) / 5;
  {
    // The record is declared outside this scope, so its bytes outlast the manager and can be
    // opened again by a later step.
    CFormsManager manager;
    const ZQStatus opened =
        manager.openRecord(1, record.data(), static_cast<std::uint32_t>(record.size()), Callback, 0);
    // Opening may only succeed or answer -1, and a refusal must leave no form behind. The script
    // runs even then, which is why the steps below test topForm() for null.
    if (opened != 0 && opened != -1) std::abort();
    if (opened == -1 && manager.hasForms()) std::abort();
    for (std::size_t i = 0; i < steps; ++i) {
      const std::uint8_t* s = script + 5 * i;
      // Both are signed and big-endian, 0xFF 0xF6 being -10. They overlap the single bytes s[1] to
      // s[4] that the steps also use.
      const auto a = static_cast<std::int16_t>(s[1] << 8 | s[2]), b = static_cast<std::int16_t>(s[3] << 8 | s[4]);
      switch (s[0] % 10) {
        case 0:
          manager.handleKey(s[1], s[3] % 8, s[2] & 1);
          break;
        case 1:
          manager.handleKey(static_cast<std::uint16_t>(13 + s[1] % 28), 0, 1);
          break;  // Enter and the arrows
        case 2:
          // The pen's action comes from the step's own byte: 12 gives 1 and 62 gives 3.
          manager.handlePen(s[0] >> 3 & 3, a, b);
          break;
        case 3:
          manager.update();
          break;
        case 4:
          // The marks have to be made before the draw, and the grid is reset after it so that they
          // do not carry into the next one.
          if (s[1] & 1)
            CGLSetFullRedraw();
          else
            CGLMarkDirty(a, b, static_cast<std::int16_t>(s[1]), static_cast<std::int16_t>(s[2]));
          manager.draw();
          CGLResetDirtyGrid();
          break;
        case 5:
          // Asked for anew in each step, since an earlier step or the callback may have closed the
          // form.
          if (CFormsForm* top = manager.topForm()) top->moveBy(a, b);
          break;
        case 6:
          // All 16 bits are used, so ids outside AnyControl's range are tried as well.
          if (CFormsForm* top = manager.topForm()) top->removeControl(static_cast<std::uint16_t>(a));
          break;
        case 7:
          // An even byte opens the same record under the same id, possibly while that form is
          // still open.
          if (s[1] & 1)
            manager.closeForm(1);
          else
            manager.openRecord(1, record.data(), static_cast<std::uint32_t>(record.size()), Callback, 0);
          break;
        case 8:
          if (CFormsForm* top = manager.topForm()) {
            const FormsControlDesc d = AnyControl(s, a, b);
            top->addControl(&d);
          }
          break;
        case 9:
          if (CFormsForm* top = manager.topForm(); top && ListBoxOf(top)) ChangeRows(ListBoxOf(top), s);
          break;
      }
    }
  }
  return 0;
}
