// A program showing a form with one control of every type (controls_demo.h)
// until the device closes it. Keys and the stylus go to the form; it prints
// the controls' screen rectangles once, then every event they send and every
// change of the edit's text, the list's scroll and the radio group, one
// line each, so a scripted headless run can be checked.
#include "controls_demo.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "font_set.h"
#include "pack.h"
#include "vuv/graphics/blob.h"
#include "vuv/graphics/colour.h"
#include "vuv/graphics/metrics.h"
#include "vuv/graphics/redraw.h"
#include "vuv/graphics/screen.h"
#include "vuv/shell.h"
#include "vuv/ui/control_types.h"
#include "vuv/ui/forms.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/layout_table.h"
#include "vuv/ui/text.h"

using namespace controlsdemo;

namespace {

// The first id of the font set written in LoadBlobs, and the one font every control here uses.
constexpr std::uint16_t kFont = 100;
constexpr int kLineHeight = 13;
constexpr FormsTileBlobs kCaps{300, 301, 302}, kCapsPressed{303, 304, 305}, kNoTiles{0xFFFF, 0xFFFF, 0xFFFF};
constexpr std::uint16_t kTrack = 310, kThumb = 311;
constexpr std::uint16_t kBox = 320, kBoxChecked = 321, kRadio = 322, kRadioOn = 323;
constexpr std::uint16_t kKey = 330, kKeyPressed = 331, kKeyFocused = 332;
// In the order up, up pressed, down, down pressed. LoadBlobs draws them and the list box receives
// them by these positions.
constexpr std::uint16_t kArrows[4] = {340, 341, 342, 343};
constexpr std::uint16_t kCaret = 350;
constexpr FormsTileBlobs kEditFrame{360, 361, 362};
constexpr std::uint16_t kPictureBlob = 370;
// Entry 0 is the content's width and entry 1 its height, the indexes FormRecord writes.
constexpr std::int16_t kLayout[] = {kContentWidth, kContentHeight};

// The blob sets must outlive the forms drawn from them. gForms is declared after them, so even at
// plain program exit it is destroyed first.
std::unique_ptr<ZQBlobSet> gFontSet, gBlobSet;
std::unique_ptr<CFormsManager> gForms;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  // Flushed after each line, so a script reading through a pipe sees it at once and loses nothing
  // if the program is ended abruptly.
  std::fflush(stdout);
}

// A null text gives an empty string. Each UTF-16 unit from 128 up becomes one '?', so a character
// stored as a surrogate pair prints as two.
std::string Narrow(const char16_t* text) {
  std::string out;
  for (; text && *text; ++text) out += *text < 128 ? static_cast<char>(*text) : '?';
  return out;
}

// --- blobs -------------------------------------------------------------------------

vuvpack::Sprite Fill(int id, int w, int h, std::uint32_t argb) {
  // The width is widened before the multiplication, so the pixel count is computed in size_t
  // rather than int.
  return vuvpack::Sprite{id, w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, argb)};
}

// A filled box with a one-pixel border.
vuvpack::Sprite Framed(int id, int w, int h, std::uint32_t fill, std::uint32_t border) {
  vuvpack::Sprite s = Fill(id, w, h, fill);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1) s.pixels[static_cast<std::size_t>(y) * w + x] = border;
    }
  }
  return s;
}

// One piece of a three-blob strip: the top and bottom border always, the
// left or right one only on a cap.
vuvpack::Sprite Piece(int id, int w, int h, std::uint32_t fill, std::uint32_t border, bool left, bool right) {
  // With neither side set, the piece has no vertical border, so middles can be repeated side by
  // side without visible seams.
  vuvpack::Sprite s = Fill(id, w, h, fill);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (y == 0 || y == h - 1 || (left && x == 0) || (right && x == w - 1)) {
        s.pixels[static_cast<std::size_t>(y) * w + x] = border;
      }
    }
  }
  return s;
}

// A disc in a transparent square.
vuvpack::Sprite Disc(int id, int size, std::uint32_t fill) {
  // Zero has a zero alpha byte, so what the loop leaves alone stays transparent.
  vuvpack::Sprite s = Fill(id, size, size, 0);
  const int r = size / 2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Compares squared distances, which needs no square root. For size 14, r is 7 and pixel (0,
      // 7) is just inside, with 49 <= 49.
      if ((x - r) * (x - r) + (y - r) * (y - r) <= r * r) s.pixels[static_cast<std::size_t>(y) * size + x] = fill;
    }
  }
  return s;
}

