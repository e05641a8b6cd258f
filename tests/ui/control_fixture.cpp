/*
 * Sets up the world each control test runs in: packed blobs in memory, a two-entry layout table
 * and a form with neither frame nor title bar. The form's events pass through one callback into a
 * single process-wide vector, which tests read whole or filtered by type. SetUp empties that
 * vector last, so a test sees just the events it causes itself. Input helpers drive the form
 * directly, while Frame goes through the manager after moving the clock.
 */
#include "control_fixture.h"

#include "ce/testing.h"
#include "pack.h"
#include "vuv/graphics/metrics.h"
#include "vuv/graphics/redraw.h"
#include "vuv/ui/layout_table.h"

namespace controlfixture {
namespace {

// Entry 0 is the width and entry 1 the height; the form spec in SetUp refers to them by these
// indexes.
constexpr std::int16_t kLayout[] = {kContentWidth, kContentHeight};

// The id is added to the fill, so different ids have different source pixels: id 500 is filled
// with 0xFF000274.
vuvpack::Sprite Box(int id, int w, int h) {
  return vuvpack::Sprite{id, w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0xFF000080u + id)};
}

FormsResult Record(const FormsEvent* e) {
  // An event type without a case below keeps id -1 and value -1 but is still recorded.
  Seen seen{e->type, e->form, -1, -1};
  switch (e->type) {
    case FORMS_EVENT_BUTTON:
      seen = {e->type, e->form, e->button.id, -1, e->button.x, e->button.y, e->button.w, e->button.h};
      break;
    case FORMS_EVENT_SLIDER:
      seen = {e->type, e->form, e->slider.id, e->slider.value};
      break;
    case FORMS_EVENT_CHECK:
      seen = {e->type, e->form, e->check.id, e->check.value};
      break;
    // Only the id is replaced, so a timer's value stays -1.
    case FORMS_EVENT_TIMER:
      seen.id = e->timer.id;
      break;
    case FORMS_EVENT_LIST_SELECT:
      seen = {e->type, e->form, e->listSelect.rowId, e->listSelect.row};
      break;
    // Seen has no key fields: the key code goes into id and the virtual flag into value, so a
    // typed 'x' is recorded as id 120, value 0.
    case FORMS_EVENT_KEY:
      seen = {e->type, e->form, e->key.key, e->key.isVirtual};
      break;
    default:
      break;
  }
  // Update, pen and drawing events are left out, so the lists a test compares hold only what
  // controls and keys sent.
  if (e->type != FORMS_EVENT_UPDATE && e->type != FORMS_EVENT_PEN && e->type != FORMS_EVENT_DRAWN &&
      e->type != FORMS_EVENT_BODY_DRAWN) {
    Events().push_back(seen);
  }
  return FORMS_NOT_HANDLED;
}

}  // namespace

// Built on the first call and shared by every test in the process, which is why SetUp and TearDown
// both clear it.
std::vector<Seen>& Events() {
  static std::vector<Seen> events;
  return events;
}

// Answers copies in the order of arrival; they stay valid when Events() is cleared or grows.
std::vector<Seen> EventsOf(std::uint32_t type) {
  std::vector<Seen> of;
  for (const Seen& s : Events()) {
    if (s.type == type) of.push_back(s);
  }
  return of;
}

