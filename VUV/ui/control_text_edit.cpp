// Single-line text edit: a filtered text of limited length with a caret
// that blinks and a view that scrolls to keep the caret in sight.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "control_parts.h"
#include "text_internal.h"
#include "vuv/graphics/metrics.h"
#include "vuv/graphics/redraw.h"
#include "vuv/ui/control_types.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/text.h"

using namespace vuv::ui;

namespace {

constexpr std::uint8_t kLettersAndSpace = 1;
constexpr std::uint8_t kDigits = 2;
constexpr std::uint8_t kAnyGlyph = 4;
constexpr std::uint8_t kKeepCase = 8;
constexpr char16_t kBackspace = 8;

}  // namespace

CFormsTextEdit::CFormsTextEdit(CFormsForm* form) : CFormsControl(form) {}

ZQStatus CFormsTextEdit::init(const FormsControlDesc* desc) {
  initShared(desc, true);
  const FormsTextEditFields& f = desc->textEdit;
  inputFlags_ = f.inputFlags;
  frame_ = f.frame;
  frameAlpha_ = f.frameAlpha;
  focusedFrame_ = f.focusedFrame;
  focusedFrameAlpha_ = f.focusedFrameAlpha;
  font_ = f.font;
  caretBlob_ = f.caret;
  recordWidth_ = f.width;
  // The text lives in a buffer of the capacity; without one the edit shows
  // nothing and accepts nothing.
  capacity_ = f.maxLength;
  delete[] text_;
  text_ = new (std::nothrow) char16_t[capacity_ + 1u];
  if (text_) {
    text_[0] = 0;
  } else {
    capacity_ = 0;
  }
  setText(desc->text);
  blink_ = 2;
  layout();
  scroll();
  return 0;
}

void CFormsTextEdit::layout() {
  CFormsControl::layout();
  // Always from the record's width: however often the form lays its
  // controls out again, the edit keeps its size.
  int w = recordWidth_;
  int h = AppGetFontLineHeight(font_);
  textX_ = 0;
  room_ = recordWidth_;
  if (frame_.left != FORMS_NO_BLOB) {
    int left = BlobWidth(frame_.left), right = BlobWidth(frame_.right), middle = BlobWidth(frame_.middle);
    textX_ = static_cast<std::int16_t>(left);
    room_ = static_cast<std::int16_t>(room_ - left - right);
    int tiles = middle > 0 && room_ > 0 ? room_ / middle : 0;
    w = middle * tiles + right + left;
    h = std::max<int>(h, BlobHeight(frame_.left));
  }
  w_ = static_cast<std::int16_t>(w + 2 * margin_);
  h_ = static_cast<std::int16_t>(h + 2 * margin_);
  place(w_);
}

void CFormsTextEdit::scroll() {
  // The caret and up to two characters after it stay in view.
  int c = std::min(caret_ + 2, static_cast<int>(length_));
  int first = c - ZQFitCharsBackward(text_ ? text_ : u"", static_cast<std::int16_t>(c), room_, font_, 1);
  // A room narrower than one glyph would put the view past the caret.
  firstShown_ = static_cast<std::int16_t>(std::clamp(first, 0, std::min<int>(caret_, length_)));
  invalidate();
}

void CFormsTextEdit::setValue(std::uint32_t value) {
  char16_t text[100];
  ZQGetString(static_cast<std::uint16_t>(value), text, 100);
  setText(text);
}

void CFormsTextEdit::store(const char16_t* text) {
  if (!text_) return;
  int n = std::min(TextLength(text), static_cast<int>(capacity_));
  std::copy_n(text, n, text_);
  text_[n] = 0;
  length_ = static_cast<std::int16_t>(n);
  caret_ = length_;
}

void CFormsTextEdit::setText(const char16_t* text) {
  invalidate();
  store(text ? text : u"");
  scroll();
}

void CFormsTextEdit::replaceInText(const char16_t* placeholder, const char16_t* replacement) {
  invalidate();
  if (text_ && replacement) {
    std::size_t size = static_cast<std::size_t>(length_) + TextLength(replacement) + 1;
    std::unique_ptr<char16_t[]> copy(new (std::nothrow) char16_t[size]);
    if (copy) {
      std::copy_n(text_, length_ + 1, copy.get());
      ZQReplaceInString(copy.get(), size, placeholder, replacement);
      store(copy.get());
    }
  }
  scroll();
}

bool CFormsTextEdit::accepts(char16_t* c) const {
  // '%' and ''' share their codes with the left and right keys.
  if (*c == kKeyLeft || *c == kKeyRight) return false;
  if (*c >= u'0' && *c <= u'9' && (inputFlags_ & kDigits)) return true;
  bool lower = *c >= u'a' && *c <= u'z';
  bool letter = lower || (*c >= u'A' && *c <= u'Z') || *c == u' ';
  if (letter && (inputFlags_ & kLettersAndSpace)) {
    if (lower && !(inputFlags_ & kKeepCase)) *c = static_cast<char16_t>(*c - u'a' + u'A');
    return true;
  }
  if (inputFlags_ & kAnyGlyph) return *c == kBackspace || ZQGlyphIndex(*c, font_) != ZQGLYPH_NONE;
  return *c == kBackspace;
}

