// The sound interface: the start on devices of each kind, effects by sound
// id, the volume rules, finding the music file, starting the music, the
// volume dialog driven by a script, and runs of every thread at once, on the
// virtual clock and on a driver that plays in real time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ce/registry.h"
#include "ce/testing.h"
#include "ce/testing_audio.h"
#include "ce/testing_resources.h"
#include "ce/user.h"
#include "rc.h"
#include "songs.h"
#include "vuv/app.h"
#include "vuv/prefs.h"
#include "vuv/sound/audio.h"
#include "vuv/sound/waveout_device.h"
#include "vuv/system.h"
#include "vuv/tracker/s3m_module.h"
#include "vuv/tracker/s3m_player.h"
#include "wave_writer.h"

namespace {

namespace fs = std::filesystem;

// The engine's dialogs and the fixture's strings, bar and two effects.
std::vector<std::uint8_t> Bundle() {
  const fs::path here = fs::path(__FILE__).parent_path();
  const fs::path scratch = fs::temp_directory_path() / ("vuv-audio-" + std::to_string(::getpid()));
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  std::vector<fs::path> generated;
  for (const fs::directory_entry& entry : fs::directory_iterator(here / "../../VUV/resources")) {
    generated.push_back(entry.path());
  }
  for (unsigned rate : {8000u, 11025u}) {
    std::vector<std::uint8_t> tone(4000);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = (i / 8) % 2 ? 200 : 56;
    std::vector<std::uint8_t> wave = wavetools::WriteWave({1, 1, rate, 8}, tone);
    generated.push_back(scratch / ("effect" + std::to_string(rate == 8000 ? 4000 : 4001) + ".wav"));
    std::ofstream(generated.back(), std::ios::binary).write(reinterpret_cast<const char*>(wave.data()), wave.size());
  }
  std::vector<std::uint8_t> bundle;
  std::vector<std::string> errors;
  EXPECT_TRUE(vuvrc::CompileFolder(here / "audio_fixture", generated, bundle, errors))
      << (errors.empty() ? "" : errors[0]);
  fs::remove_all(scratch);
  return bundle;
}

class Audio : public ::testing::Test {
 protected:
  void SetUp() override { Start({}); }
  void TearDown() override {
    ZQStopAudio();
    ce::testing::UseLinkedResources();
  }

  void Start(const std::vector<std::string>& options) {
    ZQStopAudio();
    ce::testing::StartDevice(options);
    static const std::vector<std::uint8_t> bundle = Bundle();
    ASSERT_TRUE(ce::testing::UseBundle(bundle));
    vuv::EngineSettings() = ZQEngineSettings{};
    vuv::AppDescription() = ZQAppDescription{};
    vuv::AppDescription().machineKeyStringId = 7423;
  }

  ZQWaveOutDevice* Device() { return dynamic_cast<ZQWaveOutDevice*>(vuv::sound::Globals().output.get()); }
};

TEST_F(Audio, StartsOnEveryKindOfDevice) {
  const struct {
    const char* what;
    std::vector<std::string> options;
    unsigned devices;
    ZQStatus status;
    unsigned channels;
    std::uint16_t storedVolume;
  } cases[] = {
      {"a Pocket PC", {}, 1, 0, 2, 256},
      {"a Smartphone", {"--platform", "smartphone"}, 1, 0, 1, 256},
      {"the MotoQ", {"--oem", "MotoQ"}, 1, 0, 2, 32},
      {"no wave-out device", {}, 0, -1, 0, 256},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.options);
    ce::testing::SetAudioDevices(c.devices);
    EXPECT_EQ(ZQStartAudio(), c.status);
    ce::testing::AudioActivity a = ce::testing::GetAudioActivity();
    EXPECT_EQ(a.openNow, c.status == 0 ? 1 : 0);
    EXPECT_EQ(a.channels, c.channels);
    const ZQEngineSettings& s = vuv::EngineSettings();
    EXPECT_EQ(s.volumesSet, 1);
    EXPECT_EQ(s.effectVolume, c.storedVolume);
    EXPECT_EQ(s.musicVolume, c.storedVolume);
    EXPECT_EQ(Device()->getMasterVolume(), c.storedVolume);  // applied as stored
    EXPECT_EQ(ZQStopAudio(), 0);
    EXPECT_EQ(ce::testing::GetAudioActivity().openNow, 0);
  }
  // A later start keeps the player's volumes.
  Start({});
  vuv::EngineSettings().volumesSet = 1;
  vuv::EngineSettings().effectVolume = 100;
  ASSERT_EQ(ZQStartAudio(), 0);
  EXPECT_EQ(Device()->getMasterVolume(), 100);
}

