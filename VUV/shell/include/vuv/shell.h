// The engine's shell, as games see it: statuses, the application core and
// window shell, rectangles, and the system services.
#pragma once

#include "vuv/app.h"
#include "vuv/rect.h"
#include "vuv/status.h"
#include "vuv/system.h"
