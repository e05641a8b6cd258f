// The records decoded from the settings file: the engine's settings and
// runtime records and the input controls' three, loaded through the engine's
// own load. The first byte says which records are there and which have a
// wrong size; the rest fills them in order. What loads must be in range, and
// a save and a second load must give the same state again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ce/testing.h"
#include "controls_internal.h"
#include "engine.h"
#include "engine_records.h"
#include "settings_db/settings_db.h"
#include "vuv/prefs.h"

namespace {

struct Stored {
  ZQPrefsId id;
  std::uint8_t saved;
  std::uint32_t size;
};

const Stored kRecords[] = {
    {vuv::kEnginePrefsId, vuv::kSaved, vuv::kEngineSettingsSize},
    {vuv::kEnginePrefsId, vuv::kUnsaved, vuv::kEngineRuntimeSize},
    {vuv::PrefsId('C', 'o'), vuv::kSaved, 2 * vuv::controls::kSlotCount},
    {vuv::PrefsId('C', '2'), vuv::kSaved, vuv::controls::kDialogRecordSize},
    {vuv::PrefsId('C', '3'), vuv::kSaved, 4 * vuv::controls::kSlotCount},
};

struct Loaded {
  std::array<std::uint8_t, vuv::kEngineSettingsSize> settings;
  std::array<std::uint8_t, vuv::kEngineRuntimeSize> runtime;
  vuv::controls::Globals controls;
};

Loaded Load() {
  ZQLoadEngineSettings();
  return {vuv::shell::EncodeEngineSettings(vuv::EngineSettings()),
          vuv::shell::EncodeEngineRuntime(vuv::shell::State().runtime), vuv::controls::State()};
}

bool SameControls(const vuv::controls::Globals& a, const vuv::controls::Globals& b) {
  const auto& x = a.dialog;
  const auto& y = b.dialog;
  if (std::memcmp(a.masks, b.masks, sizeof a.masks) || std::memcmp(a.keys, b.keys, sizeof a.keys) ||
      x.count != y.count || x.selected != y.selected || x.capturedKey != y.capturedKey ||
      x.capturedWasAssigned != y.capturedWasAssigned)
    return false;
  for (int i = 0; i < vuv::controls::kDialogEntries; ++i) {
    if (x.entries[i].mask != y.entries[i].mask || x.entries[i].label != y.entries[i].label) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = (ce::testing::StartDevice({}, "records"), true);
  (void)started;
  if (size < 1) return 0;
  vuv::settings::testing::Reset();
  vuv::shell::ResetState();
  vuv::controls::State() = vuv::controls::Globals{};
  const std::uint8_t present = data[0];
  std::size_t at = 1;
  for (int r = 0; r < 5; ++r) {
    if (!(present & (1 << r))) continue;
    std::uint32_t length = kRecords[r].size;
    if (r < 3 && (present & (0x20 << r))) length -= 1;  // a record of the wrong size
    std::vector<std::uint8_t> bytes(length);
    const std::size_t taken = std::min<std::size_t>(length, size - at);
    std::copy(data + at, data + at + taken, bytes.begin());
    at += taken;
    ZQWritePreferences(kRecords[r].id, kRecords[r].saved, bytes.data(), length);
  }

  const Loaded first = Load();
  const ZQEngineSettings& s = vuv::EngineSettings();
  const auto& dialog = vuv::controls::State().dialog;
  if (s.musicVolume > 512 || s.effectVolume > 512 || (s.soundState != 1 && s.soundState != 3) ||
      dialog.count > static_cast<std::uint32_t>(vuv::controls::kDialogEntries) ||
      dialog.selected >= static_cast<std::uint32_t>(vuv::controls::kDialogEntries))
    std::abort();
  ZQSaveEngineSettings();
  const Loaded again = Load();
  // Without a settings record the defaults hold no language yet, which a
  // stored record reads back as English; from a record the state is kept.
  const bool settingsStored = (present & 0x21) == 0x01;
  if ((settingsStored && again.settings != first.settings) || again.runtime != first.runtime ||
      !SameControls(again.controls, first.controls))
    std::abort();
  ZQSaveEngineSettings();
  if (Load().settings != again.settings) std::abort();
  return 0;
}
