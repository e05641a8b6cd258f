// The control types by number. None is built yet: every type answers none,
// so a record's controls are left out until their classes exist.
#include "vuv/ui/controls.h"

CFormsControl* FormsNewControl(std::uint32_t, CFormsForm*) { return nullptr; }