TEST_F(Audio, EffectsBySoundId) {
  ASSERT_EQ(ZQStartAudio(), 0);
  const struct {
    std::uint32_t id;
    ZQStatus status;
    int loaded;
  } cases[] = {
      {3999, -1, 0}, {4000, 0, 1}, {4000 | 0x2000, 0, 0},  // the bit is ignored in playing, not in the query
      {4001, 0, 1},  {4002, -1, 0}, {4032, -1, 0},         {0xFFFF, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    int channel = 99;
    EXPECT_EQ(ZQPlaySoundOnChannel(c.id, 50, &channel, 0), c.status);
    EXPECT_EQ(channel >= 0, c.status == 0);
    EXPECT_EQ(ZQAddSound({c.id, 50}), 0);
    EXPECT_EQ(ZQIsSoundLoaded(c.id), c.loaded);
  }
}

TEST_F(Audio, VolumesAsStoredAndAsReported) {
  ASSERT_EQ(ZQStartAudio(), 0);
  ZQSetSoundEffectVolume(300);
  EXPECT_EQ(ZQGetSoundVolume(), 300);
  ZQSetAudioType(ZQAUDIO_EFFECTS_OFF);
  EXPECT_EQ(ZQGetSoundVolume(), 0);  // whatever is stored
  EXPECT_EQ(ZQGetSoundVolumeRaw(), 300);
  ZQSetMusicMute(1);
  EXPECT_EQ(ZQGetMusicVolume(), 0);
  EXPECT_EQ(ZQGetMusicVolumeRaw(), 256);

  Start({"--oem", "MotoQ"});
  ASSERT_EQ(ZQStartAudio(), 0);
  const struct {
    int set;
    std::uint8_t raw;
    std::uint16_t stored;
    std::uint16_t reported;
  } cases[] = {{256, 0, 32, 256}, {7, 0, 0, 0}, {512, 0, 64, 512}, {40, 1, 40, 320}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    ZQSetSoundVolume(c.set, c.raw);
    EXPECT_EQ(vuv::EngineSettings().effectVolume, c.stored);
    EXPECT_EQ(Device()->getMasterVolume(), c.stored);
    EXPECT_EQ(ZQGetSoundVolume(), c.reported);
  }
}

// A module that loads from the paths a test says exist.
class FakeModule : public ZQMusicModule {
 public:
  ZQStatus load(const char16_t* path) override {
    tried.push_back(path);
    loaded = present.count(path) > 0;
    return loaded ? 0 : -1;
  }
  std::unique_ptr<ZQMusicPlayer> createPlayer() override { return std::make_unique<ZQS3MPlayer>(); }

  std::set<std::u16string> present;
  std::vector<std::u16string> tried;
};

void SetInstallDir(const std::u16string& directory) {
  ce::HKEY key = nullptr;
  ce::RegCreateKeyEx(ce::HKEY_LOCAL_MACHINE, u"SOFTWARE\\Apps\\VUV Sound Test", 0, nullptr, 0, 0, nullptr, &key,
                     nullptr);
  ce::RegSetValueEx(key, u"InstallDir", 0, ce::REG_SZ, reinterpret_cast<const ce::BYTE*>(directory.c_str()),
                    static_cast<ce::DWORD>((directory.size() + 1) * 2));
  ce::RegCloseKey(key);
}

TEST_F(Audio, FindsTheMusicFileInTheDataDirectoryThenInstallDir) {
  const struct {
    const char* what;
    std::vector<std::string> options;
    std::u16string dataDirectory;
    std::u16string installDir;  // empty: no value
    std::set<std::u16string> present;
    ZQStatus status;
    std::vector<std::u16string> tried;
  } cases[] = {
      {"in the data directory", {}, u"\\Data", u"\\Inst", {u"\\Data\\m.s3m"}, 0, {u"\\Data\\m.s3m"}},
      {"not there: InstallDir", {}, u"\\Data", u"\\Inst", {u"\\Inst\\m.s3m"}, 0, {u"\\Data\\m.s3m", u"\\Inst\\m.s3m"}},
      {"no data directory", {}, u"", u"\\Inst", {u"\\Inst\\m.s3m"}, 0, {u"\\Inst\\m.s3m"}},
      {"nowhere", {}, u"", u"", {}, -1, {u"\\m.s3m"}},
      {"the oldest Pocket PC", {"--os-version", "3.0.9000"}, u"\\Data", u"\\Inst", {u"\\Data\\m.s3m"}, -18, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.options);
    vuv::sound::Audio().player.reset();
    std::copy(c.dataDirectory.begin(), c.dataDirectory.end(), vuv::AppDescription().dataDirectory);
    if (!c.installDir.empty()) SetInstallDir(c.installDir);
    FakeModule module;
    module.present = c.present;
    EXPECT_EQ(ZQLoadMusicModule(&module, u"m.s3m"), c.status);
    EXPECT_EQ(module.tried, c.tried);
    EXPECT_NE(ZQGetMusicPlayer(), nullptr);  // made whatever the file
  }
}

TEST_F(Audio, MusicPlaysAfterTheEffectChannels) {
  ASSERT_EQ(ZQStartAudio(), 0);
  FakeModule module;
  ZQStartMusic(&module);
  ZQMusicPlayer* player = ZQGetMusicPlayer();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->getModule(), &module);
  EXPECT_EQ(player->getFirstMusicVoice(), 4);
  EXPECT_EQ(player->getMixer(), &Device()->getMixer());
  EXPECT_EQ(ZQIsMusicLoaded(), 1);
  EXPECT_EQ(ZQIsMusicPlaying(), 0);  // its file never loaded
  ZQSetMusicVolume(128, 0);
  EXPECT_EQ(player->getMusicVolume(), 128);
  ZQSetMusicMute(1);
  EXPECT_EQ(player->getMusicVolume(), 0);
}