void ControlTest::SetUp() {
  UiTest::SetUp();
  // A null factory leaves the form with the engine's own control classes, the types Add casts to.
  FormsSetControlFactory(nullptr);
  std::vector<vuvpack::Sprite> sprites;
  for (const FormsTileBlobs* set : {&kButton, &kButtonPressed, &kButtonFocused}) {
    sprites.push_back(Box(set->left, 6, 14));
    sprites.push_back(Box(set->middle, 8, 14));
    sprites.push_back(Box(set->right, 6, 14));
  }
  sprites.push_back(Box(kTrack, 100, 6));
  sprites.push_back(Box(kThumb, 8, 12));
  sprites.push_back(Box(kFocusedTrack, 100, 6));
  for (std::uint16_t id : {kBox, kBoxChecked, kFocusedBox, kFocusedBoxChecked}) sprites.push_back(Box(id, 12, 12));
  sprites.push_back(Box(kKey, 16, 16));
  sprites.push_back(Box(kWideKey, 32, 16));
  sprites.push_back(Box(kKeyFocused, 16, 16));
  sprites.push_back(Box(kKeyPressed, 16, 16));
  for (std::uint16_t id : {kUpArrow, kUpArrowPressed, kDownArrow, kDownArrowPressed})
    sprites.push_back(Box(id, 10, 10));
  sprites.push_back(Box(kCaret, 2, 10));
  sprites.push_back(Box(kEditFrame.left, 4, 14));
  sprites.push_back(Box(kEditFrame.middle, 10, 14));
  sprites.push_back(Box(kEditFrame.right, 4, 14));
  sprites.push_back(Box(kPicture, 30, 20));
  std::string error;
  auto set = vuvpack::WriteBlobSet(sprites, {}, &error);
  // A failed assertion here ends SetUp before any form is opened. The test body is then skipped,
  // but TearDown still runs.
  ASSERT_TRUE(set) << error;
  ASSERT_EQ(controlBlobs_.loadFromMemory(set->data(), static_cast<std::uint32_t>(set->size()), 0), 0);
  // Set before openRecord, because the form's size is given as indexes into this table.
  ZQSetLayoutTable(kLayout, 2);

  uifixture::FormSpec spec;
  spec.frame = false;
  spec.titleBar = false;
  spec.widthIndex = 0;
  spec.heightIndex = 1;
  uifixture::Bytes record = uifixture::FormHeader(spec);
  ASSERT_EQ(manager_.openRecord(7, record.data(), static_cast<std::uint32_t>(record.size()), Record, 0), 0);
  // The manager owns the form; form_ only points at it.
  form_ = manager_.topForm();
  CGLResetTicksMetrics();
  // Drops whatever opening the form recorded.
  Events().clear();
}

// Undoes SetUp in reverse: the forms close while their blobs are still loaded, and events sent by
// closing are cleared before the next test.
void ControlTest::TearDown() {
  manager_.closeAll();
  controlBlobs_.unload();
  Events().clear();
  UiTest::TearDown();
}

FormsControlDesc ControlTest::Desc(std::uint16_t id, std::uint32_t type, int x, int y, std::uint32_t align) {
  // The fields of the particular control type start at zero, and the test fills them in before
  // Add.
  FormsControlDesc d{};
  d.id = id;
  d.type = type;
  d.x = FormsAnchor{static_cast<std::int16_t>(x), 0, FORMS_NO_ID, 0, 0};
  d.y = FormsAnchor{static_cast<std::int16_t>(y), 0, FORMS_NO_ID, 0, 0};
  d.alignment = align;
  d.colour = 0x0F0F;
  d.alpha = 100;
  for (std::uint16_t& n : d.neighbours) n = FORMS_NO_ID;
  d.callback = Record;
  return d;
}

FormsResult ControlTest::Key(std::uint16_t key, bool isVirtual) { return form_->handleKey(key, 0, isVirtual ? 1 : 0); }

// Shifts by the content's corner, so tests can use the same coordinates as Desc wherever the form
// lies on the screen.
FormsResult ControlTest::Pen(std::uint32_t state, int x, int y) {
  const ZQRect& c = form_->contentRect();
  return form_->handlePen(state, static_cast<std::int16_t>(c.x + x), static_cast<std::int16_t>(c.y + y));
}

FormsResult ControlTest::Tap(int x, int y) {
  Pen(vuv::pen::kDown, x, y);
  return Pen(vuv::pen::kUp, x, y);
}

std::vector<uifixture::Call> ControlTest::CallsOf(char kind) const {
  std::vector<uifixture::Call> of;
  for (const uifixture::Call& c : uifixture::Calls()) {
    if (c.kind == kind) of.push_back(c);
  }
  return of;
}

void ControlTest::Frame(int centiseconds) {
  // The clock takes a tenth of the argument's unit: Frame(1) advances it by 10. It must move
  // before the tick metrics are refreshed, and those before the update that reads them.
  ce::testing::AdvanceClock(static_cast<std::uint32_t>(centiseconds) * 10);
  CGLUpdateTicksMetrics();
  manager_.update();
}

void ControlTest::Redraw() {
  Clean();
  Full();
  // Cleared right before the draw, so CallsOf sees the calls of this draw alone.
  uifixture::Calls().clear();
  form_->draw();
}

}  // namespace controlfixture