// An arrow head pointing up or down.
vuvpack::Sprite Arrow(int id, bool up, std::uint32_t fill, std::uint32_t back) {
  vuvpack::Sprite s = Fill(id, kArrow, kArrow, back);
  // Two rows are left free at the top and at the bottom.
  for (int y = 2; y < kArrow - 2; ++y) {
    // Half the width of this row, growing away from the tip. Pointing up, row 2 has half 0 and
    // paints nothing, row 3 has half 1 and paints the two pixels either side of the centre line,
    // and each further row is two wider. Pointing down runs the same sequence from the bottom.
    const int half = up ? y - 2 : kArrow - 3 - y;
    for (int x = kArrow / 2 - half; x <= kArrow / 2 + half - 1; ++x) {
      // The widest rows can reach past the blob; without this test their pixels would land in a
      // neighbouring row.
      if (x >= 0 && x < kArrow) s.pixels[static_cast<std::size_t>(y) * kArrow + x] = fill;
    }
  }
  return s;
}

// Packs a font set and a blob set in memory and loads both into the globals. It answers false if
// either step fails, and the program then doesn't start.
bool LoadBlobs() {
  std::string error;
  vuvfont::FontOptions font;
  font.firstId = kFont;
  font.pixelSize = 11;
  font.lineHeight = kLineHeight;
  font.colour = 0x142040;
  auto fontSet = vuvfont::WriteFontSet(font, &error);
  std::vector<vuvpack::Sprite> s;
  // Piece 0 is the left cap, 1 the middle and 2 the right cap. Adding i to the left id works only
  // because the three ids of a strip are consecutive.
  for (int i = 0; i < 3; ++i) {
    s.push_back(Piece(kCaps.left + i, 8, 18, 0xFF90B0F0u, 0xFF203060u, i == 0, i == 2));
    s.push_back(Piece(kCapsPressed.left + i, 8, 18, 0xFF6080C0u, 0xFF102040u, i == 0, i == 2));
  }
  s.push_back(Framed(kTrack, kTrackWidth, 6, 0xFF909AA8u, 0xFF505860u));
  s.push_back(Framed(kThumb, 10, 16, 0xFFF09030u, 0xFF804010u));
  s.push_back(Framed(kBox, 14, 14, 0xFFFFFFFFu, 0xFF303840u));
  s.push_back(Framed(kBoxChecked, 14, 14, 0xFF30A050u, 0xFF303840u));
  s.push_back(Disc(kRadio, 14, 0xFFFFFFFFu));
  s.push_back(Disc(kRadioOn, 14, 0xFF3060D0u));
  s.push_back(Framed(kKey, kCell, kCell, 0xFFF4F4F0u, 0xFF7080A0u));
  s.push_back(Framed(kKeyPressed, kCell, kCell, 0xFFF0C060u, 0xFF806020u));
  s.push_back(Framed(kKeyFocused, kCell, kCell, 0xFFB0D0FFu, 0xFF3060D0u));
  s.push_back(Arrow(kArrows[0], true, 0xFF203060u, 0xFFC0C8D0u));
  s.push_back(Arrow(kArrows[1], true, 0xFFFFFFFFu, 0xFF3060D0u));
  s.push_back(Arrow(kArrows[2], false, 0xFF203060u, 0xFFC0C8D0u));
  s.push_back(Arrow(kArrows[3], false, 0xFFFFFFFFu, 0xFF3060D0u));
  s.push_back(Fill(kCaret, 2, kLineHeight, 0xFFD02020u));
  s.push_back(Piece(kEditFrame.left, 4, 20, 0xFFFFFFFFu, 0xFF303840u, true, false));
  s.push_back(Piece(kEditFrame.middle, 8, 20, 0xFFFFFFFFu, 0xFF303840u, false, false));
  s.push_back(Piece(kEditFrame.right, 4, 20, 0xFFFFFFFFu, 0xFF303840u, false, true));
  vuvpack::Sprite picture = Fill(kPictureBlob, 40, 30, 0);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      // Red grows along x and green along y. The largest values are 39 * 6 = 234 and 29 * 8 = 232,
      // so neither spills into the next colour byte; a larger picture would need smaller factors.
      picture.pixels[static_cast<std::size_t>(y) * 40 + x] =
          0xFF000000u | static_cast<std::uint32_t>(x * 6) << 16 | static_cast<std::uint32_t>(y * 8) << 8 | 0x80u;
    }
  }
  s.push_back(picture);
  auto blobSet = vuvpack::WriteBlobSet(s, {}, &error);
  // Tested before either result is dereferenced below. Both writers report through the same error
  // string.
  if (!fontSet || !blobSet) {
    std::fprintf(stderr, "controls demo: %s\n", error.c_str());
    return false;
  }
  gFontSet = std::make_unique<ZQBlobSet>();
  gBlobSet = std::make_unique<ZQBlobSet>();
  return gFontSet->loadFromMemory(fontSet->data(), static_cast<std::uint32_t>(fontSet->size()), 0) == 0 &&
         gBlobSet->loadFromMemory(blobSet->data(), static_cast<std::uint32_t>(blobSet->size()), 0) == 0;
}

