// The in-process test device (ce/testing.h).
#include "ce/testing.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "device.h"
#include "headless/headless_host.h"
#include "screen.h"

namespace ce::testing {

void ResetGXCloseInputCount();  // gx_input.cpp

namespace {

// Borrowed: StartDevice passes ownership to the device and keeps this pointer for the queueing and
// reading calls below.
host::HeadlessHost* gHost = nullptr;
std::vector<std::string> gTempFolders;

void RemoveTempFolders() {
  // The error_code overload keeps a folder that cannot be removed from throwing during exit.
  std::error_code ignored;
  for (const std::string& folder : gTempFolders) std::filesystem::remove_all(folder, ignored);
}

host::HeadlessHost& Host() {
  if (!gHost) {
    std::fprintf(stderr, "ce::testing: StartDevice was not called\n");
    std::abort();
  }
  return *gHost;
}

}  // namespace

void StartDevice(const std::vector<std::string>& options, const std::string& program) {
  ProfileParse parsed = ParseProfile(options);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "ce::testing::StartDevice: %s\n", parsed.error.c_str());
    std::abort();
  }
  Profile profile = parsed.profile;
  profile.headless = true;
  profile.programName = program;
  bool storageGiven = false;
  // rfind from position 0 matches only at the start, so this is a prefix test: an option that
  // merely contains the text further on does not count.
  for (const std::string& o : options) storageGiven |= o.rfind("--storage", 0) == 0;
  if (!storageGiven) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vuv-test-XXXXXX").string();
    // mkdtemp creates the folder and writes its name over the X's in place, so afterwards the
    // pattern is the real path.
    if (!mkdtemp(pattern.data())) std::abort();
    // Registered with the first folder only; the one handler removes every folder listed by then.
    if (gTempFolders.empty()) std::atexit(RemoveTempFolders);
    gTempFolders.push_back(pattern);
    profile.storageRoot = pattern;
  }
  if (!profile.runSet) profile.runMilliseconds = 0xFFFFFFFFu;  // tests end their runs themselves
  // The devices of the run before are over: their buffers stop holding its
  // clock and are handed back, though a thread of theirs may keep that host
  // alive a little longer.
  if (gHost) gHost->audio().detach();
  auto host = std::make_unique<host::HeadlessHost>(profile);
  // Taken before the move, which leaves the unique_ptr empty.
  gHost = host.get();
  detail::StartDevice(profile, std::move(host));
  ResetGXCloseInputCount();
}

std::string StorageRoot() { return CurrentProfile().storageRoot; }

bool QueueScript(const std::string& script, std::string* error) {
  std::string ignored;
  // The caller may pass no error string; the reason then lands in a local and is dropped.
  return Host().queueScript(script, error ? error : &ignored);
}

void QueueStylus(const std::string& action, int x, int y, std::uint64_t at) {
  using Kind = host::Event::Kind;
  // Anything other than "down" or "up" counts as a move.
  host::Event e{action == "down" ? Kind::StylusDown : action == "up" ? Kind::StylusUp : Kind::StylusMove, x, y};
  Host().queue(at, e);
}

void QueueKey(bool down, int virtualKey, char16_t character, std::uint64_t at) {
  host::Event e{down ? host::Event::Kind::KeyDown : host::Event::Kind::KeyUp};
  e.key = virtualKey;
  e.character = character;
  Host().queue(at, e);
}

void QueueClose(std::uint64_t at) { Host().queue(at, host::Event{host::Event::Kind::Close}); }

std::uint64_t Elapsed() { return Host().elapsed(); }
void AdvanceClock(std::uint32_t milliseconds) { Host().advance(milliseconds); }

std::vector<std::uint16_t> ScreenPixels() {
  // Presented first, so that the pixels read from the host include the latest drawing.
  detail::PresentScreen();
  return Host().pixels();
}

bool SaveScreenshot(const std::string& path) {
  detail::PresentScreen();
  return Host().saveScreenshot(path);
}

std::vector<std::string> OpenedTargets() { return Host().opened(); }
int RaiseCount() { return Host().raised(); }
std::vector<std::string> DebugLines() { return detail::DebugLines(); }

}  // namespace ce::testing
