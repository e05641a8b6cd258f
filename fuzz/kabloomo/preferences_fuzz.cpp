// Kabloomo's preference load from a valid settings database whose records
// 'ga', 'pr' and 'h0'-'h5' hold the input's bytes, then a few frames of the
// state the load leaves. The input: a state byte, a flag byte (bit 0: give
// the game record its right checksum, so that its fields are checked), eight
// u16 lengths (little-endian) and the records' bytes in that order.
#include <cstdint>
#include <cstring>
#include <vector>

#include "ce/files.h"
#include "ce/testing.h"
#include "ce/testing_gdi.h"
#include "engine.h"
#include "game_record.h"
#include "graphics_state.h"
#include "layout_table.h"
#include "screens.h"
#include "settings_db/settings_db.h"
#include "shell.h"
#include "vuv/app.h"
#include "vuv/graphics/planes.h"
#include "vuv/graphics/screen.h"
#include "vuv/prefs.h"

using namespace kabloomo;

namespace {

constexpr std::uint32_t kStates[] = {1, 2, 4, 8, 16, 32, 64, 512, 4096};

void StartOnce() {
  static bool started = false;
  if (started) return;
  started = true;
  ce::testing::StartDevice({}, "kabloomo");
  ce::testing::SetDisplayDepth(16);
  vuv::graphics::ResetState();
  vuv::AppDescription().blobMapSize = 550;
  vuv::AppDescription().blobSetSlots = 16;
  vuv::AppDescription().planeTableSize = 10;
  ZQStartGraphicsLayer();
  vuv::graphics::State().windowPlane.image = nullptr;
  ZQSetLogicalScreen(16, 240, 320);
  ZQCreateBackBuffer(240, 320);
  SetCurrentLayout(&kLayoutMode68);
  LoadGameBlobSets();  // no sets here: the queue alone
  DirtyInit();
  std::u16string(u"Kabloomo").copy(vuv::shell::State().engine.windowTitle, 8);
  ce::CreateDirectory(u"\\Program Files", nullptr);
  ce::CreateDirectory(u"\\Program Files\\kabloomo", nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kHead = 2 + 8 * 2;
  if (size < kHead) return 0;
  StartOnce();
  vuv::settings::testing::Reset();
  if (ZQOpenSettings() != 0) return 0;

  const ZQPrefsId ids[8] = {kGameId,           kSettingsId,       kFirstTableId,     kFirstTableId + 1,
                            kFirstTableId + 2, kFirstTableId + 3, kFirstTableId + 4, kFirstTableId + 5};
  std::size_t at = kHead;
  for (int r = 0; r < 8; ++r) {
    std::size_t length = data[2 + 2 * r] | data[3 + 2 * r] << 8;
    if (length > size - at) length = size - at;
    std::vector<std::uint8_t> record(data + at, data + at + length);
    at += length;
    if (r == 0 && (data[1] & 1) && record.size() == kGameRecordSize) {
      ZQWritePreferencesChecked(ids[r], vuv::kUnsaved, record.data(), kGameRecordSize, 1);
    } else {
      ZQWritePreferences(ids[r], r == 0 ? vuv::kUnsaved : vuv::kSaved, record.data(),
                         static_cast<std::uint32_t>(record.size()));
    }
  }

  Shell() = ShellState{};
  ZQSetState(kStates[data[0] % std::size(kStates)]);
  AppLoadPreferences();
  for (int frame = 0; frame < 4; ++frame) AppOnTimer();
  AppSavePreferences(true);
  FreeHighscoreTables();
  vuv::settings::testing::Reset();
  return 0;
}