// --- the form ------------------------------------------------------------------------

FormsResult Report(const FormsEvent* e) {
  // Prints the events the script follows and answers not handled for all of them, so printing
  // never claims an event.
  switch (e->type) {
    case FORMS_EVENT_BUTTON:
      Say("button " + std::to_string(e->button.id));
      break;
    case FORMS_EVENT_SLIDER:
      Say("slider " + std::to_string(e->slider.value));
      break;
    case FORMS_EVENT_CHECK:
      Say("check " + std::to_string(e->check.id) + " " + std::to_string(e->check.value));
      break;
    case FORMS_EVENT_LIST_SELECT:
      // Narrow also copes with a row whose control has no text.
      Say("list chose " + std::to_string(e->listSelect.row) + " " + Narrow(e->listSelect.control->getText()));
      break;
    case FORMS_EVENT_TIMER:
      Say("timer " + std::to_string(e->timer.id));
      break;
    case FORMS_EVENT_KEY:
      // Enter reaches the form twice, as a virtual key from AppOnWindowMessage and as a character
      // from AppOnKey. Only the character is printed, so one press gives one line.
      if (!e->key.isVirtual && e->key.key == 13) Say("enter");
      break;
    default:
      break;
  }
  return FORMS_NOT_HANDLED;
}

// Fills in what all controls share: a fixed position tied to no other control, the focus look, no
// neighbours and the printing callback. The type's own fields stay zero until the caller sets
// them.
FormsControlDesc Desc(std::uint16_t id, std::uint32_t type, Point at, std::uint32_t align = 0) {
  FormsControlDesc d{};
  d.id = id;
  d.type = type;
  d.x = FormsAnchor{static_cast<std::int16_t>(at.x), 0, FORMS_NO_ID, 0, 0};
  d.y = FormsAnchor{static_cast<std::int16_t>(at.y), 0, FORMS_NO_ID, 0, 0};
  d.alignment = align;
  d.colour = vuv::graphics::PackRGB565(0x40, 0x80, 0xFF);
  d.alpha = 90;
  for (std::uint16_t& n : d.neighbours) n = FORMS_NO_ID;
  d.callback = Report;
  return d;
}

// The group decides the look as well as the behaviour: with a group the control gets the disc
// blobs of a radio button, with FORMS_NO_ID the square ones of a check box.
FormsControlDesc CheckBox(std::uint16_t id, Point at, std::uint16_t group, const char16_t* text) {
  FormsControlDesc d = Desc(id, FORMS_CONTROL_CHECK_BOX, at);
  // The text is passed as a pointer, so the string id in the fields below is FORMS_NO_STRING.
  d.text = text;
  const bool radio = group != FORMS_NO_ID;
  d.checkBox = FormsCheckBoxFields{FORMS_NO_STRING,
                                   group,
                                   radio ? kRadio : kBox,
                                   radio ? kRadioOn : kBoxChecked,
                                   255,
                                   FORMS_NO_BLOB,
                                   FORMS_NO_BLOB,
                                   255,
                                   {4, 1},
                                   {70, 1},
                                   {0, 0},
                                   kFont};
  return d;
}

