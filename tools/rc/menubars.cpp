// Menu bars: `*.mnb` files of blocks
//
//   MENUBAR ID
//   BUTTON COMMAND "Text"        a soft key that sends its command
//   POPUP "Text"                 a pop-up menu; its entries follow:
//   ITEM COMMAND "Text"
//   SEPARATOR
//   END
//
// Items go left to right; COMMAND is 0..65535.
#include <string>

#include "format.h"
#include "menubar_resource.h"
#include "source_text.h"

namespace vuvrc {
namespace {

// The length is counted in UTF-16 units, so a character outside the basic plane counts as two.
std::optional<std::string> Text(Cursor& cursor, std::u16string& text) {
  if (auto reason = cursor.Quoted(text)) return *reason;
  if (text.empty() || text.size() > ce::menubar::kMaxText) return "text empty or longer than 64 characters";
  return std::nullopt;
}

}  // namespace

// Works as a two-state reader: outside a block only MENUBAR is accepted, inside one the lines fill
// `bar`, and END turns it into the resource's bytes. A source may hold several blocks, one after
// another.
std::optional<Refusal> CompileMenuBars(const SourceFile& source, Build& build) {
  bool open = false;
  // Faults that show only at END or at the end of the source are reported at the block's MENUBAR
  // line.
  int openedAt = 0;
  ce::menubar::Bar bar;
  Resource resource;
  for (std::size_t i = 0; i < source.lines.size(); ++i) {
    int line = static_cast<int>(i + 1);
    if (IsBlankOrComment(source.lines[i])) continue;
    Cursor cursor(source.lines[i]);
    std::string_view word = cursor.Token();
    unsigned number = 0;
    if (!open) {
      if (word != "MENUBAR") return Refusal{line, "expected MENUBAR ID"};
      if (!ParseU16(cursor.Token(), number)) return Refusal{line, "bad menu-bar id (0..65535)"};
      // Both are used again for each block, so they start afresh here; otherwise the items of the
      // bar before would carry over.
      bar = ce::menubar::Bar{};
      resource = Resource{};
      resource.type = Key{0, ce::menubar::kType};
      resource.name = Key{static_cast<std::uint16_t>(number), {}};
      resource.where = {source.name, line};
      open = true;
      openedAt = line;
    } else if (word == "BUTTON" || word == "POPUP") {
      // Checked before the item is added, so the sixteenth is accepted and the seventeenth
      // refused.
      if (bar.items.size() == ce::menubar::kMaxItems) return Refusal{line, "more than 16 items"};
      ce::menubar::Item item;
      item.popup = word == "POPUP";
      if (!item.popup) {
        if (!ParseU16(cursor.Token(), number)) return Refusal{line, "bad command (0..65535)"};
        item.command = static_cast<std::uint16_t>(number);
      }
      if (auto reason = Text(cursor, item.text)) return Refusal{line, *reason};
      bar.items.push_back(std::move(item));
    } else if (word == "ITEM" || word == "SEPARATOR") {
      // Entries belong to the last item of the bar, so a BUTTON line ends the pop-up before it.
      // The test for an empty bar must come first, as `back()` needs an item.
      if (bar.items.empty() || !bar.items.back().popup) return Refusal{line, word == "ITEM" ? "ITEM outside a POPUP" : "SEPARATOR outside a POPUP"};
      auto& entries = bar.items.back().entries;
      if (entries.size() == ce::menubar::kMaxEntries) return Refusal{line, "more than 64 entries in a pop-up"};
      ce::menubar::Entry entry;
      entry.separator = word == "SEPARATOR";
      // A separator takes neither command nor text, so more words on its line reach the check for
      // trailing text below.
      if (!entry.separator) {
        if (!ParseU16(cursor.Token(), number)) return Refusal{line, "bad command (0..65535)"};
        entry.command = static_cast<std::uint16_t>(number);
        if (auto reason = Text(cursor, entry.text)) return Refusal{line, *reason};
      }
      entries.push_back(std::move(entry));
    } else if (word == "END") {
      // An empty pop-up can be told only here, since entries may follow a POPUP line until the
      // next item or END.
      for (const ce::menubar::Item& item : bar.items) {
        if (item.popup && item.entries.empty()) return Refusal{openedAt, "a POPUP without entries"};
      }
      resource.data = ce::menubar::Write(bar);
      build.resources.push_back(std::move(resource));
      open = false;
    } else {
      return Refusal{line, "unknown line \"" + std::string(word) + "\" (BUTTON, POPUP, ITEM, SEPARATOR or END)"};
    }
    if (!cursor.AtEnd()) return Refusal{line, "unexpected text at the end of the line"};
  }
  if (open) return Refusal{openedAt, "the menu bar has no END"};
  return std::nullopt;
}

}  // namespace vuvrc
