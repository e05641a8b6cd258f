// The device's installation of a program from its install manifest. The
// input up to its first 0 byte is the manifest (VUVINST 1); the rest, in
// three parts, are the payloads VUVFILE 1 to 3. Whatever the manifest says,
// nothing is made outside the program's own folder but the registry, the
// folder holds only files, and each is one of the payloads.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ce/testing.h"
#include "ce/testing_resources.h"
#include "install.h"

namespace {

namespace fs = std::filesystem;

bool Expected(const std::string& name) {
  return name == "Program Files" || name == "registry.dat" || name == "registry.lock" || name == ".vuv" ||
         name.rfind("registry.dat", 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path root = [] {
    ce::testing::StartDevice({}, "fuzzed");
    return fs::path(ce::testing::StorageRoot());
  }();
  const std::uint8_t* end = std::find(data, data + size, 0);
  std::vector<ce::testing::ResourceEntry> resources{{{0, u"VUVINST"}, {1, {}}, std::vector<std::uint8_t>(data, end)}};
  const std::uint8_t* rest = end == data + size ? end : end + 1;
  const std::size_t third = static_cast<std::size_t>(data + size - rest) / 3;
  std::vector<std::vector<std::uint8_t>> payloads;
  for (unsigned n = 1; n <= 3; ++n) {
    const std::uint8_t* from = rest + (n - 1) * third;
    payloads.emplace_back(from, n == 3 ? data + size : from + third);
    resources.push_back({{0, u"VUVFILE"}, {n, {}}, payloads.back()});
  }
  ce::testing::UseResources(resources);
  ce::detail::InstallProgram();

  for (const fs::directory_entry& e : fs::directory_iterator(root)) {
    if (!Expected(e.path().filename().string())) std::abort();
  }
  const fs::path folder = root / "Program Files" / "fuzzed";
  if (fs::exists(root / "Program Files")) {
    for (const fs::directory_entry& e : fs::directory_iterator(root / "Program Files")) {
      if (e.path() != folder) std::abort();
    }
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
      if (!e.is_regular_file()) std::abort();
      std::ifstream in(e.path(), std::ios::binary);
      std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (std::find(payloads.begin(), payloads.end(), bytes) == payloads.end()) std::abort();
    }
  }
  // The next input installs on a device that has seen none of this.
  ce::detail::ResetStorageState();
  for (const fs::directory_entry& e : fs::directory_iterator(root)) fs::remove_all(e.path());
  ce::testing::ForgetUsedResources();
  return 0;
}