// Collects all descriptors first and then adds them in that order. The form must be open already,
// and a false answer can leave it with only some of its controls.
bool BuildForm(CFormsForm* form) {
  std::vector<FormsControlDesc> controls;
  FormsControlDesc title = Desc(kTitle, FORMS_CONTROL_LABEL, kTitleAt, 1);
  title.text = u"Every control type";
  title.label = FormsLabelFields{FORMS_NO_STRING, {0, 0}, {0, 0}, kFont};
  controls.push_back(title);
  FormsControlDesc edit = Desc(kEdit, FORMS_CONTROL_TEXT_EDIT, kEditAt);
  edit.textEdit = FormsTextEditFields{FORMS_NO_STRING, 8, 110, kEditFrame, 255, kNoTiles, 255, kCaret, 11, kFont};
  controls.push_back(edit);
  FormsControlDesc timer = Desc(kTimer, FORMS_CONTROL_TIMER_LABEL, kTimerAt);
  timer.timerLabel = FormsTimerLabelFields{{0, 0}, {0, 0}, kFont, kTimerStart, 0, nullptr, u"Time #TIMER# s"};
  controls.push_back(timer);
  // Static, so the pointer given to the grid stays valid after this function returns.
  static const FormsKey keys[] = {
      {0, 0, 'b', 'B', kKey, 255, kKeyFocused, 255, kKeyPressed, 255},
      {1, 0, 'o', 'O', kKey, 255, kKeyFocused, 255, kKeyPressed, 255},
      {2, 0, 'a', 'A', kKey, 255, kKeyFocused, 255, kKeyPressed, 255},
      {3, 0, 'e', 'E', kKey, 255, kKeyFocused, 255, kKeyPressed, 255},
      {4, 0, 'm', 'M', kKey, 255, kKeyFocused, 255, kKeyPressed, 255},
      {5, 0, 16, 0, kKey, 255, kKeyFocused, 255, kKeyPressed, 255},
      {0, 1, '1', 0, kKey, 255, kKeyFocused, 255, kKeyPressed, 255},
      {1, 1, '2', 0, kKey, 255, kKeyFocused, 255, kKeyPressed, 255},
      {2, 1, 'x', 'X', kKey, 255, kKeyFocused, 255, kKeyPressed, 255},
      {3, 1, ' ', 0, kKey, 255, kKeyFocused, 255, kKeyPressed, 255},
      {4, 1, 8, 0, kKey, 255, kKeyFocused, 255, kKeyPressed, 255},
      {5, 1, 13, 0, kKey, 255, kKeyFocused, 255, kKeyPressed, 255},
  };
  FormsControlDesc grid = Desc(kGrid, FORMS_CONTROL_KEY_GRID, kGridAt);
  // Six columns by two rows make the 12 keys passed; the count must follow the table above when
  // keys are added or taken out.
  grid.keyGrid = FormsKeyGridFields{6, 2, kCell, kCell, kFont, 12, keys};
  controls.push_back(grid);
  FormsControlDesc picture = Desc(kPicture, FORMS_CONTROL_IMAGE, kPictureAt);
  picture.image = FormsImageFields{kPictureBlob, 255, {0, 0}, {0, 0}};
  controls.push_back(picture);
  FormsControlDesc slider = Desc(kSlider, FORMS_CONTROL_SLIDER, kSliderAt);
  slider.slider = FormsSliderFields{kTrack, 255, FORMS_NO_BLOB, 255, kThumb, 10};
  controls.push_back(slider);
  // Easy and Hard share group 1 and so form one radio group. Sound has no group and is switched
  // independently.
  controls.push_back(CheckBox(kEasy, kEasyAt, 1, u"Easy"));
  controls.push_back(CheckBox(kHard, kHardAt, 1, u"Hard"));
  controls.push_back(CheckBox(kSound, kSoundAt, FORMS_NO_ID, u"Sound"));
  FormsControlDesc button = Desc(kButton, FORMS_CONTROL_BUTTON, kButtonAt);
  button.text = u"Done";
  button.button = FormsButtonFields{FORMS_NO_STRING, kCaps, 255, kCapsPressed, 255, kNoTiles, 255, kFont};
  controls.push_back(button);
  // Widens the address to UTF-16; the - 1 leaves out the closing zero that sizeof counts. It is
  // static because the link is given a pointer into it.
  static const std::u16string address(kAddress, kAddress + sizeof(kAddress) - 1);
  FormsControlDesc link = Desc(kLink, FORMS_CONTROL_WEB_LINK, kLinkAt);
  link.text = u"Visit the site";
  link.webLink = FormsWebLinkFields{{0, 0},
                                    FORMS_NO_BLOB,
                                    ZQNearestColour(0, 0, 200),
                                    ZQNearestColour(200, 0, 0),
                                    ZQNearestColour(0, 150, 0),
                                    address.c_str(),
                                    nullptr};
  controls.push_back(link);
  FormsControlDesc list = Desc(kList, FORMS_CONTROL_LIST_BOX, kListAt);
  list.listBox = FormsListBoxFields{kListWidth,
                                    kListHeight,
                                    255,
                                    vuv::graphics::PackRGB565(0x30, 0x38, 0x40),
                                    255,
                                    vuv::graphics::PackRGB565(0xFF, 0xFF, 0xFF),
                                    255,
                                    vuv::graphics::PackRGB565(0xF0, 0xD0, 0x60),
                                    2,
                                    {kRowHeight, 1},
                                    {kArrows[0], kArrows[1], kArrows[2], kArrows[3]},
                                    255,
                                    255,
                                    vuv::graphics::PackRGB565(0xC0, 0xC8, 0xD0),
                                    255,
                                    vuv::graphics::PackRGB565(0x50, 0x60, 0x80)};
  controls.push_back(list);
  for (const FormsControlDesc& d : controls) {
    // The first control that can't be added ends the build, and AppStartApplication then fails.
    if (form->addControl(&d) != 0) return false;
  }
  // Possible only once the control has been added. It makes Easy the radio group's starting
  // choice.
  form->setControlValue(kEasy, 1);
  // Null when the list is absent or of another class; the loop below tests it before use.
  auto* box = dynamic_cast<CFormsListBox*>(form->getControl(kList));
  for (int i = 1; i <= 8; ++i) {
    // The number is made from a single digit character, which works up to row 9. The rows get ids
    // 101 to 108.
    std::u16string text = u"Row " + std::u16string(1, static_cast<char16_t>(u'0' + i));
    if (!box || box->addLabelRow(static_cast<std::uint16_t>(100 + i), 0, kFont, text.c_str()) != 0) return false;
  }
  return true;
}

