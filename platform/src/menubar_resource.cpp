/*
 * Converts menu bars between their MENUBAR resource bytes and the Bar structure. Parse reads front
 * to back, checks each field as it goes and stops at the first problem, handing over a result only
 * when the whole resource is good. Write produces the same layout but checks nothing, so a bar
 * outside the limits gives bytes that Parse refuses or reads differently.
 */
#include "menubar_resource.h"

#include "bundle.h"
#include "byte_reader.h"

namespace ce::menubar {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::size_t v) { bundle::AppendU16LE(out, static_cast<std::uint16_t>(v)); }
void PutText(std::vector<std::uint8_t>& out, const std::u16string& text) {
  Put16(out, text.size());
  for (char16_t c : text) Put16(out, c);
}

// The length is checked before any text is read, so a length of 0 or above kMaxText is BadText
// even when the data also ends early.
Status ReadText(detail::ByteReader& in, std::size_t length, std::u16string& text) {
  if (length < 1 || length > kMaxText) return Status::BadText;
  return in.text(length, text) ? Status::Ok : Status::Truncated;
}

Status ReadEntry(detail::ByteReader& in, Entry& e) {
  std::uint16_t kind = in.u16();
  e.command = in.u16();
  std::size_t length = in.u16();
  // One check covers the three reads above; none of their values is used before it.
  if (in.shortRead()) return Status::Truncated;
  if (kind == kEntrySeparator) {
    e.separator = true;
    return e.command == 0 && length == 0 ? Status::Ok : Status::BadSeparator;
  }
  if (kind != kEntryItem) return Status::BadKind;
  return ReadText(in, length, e.text);
}

}  // namespace

const char* StatusText(Status status) {
  switch (status) {
    case Status::Ok: return "ok";
    case Status::Truncated: return "truncated";
    case Status::BadVersion: return "unknown version";
    case Status::TooMany: return "too many items or entries, or a pop-up without entries";
    case Status::BadKind: return "unknown item or entry kind";
    case Status::BadText: return "text empty or too long";
    case Status::BadSeparator: return "a separator with a command or a text";
    case Status::TrailingBytes: return "bytes after the last item";
  }
  return "?";
}

Status Parse(const std::uint8_t* data, std::size_t size, Bar& out) {
  detail::ByteReader in(data, size);
  std::uint16_t version = in.u16();
  std::size_t count = in.u16();
  if (in.shortRead()) return Status::Truncated;
  if (version != kVersion) return Status::BadVersion;
  if (count > kMaxItems) return Status::TooMany;
  Bar bar;
  for (std::size_t i = 0; i < count; ++i) {
    Item item;
    std::uint16_t kind = in.u16();
    std::uint16_t value = in.u16();
    std::size_t length = in.u16();
    if (in.shortRead()) return Status::Truncated;
    if (kind != kButton && kind != kPopup) return Status::BadKind;
    if (Status s = ReadText(in, length, item.text); s != Status::Ok) return s;
    if (kind == kButton) {
      item.command = value;
    } else {
      item.popup = true;
      // Bounds the resize below to 64 entries. A pop-up with none is refused too, also as TooMany.
      if (value < 1 || value > kMaxEntries) return Status::TooMany;
      item.entries.resize(value);
      for (Entry& e : item.entries) {
        if (Status s = ReadEntry(in, e); s != Status::Ok) return s;
      }
    }
    bar.items.push_back(std::move(item));
  }
  if (!in.atEnd()) return Status::TrailingBytes;
  out = std::move(bar);
  return Status::Ok;
}

// A button "OK" with command 0x0102 becomes 01 00, 02 01, 02 00, then two units of text: 10 bytes
// after the 4-byte header. A button's entries must be empty, because the inner loop would write
// them with no count to announce them.
std::vector<std::uint8_t> Write(const Bar& bar) {
  std::vector<std::uint8_t> out;
  Put16(out, kVersion);
  Put16(out, bar.items.size());
  for (const Item& item : bar.items) {
    Put16(out, item.popup ? kPopup : kButton);
    Put16(out, item.popup ? item.entries.size() : item.command);
    PutText(out, item.text);
    for (const Entry& e : item.entries) {
      Put16(out, e.separator ? kEntrySeparator : kEntryItem);
      Put16(out, e.separator ? 0 : e.command);
      PutText(out, e.separator ? std::u16string() : e.text);
    }
  }
  return out;
}

}  // namespace ce::menubar