void CFormsTextEdit::insert(char16_t c) {
  if (c == kBackspace) {
    if (caret_ > 0) {
      std::memmove(text_ + caret_ - 1, text_ + caret_, (length_ - caret_ + 1) * sizeof(char16_t));
      --caret_;
    }
  } else if (length_ < capacity_) {
    std::memmove(text_ + caret_ + 1, text_ + caret_, (length_ - caret_ + 1) * sizeof(char16_t));
    text_[caret_] = c;
    ++caret_;
  }
  length_ = static_cast<std::int16_t>(TextLength(text_));
  scroll();
}

FormsResult CFormsTextEdit::handleKey(std::uint16_t key, std::uint8_t isVirtual) {
  if (isVirtual) {
    if (key != kKeyLeft && key != kKeyRight) return FORMS_NOT_HANDLED;
    // Every press moves the caret (kept within the text), scrolls and
    // answers, so the list never moves the focus away mid-edit.
    caret_ = static_cast<std::int16_t>(std::clamp(caret_ + (key == kKeyLeft ? -1 : 1), 0, static_cast<int>(length_)));
    scroll();
    return FORMS_HANDLED;
  }
  auto c = static_cast<char16_t>(key);
  if (!accepts(&c)) return FORMS_NOT_HANDLED;
  // A full edit refuses silently: the character was still for the edit.
  if (text_) insert(c);
  return FORMS_HANDLED;
}

FormsResult CFormsTextEdit::handlePen(std::uint32_t state, std::int16_t x, std::int16_t y) {
  if (!PenInside(x, y, x_, y_, w_, h_)) return FORMS_NOT_HANDLED;
  if (state != vuv::pen::kDown || !text_) return FORMS_HANDLED;
  int r = x - x_ - textX_;
  if (r < 1) {
    caret_ = firstShown_;
  } else if (ZQTextWidth(text_ + firstShown_, font_, 0xFFFF) <= r) {
    caret_ = length_;
  } else {
    // A cut answers the index before the character that overflowed,
    // counted from the text's start; two on is just after the character
    // under the pen.
    int fit = ZQFitChars(text_, firstShown_, static_cast<std::int16_t>(r), font_, 1);
    caret_ = static_cast<std::int16_t>(std::clamp(fit + 2, 0, static_cast<int>(length_)));
  }
  scroll();
  return FORMS_HANDLED;
}

void CFormsTextEdit::update() {
  int ticks = static_cast<int>(std::min<std::uint32_t>(CGLGetTicksDelta(), 1000));
  int counter = blink_ - ticks;
  if (counter < -2) {
    blink_ = 2;
    invalidate();
    return;
  }
  blink_ = static_cast<std::int16_t>(counter);
  if (counter != 0 && counter != 1) invalidate();
}

void CFormsTextEdit::draw(const ZQRect* screen, std::uint8_t opacity) {
  if (!CGLIsDirtyRect(screen)) return;
  bool useFocused = focused_ && focusedFrame_.left != FORMS_NO_BLOB;
  const FormsTileBlobs& frame = useFocused ? focusedFrame_ : frame_;
  std::uint8_t alpha = DrawAlpha(useFocused ? focusedFrameAlpha_ : frameAlpha_, opacity);
  DrawTiles(frame, screen->x + margin_, screen->y + (screen->height - BlobHeight(frame.left)) / 2,
            screen->x + screen->width - BlobWidth(frame.right) - margin_, true, alpha);
  if (!text_) return;
  int textX = screen->x + textX_;
  if (text_[firstShown_] && font_ != ZQFONT_NONE) {
    ZQDrawGlyphText(text_ + firstShown_, static_cast<std::int16_t>(textX),
                    static_cast<std::int16_t>(screen->y + (screen->height - AppGetFontLineHeight(font_)) / 2), room_,
                    ZQALIGN_LEFT, font_, alpha);
  }
  if (caretBlob_ != FORMS_NO_BLOB && blink_ >= 1) {
    int before = ZQTextWidth(text_ + firstShown_, font_, static_cast<std::uint16_t>(caret_ - firstShown_));
    AppDrawBlob(caretBlob_,
                static_cast<std::int16_t>(textX + before - AppGetFontCharSpacing(font_) - BlobWidth(caretBlob_) / 2),
                static_cast<std::int16_t>(screen->y + (screen->height - BlobHeight(caretBlob_)) / 2), alpha);
  }
}

void CFormsTextEdit::drawFocus(const ZQRect* screen, std::uint8_t opacity) {
  if (focusedFrame_.left == FORMS_NO_BLOB) CFormsControl::drawFocus(screen, opacity);
}