TEST_F(Audio, ADeviceThatWillNotReopenLeavesTheSoundOff) {
  ASSERT_EQ(ZQStartAudio(), 0);
  EXPECT_EQ(ZQPauseAudio(0), 0);
  ce::testing::RefuseAudioDevice(0);
  EXPECT_EQ(ZQPauseAudio(1), -1);
  EXPECT_EQ(ce::testing::GetAudioActivity().openNow, 0);
  EXPECT_EQ(ZQAddSound({4000, 10}), 0);  // effects still safe to ask for
  ce::testing::RefuseAudioDevice(0, false);
  EXPECT_EQ(ZQPauseAudio(1), 0);  // the next activation brings it back
  EXPECT_EQ(ce::testing::GetAudioActivity().openNow, 1);
}

// --- the volume dialog ------------------------------------------------------------

// What the dialog shows and what the settings hold.
struct Seen {
  int musicPosition, effectsPosition;
  std::string checked;  // of 108..111, e.g. "108 111"
  std::uint16_t music, effects;
  std::uint8_t muted;
  std::uint32_t state;
  bool effectPlaying;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << "{" << s.musicPosition << "," << s.effectsPosition << ",\"" << s.checked << "\"," << s.music << ","
             << s.effects << "," << int(s.muted) << "," << s.state << "," << s.effectPlaying << "}";
}

