#include "form_texts.h"

#include "vuv/mapped_resource.h"
#include "vuv/ui/forms.h"

namespace kabloomo {

void SetControlResourceText(CFormsForm* form, std::uint16_t controlId, std::uint16_t textId) {
  // Form texts are at most 99 characters.
  char16_t text[100] = {};
  if (!form->getControl(controlId)) return;
  if (!ZQGetResourceString(textId, text, 100)) text[0] = 0;
  form->setControlText(controlId, text);
}

}  // namespace kabloomo
