// The engine's two records in their stored form, and the seam through which
// the input controls load and save their records with them.
#pragma once

#include <array>
#include <cstdint>

#include "vuv/app.h"
#include "vuv/prefs.h"

namespace vuv::shell {

std::array<std::uint8_t, kEngineSettingsSize> EncodeEngineSettings(const ZQEngineSettings& settings);
// Stored values out of range come back in range: volumes above 512 as 512,
// a sound state other than 1 or 3 as 3, a language other than the six as
// English (1033).
ZQEngineSettings DecodeEngineSettings(const std::uint8_t* record);

std::array<std::uint8_t, kEngineRuntimeSize> EncodeEngineRuntime(const ZQEngineRuntime& runtime);
ZQEngineRuntime DecodeEngineRuntime(const std::uint8_t* record);

// Called by ZQLoadEngineSettings and ZQSaveEngineSettings after the engine's
// records; either may be null. The input controls set their ZQLoadControls
// and ZQSaveControls here.
struct ControlsRecords {
  ZQStatus (*load)() = nullptr;
  ZQStatus (*save)() = nullptr;
};
// Returns the hooks set before.
ControlsRecords SetControlsRecords(ControlsRecords hooks);

}  // namespace vuv::shell
