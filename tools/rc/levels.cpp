// Kabloomo's levels: `*.blvl` sources, one level each, compiled to a BLVL
// resource. A source reads
//
//   level 3001 "Easy As Pie"
//   width 9
//   top 17
//   shots 9
//   shake 0
//   queue 1 4 3 3 4 20
//   field
//   .  .  .  .  1  .  .  .  .
//     .  .  .  1  .  .  .  .
//
// with the header lines in that order and the queue optional; after `field`
// one line per row from row 0, even rows `width` cells and odd rows one
// fewer, each cell `.` (empty), a colour, or colour+special (as 4+1). The
// compiler refuses what the game would refuse to build.
#include <string>

#include "format.h"
#include "source_text.h"

namespace vuvrc {
namespace {

// Rows are numbered 0 to 9, and an eleventh row line is refused.
constexpr int kRows = 10;
// Counts the characters without the zero byte that ends them, so a name takes at most 32 bytes of
// the resource.
constexpr unsigned kNameLength = 31;

// A parsed cell has a colour of at least 1, which leaves colour 0 free to mark the end of the
// queue and of the field.
struct Cell {
  unsigned colour = 0, special = 0;
};

// "c" or "c+s" with colour 1-20 and special 0-10.
std::optional<std::string> ParseCell(std::string_view word, Cell& cell) {
  // For "4+1" the colour part is "4" and the special part "1". Without a plus, `find` gives npos
  // and the colour part is the whole word.
  const std::size_t plus = word.find('+');
  const std::string_view colour = word.substr(0, plus);
  if (!ParseU16(colour, cell.colour) || cell.colour < 1 || cell.colour > 20) {
    return "colour " + std::string(colour) + " is not 1-20";
  }
  // A word without a plus means special 0, whatever the caller's cell held before.
  cell.special = 0;
  if (plus != std::string_view::npos) {
    const std::string_view special = word.substr(plus + 1);
    if (!ParseU16(special, cell.special) || cell.special > 10)
      return "special " + std::string(special) + " is not 0-10";
  }
  return std::nullopt;
}

// The next line that is not blank or a comment; false at the end.
bool NextLine(const SourceFile& source, std::size_t& at, Cursor& cursor, int& line) {
  while (at < source.lines.size() && IsBlankOrComment(source.lines[at])) ++at;
  // At the end `line` and `cursor` stay as they were, so a refusal for a missing line names the
  // last line that was read, or 0 if there was none.
  if (at == source.lines.size()) return false;
  line = static_cast<int>(at + 1);
  cursor = Cursor(source.lines[at++]);
  return true;
}

// `keyword N` with N at most `most`.
std::optional<std::string> Header(Cursor& cursor, std::string_view keyword, unsigned most, unsigned& value) {
  if (cursor.Token() != keyword) return "expected `" + std::string(keyword) + "`";
  if (!ParseU16(cursor.Token(), value) || value > most) {
    return "`" + std::string(keyword) + "` needs a number up to " + std::to_string(most);
  }
  if (!cursor.AtEnd()) return "unexpected text after `" + std::string(keyword) + "`";
  return std::nullopt;
}

// Keeps only the low byte of each value, so callers must pass values already checked to fit or
// split into bytes, as `shake` is.
void Append(std::vector<std::uint8_t>& data, std::initializer_list<unsigned> bytes) {
  for (unsigned b : bytes) data.push_back(static_cast<std::uint8_t>(b));
}

}  // namespace

// Writes the record in the order the source is read: the name and its zero byte, five header
// bytes, the queue as colour and special pairs closed by two zeros, then the filled cells as four
// bytes each closed by four zeros. The resource joins the build only at the end, so a refused
// source adds nothing.
std::optional<Refusal> CompileLevels(const SourceFile& source, Build& build) {
  std::size_t at = 0;
  int line = 0;
  Cursor cursor("");
  Resource resource;
  resource.type = Key{0, u"BLVL"};
  if (!NextLine(source, at, cursor, line) || cursor.Token() != "level")
    return Refusal{line, "expected `level ID \"NAME\"`"};
  resource.where = {source.name, line};
  unsigned id = 0;
  if (!ParseU16(cursor.Token(), id) || id == 0) return Refusal{line, "the level needs a number"};
  resource.name = Key{static_cast<std::uint16_t>(id), {}};
  std::u16string name;
  if (auto reason = cursor.Quoted(name)) return Refusal{line, *reason};
  if (name.size() > kNameLength) return Refusal{line, "the name is longer than 31 characters"};
  for (char16_t c : name) {
    // This range makes the cast to one byte lossless and keeps a zero out of the name, where it
    // would look like its end.
    if (c < 0x20 || c > 0x7E) return Refusal{line, "the name holds a character other than printable ASCII"};
    resource.data.push_back(static_cast<std::uint8_t>(c));
  }
  resource.data.push_back(0);

  unsigned width = 0, top = 0, shots = 0, shake = 0;
  struct {
    const char* keyword;
    unsigned most;
    unsigned* value;
  } headers[] = {{"width", 12, &width}, {"top", 255, &top}, {"shots", 255, &shots}, {"shake", 65535, &shake}};
  // The order of the table is the order the source must follow, and each upper limit keeps its
  // value within the bytes written for it below.
  for (const auto& h : headers) {
    if (!NextLine(source, at, cursor, line)) return Refusal{line, std::string("missing `") + h.keyword + "`"};
    if (auto reason = Header(cursor, h.keyword, h.most, *h.value)) return Refusal{line, *reason};
  }
  // `Header` checks only upper limits, so the lower ones for width and shots are checked here.
  if (width < 4) return Refusal{line, "width " + std::to_string(width) + " is not 4-12"};
  if (shots == 0) return Refusal{line, "at least one shot per ceiling drop"};
  // `shake` takes two bytes, high byte first: 300 is written as 1, 44.
  Append(resource.data, {width, top, shots, shake >> 8, shake & 0xFF});

  // Colour 20 is looked for in the queue and the field, but a plain colour counts only when it
  // stands in the field.
  bool randomColour = false, plainColour = false;
  if (!NextLine(source, at, cursor, line)) return Refusal{line, "missing `field`"};
  std::string_view keyword = cursor.Token();
  if (keyword == "queue") {
    // An empty token means the line is used up. A `queue` line without cells therefore writes the
    // same bytes as no `queue` line.
    for (std::string_view word = cursor.Token(); !word.empty(); word = cursor.Token()) {
      Cell cell;
      if (auto reason = ParseCell(word, cell)) return Refusal{line, "queue: " + *reason};
      randomColour = randomColour || cell.colour == 20;
      Append(resource.data, {cell.colour, cell.special});
    }
    if (!NextLine(source, at, cursor, line)) return Refusal{line, "missing `field`"};
    keyword = cursor.Token();
  }
  // Written with or without a queue, since a reader needs this pair to find where the cells start.
  Append(resource.data, {0, 0});
  if (keyword != "field" || !cursor.AtEnd()) return Refusal{line, "expected `field`"};

  int row = 0;
  for (; NextLine(source, at, cursor, line); ++row) {
    if (row == kRows) return Refusal{line, "more than 10 rows"};
    // With width 9, rows 0, 2, 4 take 9 cells and rows 1, 3, 5 take 8.
    const unsigned columns = row % 2 == 0 ? width : width - 1;
    std::vector<std::string_view> cells;
    for (std::string_view word = cursor.Token(); !word.empty(); word = cursor.Token()) cells.push_back(word);
    if (cells.size() != columns) {
      return Refusal{line, "row " + std::to_string(row) + " needs " + std::to_string(columns) + " cells"};
    }
    for (unsigned column = 0; column < columns; ++column) {
      // Empty cells write nothing. The others carry their own column and row, so the gaps need no
      // bytes.
      if (cells[column] == ".") continue;
      Cell cell;
      if (auto reason = ParseCell(cells[column], cell)) {
        return Refusal{line, "column " + std::to_string(column) + ": " + *reason};
      }
      randomColour = randomColour || cell.colour == 20;
      plainColour = plainColour || cell.colour <= 17;
      Append(resource.data, {column, static_cast<unsigned>(row), cell.colour, cell.special});
    }
  }
  // Can be decided only after the last row, because the plain egg may stand anywhere in the field.
  if (randomColour && !plainColour) return Refusal{line, "colour 20 with no egg of colour 1-17 to stand for"};
  Append(resource.data, {0, 0, 0, 0});
  build.resources.push_back(std::move(resource));
  return std::nullopt;
}

}  // namespace vuvrc
