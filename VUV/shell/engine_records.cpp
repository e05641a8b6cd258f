// The engine's records under the id "ZQ": the runtime record (unsaved, 12
// bytes) and the engine settings (saved, 196 bytes), little-endian.
#include "engine_records.h"

#include <algorithm>
#include <utility>

#include "byte_order.h"
#include "engine.h"

namespace vuv::shell {
namespace {

// The settings record's fields, by offset.
constexpr std::size_t kSoundState = 152;
constexpr std::size_t kFirstRunDone = 172;
constexpr std::size_t kVolumesSet = 176;
constexpr std::size_t kMusicVolume = 178;
constexpr std::size_t kEffectVolume = 180;
constexpr std::size_t kMusicMuted = 182;
constexpr std::size_t kUILanguage = 194;
// The language word must be the last field: 194 + 2 = 196 bytes. Moving it or changing the
// record's size stops the build here instead of shifting stored data.
static_assert(kUILanguage + 2 == kEngineSettingsSize);

// The runtime record's fields, by offset.
constexpr std::size_t kTimerWord = 0;
constexpr std::size_t kFramePeriod = 2;
constexpr std::size_t kCurrentState = 4;
constexpr std::size_t kRequestedState = 8;
static_assert(kRequestedState + 4 == kEngineRuntimeSize);

constexpr std::uint16_t kMaxVolume = 512;
constexpr std::uint32_t kEffectsOff = 1;
constexpr std::uint32_t kEffectsOn = 3;
constexpr std::uint16_t kEnglish = 1033;
constexpr std::uint16_t kLanguages[] = {1031, 1033, 1034, 1036, 1040, 1046};

// A static inside the function exists from its first use, so hooks may be set before any other
// start-up code has run.
ControlsRecords& Controls() {
  static ControlsRecords hooks;
  return hooks;
}

// Only an exact match passes: 1036 stays 1036, while an id such as 2057 is not in the list and
// becomes 1033.
std::uint16_t KnownLanguage(std::uint16_t language) {
  for (std::uint16_t known : kLanguages) {
    if (known == language) return language;
  }
  return kEnglish;
}

}  // namespace

std::array<std::uint8_t, kEngineSettingsSize> EncodeEngineSettings(const ZQEngineSettings& s) {
  // The array starts as zeros, so bytes that belong to no field are stored as 0. Whatever an older
  // record held there is not carried through a load and a save.
  std::array<std::uint8_t, kEngineSettingsSize> r{};
  WriteU32LE(&r[kSoundState], s.soundState);
  r[kFirstRunDone] = s.firstRunDone;
  r[kVolumesSet] = s.volumesSet;
  WriteU16LE(&r[kMusicVolume], s.musicVolume);
  WriteU16LE(&r[kEffectVolume], s.effectVolume);
  r[kMusicMuted] = s.musicMuted;
  WriteU16LE(&r[kUILanguage], s.uiLanguage);
  return r;
}

ZQEngineSettings DecodeEngineSettings(const std::uint8_t* r) {
  ZQEngineSettings s;
  s.soundState = ReadU32LE(r + kSoundState);
  // A word of 0, as in a blank record, also ends up as 3, so effects are on unless the record says
  // 1.
  if (s.soundState != kEffectsOff && s.soundState != kEffectsOn) s.soundState = kEffectsOn;
  s.firstRunDone = r[kFirstRunDone];
  s.volumesSet = r[kVolumesSet];
  // A stored 600 comes back as 512. The limit is applied on reading only; encoding writes the
  // volume as it stands.
  s.musicVolume = std::min(ReadU16LE(r + kMusicVolume), kMaxVolume);
  s.effectVolume = std::min(ReadU16LE(r + kEffectVolume), kMaxVolume);
  s.musicMuted = r[kMusicMuted];
  s.uiLanguage = KnownLanguage(ReadU16LE(r + kUILanguage));
  return s;
}

std::array<std::uint8_t, kEngineRuntimeSize> EncodeEngineRuntime(const ZQEngineRuntime& rt) {
  std::array<std::uint8_t, kEngineRuntimeSize> r{};
  WriteU16LE(&r[kTimerWord], rt.timerWord);
  // The signed period is stored as its 16-bit pattern, -1 as 0xFFFF, and the cast in the decoder
  // turns it back into -1.
  WriteU16LE(&r[kFramePeriod], static_cast<std::uint16_t>(rt.framePeriod));
  WriteU32LE(&r[kCurrentState], rt.currentState);
  WriteU32LE(&r[kRequestedState], rt.requestedState);
  return r;
}

// Any stored state word is taken as it is: the game resumes into it.
ZQEngineRuntime DecodeEngineRuntime(const std::uint8_t* r) {
  ZQEngineRuntime rt;
  rt.timerWord = ReadU16LE(r + kTimerWord);
  rt.framePeriod = static_cast<std::int16_t>(ReadU16LE(r + kFramePeriod));
  rt.currentState = ReadU32LE(r + kCurrentState);
  rt.requestedState = ReadU32LE(r + kRequestedState);
  return rt;
}

ControlsRecords SetControlsRecords(ControlsRecords hooks) { return std::exchange(Controls(), hooks); }

}  // namespace vuv::shell

ZQStatus ZQLoadEngineSettings() {
  using namespace vuv::shell;
  ZQEngineRuntime& runtime = State().runtime;
  ZQEngineSettings& settings = vuv::EngineSettings();
  // Both records get their defaults first, so a read that fails leaves defaults and not the values
  // of an earlier load.
  runtime = ZQEngineRuntime{};
  settings = ZQEngineSettings{};
  std::array<std::uint8_t, vuv::kEngineRuntimeSize> rt;
  // The buffer is not initialised, so it may be decoded only when the read returned 0.
  if (ZQReadPreferences(vuv::kEnginePrefsId, vuv::kUnsaved, rt.data(), rt.size()) == 0)
    runtime = DecodeEngineRuntime(rt.data());
  std::array<std::uint8_t, vuv::kEngineSettingsSize> st;
  if (ZQReadPreferences(vuv::kEnginePrefsId, vuv::kSaved, st.data(), st.size()) == 0)
    settings = DecodeEngineSettings(st.data());
  // The hook runs even when neither record was found, and its result does not change the status
  // returned.
  if (Controls().load) Controls().load();
  return vuv::status::kOk;
}

ZQStatus ZQSaveEngineSettings() {
  using namespace vuv::shell;
  // Each record is encoded into a local array first, so the two writes work on fixed copies of the
  // live state. The status is kOk whatever the writes return.
  auto rt = EncodeEngineRuntime(State().runtime);
  ZQWritePreferences(vuv::kEnginePrefsId, vuv::kUnsaved, rt.data(), rt.size());
  auto st = EncodeEngineSettings(vuv::EngineSettings());
  ZQWritePreferences(vuv::kEnginePrefsId, vuv::kSaved, st.data(), st.size());
  if (Controls().save) Controls().save();
  return vuv::status::kOk;
}