std::map<std::uint64_t, Seen> gSeen;
std::uint64_t gSince = 0;

void Look(ce::HWND, ce::UINT, ce::UINT, ce::DWORD) {
  ce::HWND dialog = ce::GetActiveWindow();
  Seen s{};
  s.musicPosition = static_cast<int>(ce::SendDlgItemMessage(dialog, 101, ce::TBM_GETPOS, 0, 0));
  s.effectsPosition = static_cast<int>(ce::SendDlgItemMessage(dialog, 102, ce::TBM_GETPOS, 0, 0));
  for (int id = 108; id <= 111; ++id) {
    if (ce::IsDlgButtonChecked(dialog, id)) s.checked += (s.checked.empty() ? "" : " ") + std::to_string(id);
  }
  const ZQEngineSettings& e = vuv::EngineSettings();
  s.music = e.musicVolume;
  s.effects = e.effectVolume;
  s.muted = e.musicMuted;
  s.state = e.soundState;
  ZQMixerOutput& output = *vuv::sound::Globals().output;
  output.lock();
  s.effectPlaying = output.getMixer().voices[0].position != nullptr;
  output.unlock();
  gSeen[ce::testing::Elapsed() - gSince] = s;
}

TEST_F(Audio, TheVolumeDialogFollowsItsControls) {
  ASSERT_EQ(ZQStartAudio(), 0);
  ZQSetMusicMute(1);
  gSeen.clear();
  gSince = ce::testing::Elapsed();
  // Each step 100 ms after the one before; the dialog is looked at 50 ms
  // after each.
  const struct {
    const char* step;
    Seen after;
  } steps[] = {
      {"", {0, -256, "108 111", 256, 256, 1, 3, false}},  // as it opens: music muted
      {"slide 101 -512", {-512, -256, "109 111", 512, 256, 0, 3, false}},
      {"slide 101 0", {0, -256, "108 111", 0, 256, 1, 3, false}},
      {"slide 102 0", {0, 0, "108 110", 0, 0, 1, 1, true}},  // the preview plays on release
      {"press 111", {0, 0, "108 111", 0, 0, 1, 3, true}},
      {"press 106", {-256, -256, "109 111", 256, 256, 0, 3, true}},
      {"slide 102 -100", {-256, -100, "109 111", 256, 100, 0, 3, true}},
      {"press 108", {0, -100, "108 111", 256, 100, 1, 3, false}},  // the preview (363 ms) is over
  };
  std::string script;
  for (std::size_t i = 1; i < std::size(steps); ++i) {
    script += std::to_string(gSince + 100 * i) + " " + steps[i].step + "\n";
  }
  script += std::to_string(gSince + 100 * std::size(steps)) + " press 1\n";
  ASSERT_TRUE(ce::testing::QueueScript(script));
  ce::WNDCLASS wc{};
  wc.lpfnWndProc = ce::DefWindowProc;
  wc.lpszClassName = u"Watcher";
  ce::RegisterClass(&wc);
  ce::HWND watcher = ce::CreateWindow(u"Watcher", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ce::SetTimer(watcher, 1, 50, Look);
  ce::HWND bar = ZQGetCurrentMenuBar();
  EXPECT_EQ(ZQVolumeDialog(4001), 1);
  EXPECT_EQ(ZQGetCurrentMenuBar(), bar);  // the dialog's own bar went with it
  ce::KillTimer(watcher, 1);
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(steps[i].step);
    std::uint64_t at = 100 * i + 50;
    ASSERT_TRUE(gSeen.count(at)) << "not looked at " << at;
    EXPECT_EQ(gSeen[at], steps[i].after);
  }
  // OK takes the effects slider, and leaves the muted music as it was.
  EXPECT_EQ(vuv::EngineSettings().effectVolume, 100);
  EXPECT_EQ(vuv::EngineSettings().musicVolume, 256);
  EXPECT_EQ(ce::testing::GetAudioActivity().openNow, 1);
  ce::DestroyWindow(watcher);
}

