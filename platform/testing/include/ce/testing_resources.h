// Giving a test program its own resources, in place of the bundle linked into
// the executable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ce::testing {

// A resource type or name: `text` when not empty (compared without regard to
// case), otherwise the number `id`.
struct ResourceKey {
  unsigned id = 0;
  std::u16string text;
};

struct ResourceEntry {
  ResourceKey type;
  ResourceKey name;
  std::vector<std::uint8_t> data;
};

// Replaces the program's resources. Pointers handed out before stay valid
// until the end of the run.
void UseResources(std::vector<ResourceEntry> entries);
// Parses a bundle and uses it; false, with nothing changed, if it is malformed.
bool UseBundle(std::vector<std::uint8_t> bundleBytes);
// Back to the bundle linked into the executable (empty when there is none).
void UseLinkedResources();
// The same, and every set used before is freed: what was found or loaded in
// them is gone too. For a long run of many short-lived bundles (a fuzzer).
void ForgetUsedResources();

}  // namespace ce::testing
