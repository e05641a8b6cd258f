// A form record from arbitrary bytes, opened through the forms manager and
// driven by the rest of the input: keys, pens, updates and draws, closes
// and reopens. Its first two bytes give the record's length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ui_fuzz_device.h"
#include "vuv/app.h"
#include "vuv/graphics/redraw.h"
#include "vuv/ui/forms.h"

namespace {

int gEvents = 0;

// Answers by the event's type; closes its own form now and then.
FormsResult Callback(const FormsEvent* e) {
  if (!e->form) std::abort();
  ++gEvents;
  if (e->type == FORMS_EVENT_KEY && e->key.key == 'q') e->form->close();
  return e->type == FORMS_EVENT_KEY && e->key.key == 'h' ? FORMS_HANDLED : FORMS_NOT_HANDLED;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  uifuzz::StartOnce();
  if (size < 2) return 0;
  const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(data[0] << 8 | data[1]), size - 2);
  // Exactly the record's bytes, so that a read past them shows.
  const std::vector<std::uint8_t> record(data + 2, data + 2 + length);
  const std::uint8_t* script = data + 2 + length;
  const std::size_t steps = (size - 2 - length) / 5;
  {
    CFormsManager manager;
    const ZQStatus opened = manager.openRecord(1, record.data(), static_cast<std::uint32_t>(record.size()), Callback, 0);
    if (opened != 0 && opened != -1) std::abort();
    if (opened == -1 && manager.hasForms()) std::abort();
    for (std::size_t i = 0; i < steps; ++i) {
      const std::uint8_t* s = script + 5 * i;
      const auto a = static_cast<std::int16_t>(s[1] << 8 | s[2]), b = static_cast<std::int16_t>(s[3] << 8 | s[4]);
      switch (s[0] % 8) {
        case 0: manager.handleKey(s[1], 0, s[2] & 1); break;
        case 1: manager.handleKey(static_cast<std::uint16_t>(13 + s[1] % 28), 0, 1); break;  // Enter and the arrows
        case 2: manager.handlePen(s[0] >> 3 & 3, a, b); break;
        case 3: manager.update(); break;
        case 4:
          if (s[1] & 1) CGLSetFullRedraw();
          else CGLMarkDirty(a, b, static_cast<std::int16_t>(s[1]), static_cast<std::int16_t>(s[2]));
          manager.draw();
          CGLResetDirtyGrid();
          break;
        case 5:
          if (CFormsForm* top = manager.topForm()) top->moveBy(a, b);
          break;
        case 6:
          if (CFormsForm* top = manager.topForm()) top->removeControl(static_cast<std::uint16_t>(a));
          break;
        case 7:
          if (s[1] & 1) manager.closeForm(1);
          else manager.openRecord(1, record.data(), static_cast<std::uint32_t>(record.size()), Callback, 0);
          break;
      }
    }
  }
  return 0;
}