ce::HWND gOther = nullptr;
void TakeOver(ce::HWND, ce::UINT, ce::UINT, ce::DWORD) { ce::SetActiveWindow(gOther); }

TEST_F(Audio, TheVolumeDialogEndsWhenAnotherWindowTakesOver) {
  ASSERT_EQ(ZQStartAudio(), 0);
  ce::WNDCLASS wc{};
  wc.lpfnWndProc = ce::DefWindowProc;
  wc.lpszClassName = u"Other";
  ce::RegisterClass(&wc);
  gOther = ce::CreateWindow(u"Other", u"Other", ce::WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr, nullptr, nullptr);
  ce::SetTimer(gOther, 1, 200, TakeOver);
  EXPECT_EQ(ZQVolumeDialog(0), 0);
  ce::KillTimer(gOther, 1);
  EXPECT_EQ(ce::testing::GetAudioActivity().openNow, 0);  // the sound stopped with it
  EXPECT_EQ(ce::GetActiveWindow(), gOther);               // and the game stays behind
  ce::DestroyWindow(gOther);
}

// Every thread at once: the driver refills (with the music's tick inside)
// while the window's thread plays effects, changes volumes and channels,
// rebinds the music and pauses, and the watchdog looks on. Under
// ThreadSanitizer this must show no race; anywhere, no deadlock.
TEST_F(Audio, EffectsVolumesAndPausesWhileTheDriverRefills) {
  ASSERT_EQ(ZQStartAudio(), 0);
  FakeModule module;
  ZQStartMusic(&module);
  for (int round = 0; round < 40; ++round) {
    ZQAddSound({static_cast<std::uint32_t>(4000 + round % 2), static_cast<std::int16_t>(round)});
    ZQSetSoundVolume(100 + round * 10, 0);
    ZQSetMusicVolume(512 - round * 10, 0);
    ZQSetChannelVolume(round % 4, 64);
    ZQSetChannelPan(round % 4, round % 16);
    ZQUpdateAudio();
    ce::testing::AdvanceClock(37);
    if (round % 10 == 9) {
      EXPECT_EQ(ZQPauseAudio(0), 0);
      EXPECT_EQ(ZQPauseAudio(1), 0);
    }
    if (round == 20) ZQStartMusic(&module);
  }
  EXPECT_GT(ce::testing::GetAudioActivity().buffersPlayed, 10u);
  EXPECT_EQ(ZQStopAudio(), 0);
}

// A game's module as the composer writes it.
std::unique_ptr<ZQS3MModule> Composed(const s3m::Song& song) {
  s3m::WriteResult written = s3m::WriteS3M(song);
  auto module = std::make_unique<ZQS3MModule>();
  EXPECT_EQ(module->loadBytes(written.bytes.data(), written.bytes.size()), 0) << written.error;
  return module;
}

