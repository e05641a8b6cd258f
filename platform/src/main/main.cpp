// The program's main(): reads the device profile, picks the host, sets the
// device up and runs the program's entry.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ce/kernel.h"
#include "ce/program.h"
#include "ce/user.h"
#include "device.h"
#include "headless/headless_host.h"
#include "sdl/keys.h"
#include "sdl/sdl_host.h"
#include "text.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string program = std::filesystem::path(argv[0]).filename().string();
  ce::ProfileParse parsed = ce::ParseProfile(args);
  if (parsed.help) {
    std::printf("%s\nKeys in the window:\n%s\nTo quit, close the window (or press Ctrl+C where you started it).\n",
                ce::ProfileHelp(program).c_str(), ce::host::SdlKeyHelp().c_str());
    return 0;
  }
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", program.c_str(), parsed.error.c_str(), program.c_str());
    return 2;
  }
  ce::Profile profile = parsed.profile;
  profile.programName = program;

  std::unique_ptr<ce::host::Host> host;
  ce::host::HeadlessHost* headless = nullptr;
  if (profile.headless) {
    auto h = std::make_unique<ce::host::HeadlessHost>(profile);
    if (!profile.script.empty()) {
      std::ifstream in(profile.script);
      std::stringstream text;
      text << in.rdbuf();
      std::string error;
      if (!in || !h->queueScript(text.str(), &error)) {
        std::fprintf(stderr, "%s: %s: %s\n", program.c_str(), profile.script.c_str(),
                     in ? error.c_str() : "cannot read the script");
        return 2;
      }
    }
    // The screen as the run's close arrives, while the program still shows it.
    if (!profile.screenshot.empty()) h->queueScreenshot(profile.runMilliseconds, profile.screenshot);
    headless = h.get();
    host = std::move(h);
  } else {
    host = ce::host::MakeSdlHost(profile);
    if (!host) return 1;  // the host said why
  }
  ce::detail::StartDevice(profile, std::move(host));

  std::string commandLine;
  for (const std::string& a : parsed.rest) commandLine += (commandLine.empty() ? "" : " ") + a;
  std::u16string wide = ce::detail::ToUtf16(commandLine);
  int result = WinMain(ce::GetModuleHandle(nullptr), nullptr, wide.data(), ce::SW_SHOW);

  ce::detail::StopDevice();
  // A program that ended before the run's close leaves its last screen.
  bool ended = headless && headless->elapsed() < profile.runMilliseconds;
  if (ended && !profile.screenshot.empty() && !headless->saveScreenshot(profile.screenshot)) {
    std::fprintf(stderr, "%s: cannot write %s\n", program.c_str(), profile.screenshot.c_str());
    return 1;
  }
  return result;
}
