// A fresh headless device with the test game's resources for each test, and
// ways to run the engine: whole (WinMain) or started and pumped by the test.
#pragma once

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ce/files.h"
#include "ce/kernel.h"
#include "ce/program.h"
#include "ce/testing.h"
#include "ce/testing_resources.h"
#include "ce/testing_shell.h"
#include "ce/user.h"
#include "engine.h"
#include "settings_db/settings_db.h"
#include "services.h"
#include "test_game.h"

// The engine's services, wrapped so that each start and stop is logged with
// the stand-ins' calls and a start can be made to fail without running.
namespace watched {

inline std::map<std::string, ZQStatus>& Failures() {
  static std::map<std::string, ZQStatus> failures;
  return failures;
}

inline std::array<vuv::shell::Service, 4>& Originals() {
  static std::array<vuv::shell::Service, 4> originals = vuv::shell::Services();
  return originals;
}

template <int I>
ZQStatus Start() {
  const vuv::shell::Service& s = Originals()[I];
  testgame::Calls().push_back(s.startName);
  auto failure = Failures().find(s.startName);
  return failure != Failures().end() ? failure->second : s.start();
}

template <int I>
ZQStatus Stop() {
  const vuv::shell::Service& s = Originals()[I];
  testgame::Calls().push_back(s.stopName);
  return s.stop();
}

inline void Install() {
  Originals();
  Failures().clear();
  auto& services = vuv::shell::Services();
  services[0].start = Start<0>, services[0].stop = Stop<0>;
  services[1].start = Start<1>, services[1].stop = Stop<1>;
  services[2].start = Start<2>, services[2].stop = Stop<2>;
  services[3].start = Start<3>, services[3].stop = Stop<3>;
}

}  // namespace watched

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  void TearDown() override { ce::testing::UseLinkedResources(); }

  // A new device (with these options), on the storage of the one before
  // when `keepSettings`, as a device keeps its files between two starts. The
  // test game has no install manifest: the device makes its folder, where
  // its settings file goes.
  void Start(const std::vector<std::string>& options = {}, bool keepSettings = false) {
    std::vector<std::string> deviceOptions = options;
    if (keepSettings) deviceOptions.insert(deviceOptions.end(), {"--storage", ce::testing::StorageRoot()});
    ce::testing::StartDevice(deviceOptions, "testgame");
    vuv::settings::testing::Reset();
    std::ifstream in(TESTGAME_BUNDLE, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(ce::testing::UseBundle(std::move(bytes)));
    vuv::shell::ResetState();
    watched::Install();
    testgame::Reset();
  }

  // The whole program, with a script queued; its exit status.
  int RunProgram(const std::string& script) {
    std::string error;
    EXPECT_TRUE(ce::testing::QueueScript(script, &error)) << error;
    char16_t commandLine[1] = {};
    return WinMain(ce::GetModuleHandle(nullptr), nullptr, commandLine, ce::SW_SHOW);
  }

  // The engine started as the program's entry starts it, without the loop.
  ZQStatus StartEngine() {
    vuv::shell::ResetState();
    vuv::shell::Shell& s = vuv::shell::State();
    s.engine.instance = ce::GetModuleHandle(nullptr);
    AppGetDescription(&s.description);
    return ZQInitInstance(s.engine.instance, ce::SW_SHOW);
  }

  // Dispatches (with accelerators and quit handling left out) until the
  // virtual clock is `ms` further on.
  void Run(std::uint32_t ms) {
    std::uint64_t end = ce::testing::Elapsed() + ms;
    for (;;) {
      ce::MSG msg;
      while (ce::PeekMessage(&msg, nullptr, 0, 0, ce::PM_REMOVE)) {
        ce::TranslateMessage(&msg);
        ce::DispatchMessage(&msg);
      }
      if (ce::testing::Elapsed() >= end) return;
      ce::testing::AdvanceClock(1);
    }
  }

  ce::HWND Main() { return vuv::shell::State().engine.mainWindow; }

  // The calls logged so far that are among `names`, in order.
  static std::vector<std::string> CallsAmong(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& c : testgame::Calls()) {
      if (std::find(names.begin(), names.end(), c) != names.end()) out.push_back(c);
    }
    return out;
  }
  static int Count(const std::string& call) {
    const auto& calls = testgame::Calls();
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
  static void ClearCalls() { testgame::Calls().clear(); }
  // The engine service started by `startName` answers `status` instead.
  static void FailService(const std::string& startName, ZQStatus status) { watched::Failures()[startName] = status; }

  // A key, down and up, `in` milliseconds from now.
  static void Key(int vk, char16_t c, std::uint64_t in) {
    ce::testing::QueueKey(true, vk, c, ce::testing::Elapsed() + in);
    ce::testing::QueueKey(false, vk, 0, ce::testing::Elapsed() + in + 20);
  }
  static void Tap(int x, int y, std::uint64_t in) {
    ce::testing::QueueStylus("down", x, y, ce::testing::Elapsed() + in);
    ce::testing::QueueStylus("up", x, y, ce::testing::Elapsed() + in + 30);
  }
};