// The same on a driver that runs free in real time, so that its refills
// really overlap the window's thread. The window's thread never rests: it
// starts, stops and switches the music, fills every effect channel, changes
// volumes and channels, mutes, and pauses and resumes, taking its calls in
// a changing order, so that a refill may begin before any of them. For two
// seconds the device runs on and must play its buffers as fast as real time
// lets them be due (a buffer the refill failed to queue again would halve
// that); then it restarts again and again, each new player's first attach
// falling about when the new device's first refill does. Under
// ThreadSanitizer no report; anywhere no deadlock.
TEST_F(Audio, EverythingAtOnceOnADriverInRealTime) {
  using Clock = std::chrono::steady_clock;
  using Ms = std::chrono::milliseconds;
  const std::unique_ptr<ZQS3MModule> songs[] = {Composed(s3m::ComposeKabloomo()), Composed(s3m::ComposeGildfall())};
  const double bufferMs = 1000.0 * vuv::sound::kWaveOutFrames / vuv::sound::kWaveOutRate;
  ce::testing::PlayAudioInRealTime();
  ASSERT_EQ(ZQStartAudio(), 0);

  int round = 0;
  const std::vector<std::function<void()>> calls = {
      [&] {
        int channel = -1;
        ZQPlaySoundOnChannel(4000 + round % 2, static_cast<std::int16_t>(round % 100), &channel, 0);
      },
      [&] { ZQAddSound({4001, static_cast<std::int16_t>(round % 50)}); },
      [&] { ZQSetChannelVolume(round % 4, 32 + round % 32); },
      [&] { ZQSetChannelPan(round % 4, round % 16); },
      [&] { ZQSetChannelPeriod(round % 4, 400 + round % 100); },
      [&] { ZQSetSoundVolume(round % 512, 0); },
      [&] { ZQSetMusicVolume(512 - round % 512, 0); },
      [&] { ZQSetMusicMute(round % 5 == 0 ? 1 : 0); },
      [&] { ZQUpdateAudio(); },
      [&] { ZQStopSounds(); },
      [&] {
        if (auto* s3m = dynamic_cast<ZQS3MPlayer*>(ZQGetMusicPlayer())) s3m->setChannelVolume(round % 8, round % 64);
      },
      [&] {
        if (auto* s3m = dynamic_cast<ZQS3MPlayer*>(ZQGetMusicPlayer())) s3m->setOrderPosition(round % 4);
      },
      [&] {
        if (auto* s3m = dynamic_cast<ZQS3MPlayer*>(ZQGetMusicPlayer())) (void)s3m->position();
      },
  };

  const Clock::time_point start = Clock::now();
  auto Since = [&](Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from); };
  Clock::time_point runningSince = start;
  Clock::time_point advancedTo = start;
  Clock::time_point restartedAt = start;
  Clock::time_point musicAt = start;
  double runningMs = 0;
  bool paused = false;
  bool counted = false;
  int restarts = 0;
  for (; Since(start) < Ms(3500); ++round) {
    for (std::size_t k = 0; k < calls.size(); ++k) calls[(k * 5 + round) % calls.size()]();
    if (Since(start) < Ms(2000)) {
      if (Since(musicAt) > Ms(40)) {
        musicAt = Clock::now();
        ZQStartMusic(round % 5 == 0 ? nullptr : songs[round % 2].get());
      }
      if (!paused && Since(start) > Ms(1000)) {
        paused = true;
        runningMs += Since(runningSince).count();
        ASSERT_EQ(ZQPauseAudio(0), 0);
        ASSERT_EQ(ZQPauseAudio(1), 0);
        runningSince = Clock::now();
      }
    } else {
      if (!counted) {
        counted = true;
        runningMs += Since(runningSince).count();
        // Each of the two runs may end with two buffers queued and not played.
        EXPECT_GE(static_cast<double>(ce::testing::GetAudioActivity().buffersPlayed), 0.8 * runningMs / bufferMs - 4)
            << "running " << runningMs << " ms";
      }
      if (Since(restartedAt) > Ms(140)) {
        restartedAt = Clock::now();
        ZQStopAudio();
        ASSERT_EQ(ZQStartAudio(), 0);
        ++restarts;
      }
      // The first buffer comes back after about 91 ms.
      if (!ZQGetMusicPlayer() && Since(restartedAt) > Ms(86 + restarts % 8)) ZQStartMusic(songs[round % 2].get());
    }
    // The virtual clock keeps up with the real one, so the watchdog's
    // period passes as it would on a device.
    Clock::time_point now = Clock::now();
    if (auto ms = std::chrono::duration_cast<Ms>(now - advancedTo).count(); ms > 0) {
      ce::testing::AdvanceClock(static_cast<std::uint32_t>(ms));
      advancedTo += Ms(ms);
    }
  }
  EXPECT_EQ(ZQStopAudio(), 0);
  EXPECT_EQ(ce::testing::GetAudioActivity().openNow, 0);
}

}  // namespace