// Builds the bytes of an empty form's record. It holds no controls, since BuildForm adds them once
// the form is open.
std::vector<std::uint8_t> FormRecord() {
  std::vector<std::uint8_t> r;
  auto u8 = [&](unsigned v) { r.push_back(static_cast<std::uint8_t>(v)); };
  // Writes the high byte first: kFont, 100, becomes 0x00 0x64. The order of all the writes below
  // is the record's layout, so none can be moved or left out.
  auto u16 = [&](unsigned v) {
    u8(v >> 8);
    u8(v);
  };
  for (int i = 0; i < 8; ++i) u16(0xFFFF);  // no frame
  u8(255);
  for (int i = 0; i < 3; ++i) u16(0xFFFF);  // no title bar
  u8(255);
  u16(kFont);
  u8(255);
  u16(0xFFFF);
  u8(255), u8(0xD6), u8(0xDA), u8(0xE0);  // the body
  u8(90), u8(0x40), u8(0x80), u8(0xFF);   // the controls' focus
  // The first two values are the indexes of the content's width and height in kLayout.
  u16(0), u16(1), u16(0xFFFF), u16(0xFFFF), u16(0xFFFF), u16(0);
  return r;
}

// What the script's checks follow, printed when it changes.
struct Watched {
  std::string edit;
  int listFirst = -1;
  int radio = -1;
};
// What was last printed; only ReportChanges reads or replaces it.
Watched gWatched;

// Takes a fresh snapshot and prints only the fields that differ from the previous one. Changes are
// found by polling, so several edits between two calls give a single line with the final text.
void ReportChanges() {
  CFormsForm* form = gForms->topForm();
  if (!form) return;
  Watched now;
  now.edit = Narrow(form->getControlText(kEdit));
  // Without a list box the field stays -1, which equals the starting value and prints nothing.
  if (auto* box = dynamic_cast<CFormsListBox*>(form->getControl(kList))) now.listFirst = box->firstShown();
  // The id of the checked radio button, or 0 when neither is checked.
  now.radio = form->getControlValue(kEasy) ? kEasy : form->getControlValue(kHard) ? kHard : 0;
  if (now.edit != gWatched.edit) Say("edit " + now.edit);
  if (now.listFirst != gWatched.listFirst) Say("list shows " + std::to_string(now.listFirst));
  if (now.radio != gWatched.radio) Say("radio " + std::to_string(now.radio));
  gWatched = now;
}

}  // namespace

