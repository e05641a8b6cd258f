// Alert strings, "KIND|Title|Text|Buttons": the split and the message-box
// type they ask for.
#pragma once

#include <string>
#include <string_view>

#include "ce/types.h"

namespace vuv::shell {

struct AlertFields {
  std::u16string kind, title, text, buttons;
};

// Splits at "|" as the device runtime's token splitting does: empty fields
// are skipped, so "ERROR||Text|OK" has three. False with fewer than four;
// fields past the fourth are ignored.
bool SplitAlert(std::u16string_view text, AlertFields* fields);

// MB_SETFOREGROUND, the icon for the kind and the buttons.
ce::UINT AlertBoxType(const AlertFields& fields);

}  // namespace vuv::shell
