// The headless host's input script on arbitrary text. What it takes must
// come back as events in time order, no more than a drag's worth per line;
// what it refuses must queue nothing.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "headless/headless_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  // A screenshot line would write a file wherever it says.
  if (text.find("screenshot") != std::string::npos) return 0;
  ce::Profile profile;
  profile.runMilliseconds = 0xFFFFFFFFu;
  ce::host::HeadlessHost host(profile);
  std::string error;
  bool taken = host.queueScript(text, &error);
  if (!taken && error.rfind("line ", 0) != 0) std::abort();
  const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  std::size_t events = 0;
  std::uint64_t last = 0;
  for (;;) {
    std::optional<ce::host::Event> e = host.waitEvent(std::nullopt);
    if (!e) std::abort();  // without a deadline only input or the run's end comes
    if (e->kind == ce::host::Event::Kind::Close || e->kind == ce::host::Event::Kind::Quit) break;
    if (!taken || host.elapsed() < last || ++events > lines * 3002) std::abort();
    last = host.elapsed();
  }
  return 0;
}
