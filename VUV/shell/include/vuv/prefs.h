// Preference records: every persistent value of the engine and the game is a
// fixed-size binary record stored under a two-character id, either saved
// (settings, high scores) or unsaved (runtime state, a game in progress). The
// same id may hold one record of each kind.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vuv/status.h"

// Two ASCII characters, the first in the high byte.
using ZQPrefsId = std::uint16_t;

namespace vuv {

constexpr ZQPrefsId PrefsId(char first, char second) {
  return static_cast<ZQPrefsId>(static_cast<std::uint8_t>(first) << 8 | static_cast<std::uint8_t>(second));
}
constexpr ZQPrefsId kEnginePrefsId = PrefsId('Z', 'Q');
constexpr std::uint8_t kSaved = 1;
constexpr std::uint8_t kUnsaved = 0;
constexpr std::uint32_t kMaxPreferencesSize = 65535;

// A data path holds at most 255 characters and its terminator.
constexpr std::size_t kPathCapacity = 256;

}  // namespace vuv

// --- the preference store ------------------------------------------------------
// Answered by the settings database file in the newest build and by the
// registry store in the older ones; a program links exactly one of them.
// Records live in memory between the start's read and the stop's write.

// Reads the store, creating an empty one when there is none; 0, or the
// first failing status. The start goes on either way, on defaults.
ZQStatus ZQOpenSettings();
// Writes the store when it was read, then frees every record: 0, or -1 when
// the write failed (the previous copy on storage is then kept whole).
ZQStatus ZQCloseSettings();
// Writes the store when it was read and keeps the records: 0 or -1 as above.
ZQStatus ZQFlushSettings();
// 0 and the record copied when a record of this id and kind exists with
// exactly `size` bytes; -1 otherwise, with the destination untouched.
ZQStatus ZQReadPreferences(ZQPrefsId id, std::uint8_t saved, void* destination, std::uint32_t size);
// The stored size; 0 when missing.
std::uint32_t ZQGetPreferencesSize(ZQPrefsId id, std::uint8_t saved);
// Stores a copy of `size` bytes (at most 65535) as the record of this id and
// kind, replacing one that exists; -1, with any old record kept, when the
// size is too large or memory runs out.
ZQStatus ZQWritePreferences(ZQPrefsId id, std::uint8_t saved, const void* data, std::uint32_t size);

// --- guarded records -------------------------------------------------------------
// A record that guards against tampering holds, in its first four bytes and
// little-endian, the checksum of its bytes from offset 4 on.

std::uint32_t ZQPrefsChecksum(const void* data, std::uint32_t size);
// When guarded, first stores the checksum into the first four bytes of
// `data` (a guarded record shorter than 4 bytes is refused with -1); then
// ZQWritePreferences.
ZQStatus ZQWritePreferencesChecked(ZQPrefsId id, std::uint8_t saved, void* data, std::uint32_t size,
                                   std::uint8_t guarded);
// ZQReadPreferences; when guarded, the stored checksum must also match, else
// -1. On -1 the destination is untouched.
ZQStatus ZQReadPreferencesChecked(ZQPrefsId id, std::uint8_t saved, void* destination, std::uint32_t size,
                                  std::uint8_t guarded);

// --- the engine's own records (id "ZQ") ----------------------------------------------

// The saved engine settings, 196 bytes little-endian; every byte not named
// here is 0. The member initialisers are the defaults of a missing record.
struct ZQEngineSettings {
  std::uint32_t soundState = 3;    // offset 152: ZQAudioType, 1 effects off, 3 on
  std::uint8_t firstRunDone = 0;   // offset 172
  std::uint8_t volumesSet = 0;     // offset 176: 0 until the first start chose the volumes
  std::uint16_t musicVolume = 0;   // offset 178: 0..512, 256 normal
  std::uint16_t effectVolume = 0;  // offset 180: 0..512
  std::uint8_t musicMuted = 0;     // offset 182
  std::uint16_t uiLanguage = 0;    // offset 194: a language id
};

namespace vuv {

constexpr std::uint32_t kEngineSettingsSize = 196;
constexpr std::uint32_t kEngineRuntimeSize = 12;

// The live engine settings, read by ZQLoadEngineSettings.
ZQEngineSettings& EngineSettings();

}  // namespace vuv

// Clears the runtime record and the engine settings, reads both (a missing
// or wrongly sized one keeps its defaults; stored values out of range are
// brought back into it), then the controls' records; 0.
ZQStatus ZQLoadEngineSettings();
// Writes both records and the controls' records; 0.
ZQStatus ZQSaveEngineSettings();

// --- where data files live ---------------------------------------------------------

// `path` (kPathCapacity characters) gets "<directory>\<name>", with ".pdb"
// added when asked. The directory is the value "SaveDir" (choice 0) or
// "InstallDir" (choice 1) under the program's machine-wide registry key,
// else the other one, else "." (the program's folder). With
// `createDirectories` the directory is created first, with any missing
// folders above it. 0, or -12 (and an empty path) when the path would not
// fit.
ZQStatus ZQBuildDataPath(char16_t* path, const char16_t* name, std::uint8_t addExtension, std::uint8_t choice,
                         std::uint8_t createDirectories);
// Creates every folder up to each "\" after the first character, then the
// whole path. 0 when the last creation succeeds; -1 otherwise, which
// includes a folder that already exists and a path of fewer than 2
// characters (callers ignore it).
ZQStatus ZQCreateDirectoryPath(const char16_t* path);
