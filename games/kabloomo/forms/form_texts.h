// Texts the handlers put into their forms' controls.
#pragma once

#include <cstdint>

class CFormsForm;

namespace kabloomo {

// The control's text becomes the kSTR text `textId` in the current language
// (empty when missing); a form without the control is left alone.
void SetControlResourceText(CFormsForm* form, std::uint16_t controlId, std::uint16_t textId);

}  // namespace kabloomo