// Each step relies on those before it: the screen and back buffer, then the blobs and the layout
// table, then the font index over the loaded fonts, and last the manager and its form. Any failure
// is answered as a negative status.
ZQStatus AppStartApplication() {
  ZQSetFullScreen(1);
  if (ZQStatus s = ZQSetLogicalScreen(16, 240, 320); s < 0) return s;
  if (ZQStatus s = ZQCreateBackBuffer(240, 320); s < 0) return s;
  if (!LoadBlobs()) return -1;
  // Must come before openRecord, because the record holds indexes into this table and not sizes.
  ZQSetLayoutTable(kLayout, 2);
  ZQBuildFontIndex();
  CGLStartIncremental();
  CGLStartMetrics();
  gForms = std::make_unique<CFormsManager>();
  const std::vector<std::uint8_t> record = FormRecord();
  if (gForms->openRecord(1, record.data(), static_cast<std::uint32_t>(record.size()), Report, 0) != 0) return -1;
  // Adds the controls to the form just opened, which is the top one.
  if (!BuildForm(gForms->topForm())) return -1;
  // Relies on the ids from kTitle to kList running without gaps, each with a control in the form,
  // since the pointer is used without a test. A line reads: rect, id, x, y, width, height.
  for (std::uint16_t id = kTitle; id <= kList; ++id) {
    CFormsControl* control = gForms->topForm()->getControl(id);
    ZQRect r = control->screenRect();
    Say("rect " + std::to_string(id) + " " + std::to_string(r.x) + " " + std::to_string(r.y) + " " +
        std::to_string(r.width) + " " + std::to_string(r.height));
  }
  // Prints the starting state after the rectangles, so the script has a baseline before any input.
  ReportChanges();
  ZQSetFramePeriod(2);
  return 0;
}

// One frame: time moves on, the forms update, changes are printed, then the whole screen is drawn
// and flushed. Reporting after the update means a change made by a timer or a held key shows in
// the same frame.
ZQStatus AppOnTimer() {
  CGLUpdateTicksMetrics();
  gForms->update();
  ReportChanges();
  ZQFillPlane(0);
  // The fill has just wiped the plane, so everything must count as changed; otherwise controls
  // that didn't change could be missing from the picture.
  CGLSetFullRedraw();
  gForms->draw();
  // Comes after the draw, which needs the marks, and leaves the grid clear for the next frame.
  CGLResetDirtyGrid();
  return ZQFlushScreen(nullptr);
}

// Shows the last drawn frame again; nothing is updated or redrawn until the next timer tick.
ZQStatus AppOnPaint() { return ZQFlushScreen(nullptr); }

ZQStatus AppStopApplication() {
  // The forms go first, while the blobs and fonts their controls use still exist.
  gForms.reset();
  gBlobSet.reset();
  gFontSet.reset();
  return 0;
}

// The arrows and Enter reach the form as virtual keys, characters as typed.
ZQStatus AppOnWindowMessage(ZQWindowMessage* m) {
  // Here 2 is answered for messages left alone and 1 for those passed to the form.
  if (m->message != ce::WM_KEYDOWN) return 2;
  const auto key = static_cast<std::uint16_t>(m->wParam);
  // The four arrow codes are consecutive, from VK_LEFT through up and right to VK_DOWN, so a range
  // test covers them. Other keys are left to arrive as characters through AppOnKey.
  if (key != ce::VK_RETURN && (key < ce::VK_LEFT || key > ce::VK_DOWN)) return 2;
  gForms->handleKey(key, 0, 1);
  return 1;
}

ZQStatus AppOnKey(std::uint16_t key) {
  // The last argument marks this as a typed character, where the window message handler passes 1
  // for a virtual key.
  gForms->handleKey(key, 0, 0);
  return 1;
}
ZQStatus AppOnPen(std::uint8_t kind, std::int16_t x, std::int16_t y) {
  // Screen coordinates go to the manager unchanged.
  gForms->handlePen(kind, x, y);
  return 1;
}

// The font's metrics.
std::int16_t AppGetFontLineHeight(std::uint16_t) { return kLineHeight; }
// The id is ignored in all three metrics because the program has a single font. The line height is
// the same constant the font set was written with, so layout and glyphs agree.
std::int16_t AppGetFontCharSpacing(std::uint16_t) { return 1; }
std::int16_t AppGetFontSpaceWidth(std::uint16_t) { return 4; }
