/*
 * Turns an alert string into what a message box needs. SplitAlert cuts it into four fields, and
 * AlertBoxType maps the first and last of them to icon and button flags. The fields own copies of
 * their text, so the source buffer need not outlive the split.
 */
#include "alert_string.h"

#include <vector>

#include "ce/user.h"

namespace vuv::shell {
namespace {

bool SameNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folds only a to z; other letters must match exactly.
    auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

}  // namespace

bool SplitAlert(std::u16string_view text, AlertFields* fields) {
  std::vector<std::u16string_view> tokens;
  std::size_t at = 0;
  // After a trailing bar, at equals the size; that last pass finds an empty piece and ends.
  while (at <= text.size() && tokens.size() < 4) {
    std::size_t bar = text.find(u'|', at);
    std::size_t end = bar == std::u16string_view::npos ? text.size() : bar;
    if (end > at) tokens.push_back(text.substr(at, end - at));
    if (bar == std::u16string_view::npos) break;
    at = bar + 1;
  }
  if (tokens.size() < 4) return false;
  *fields = AlertFields{std::u16string(tokens[0]), std::u16string(tokens[1]), std::u16string(tokens[2]),
                        std::u16string(tokens[3])};
  return true;
}

ce::UINT AlertBoxType(const AlertFields& fields) {
  ce::UINT type = ce::MB_SETFOREGROUND;
  if (SameNoCase(fields.kind, u"CONFIRMATION")) {
    type |= ce::MB_ICONQUESTION;
  } else if (SameNoCase(fields.kind, u"WARNING")) {
    type |= ce::MB_ICONEXCLAMATION;
  } else if (SameNoCase(fields.kind, u"ERROR")) {
    type |= ce::MB_ICONSTOP;
  } else if (SameNoCase(fields.kind, u"INFORMATION")) {
    type |= ce::MB_ICONINFORMATION;
  }
  if (SameNoCase(fields.buttons, u"OKCancel")) {
    type |= ce::MB_OKCANCEL;
  } else if (SameNoCase(fields.buttons, u"YesNo")) {
    type |= ce::MB_YESNO;
  }
  // An unknown kind shows no icon, and unknown buttons leave a plain OK box, as MB_OK is 0.
  return type;
}

}  // namespace vuv::shell
