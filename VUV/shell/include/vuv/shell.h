// The engine's shell, as games see it: statuses, the application core and
// window shell, rectangles, the system services, preference records and
// resources by logical id.
#pragma once

#include "vuv/app.h"
#include "vuv/mapped_resource.h"
#include "vuv/prefs.h"
#include "vuv/rect.h"
#include "vuv/status.h"
#include "vuv/system.h"
