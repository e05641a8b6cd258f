// The stand-ins of pending.h.
#include "pending.h"

#include <map>
#include <optional>
#include <utility>

#include "plane_table.h"
#include "vuv/sound/globals.h"

namespace vuv::graphics::pending {
namespace {

// Keeps the answers set by tests in one static object. Where none was set, the audio type comes
// from ZQGetAudioDeviceType and a resource id reads as 0. Reset swaps in a fresh object, which
// drops both kinds of answer at once.
struct Pending {
  std::optional<int> audioType;  // a test's choice
  std::map<std::pair<std::uint32_t, std::int16_t>, std::int16_t> mapped;
};

Pending& P() {
  static Pending pending;
  return pending;
}

}  // namespace

int AudioDeviceType() { return P().audioType ? *P().audioType : ZQGetAudioDeviceType(); }
void SetAudioDeviceType(int type) { P().audioType = type; }

std::int16_t MappedResourceId(std::uint32_t typeTag, std::int16_t logicalId) {
  // A find, not operator[], so that asking for an unmapped id adds no entry.
  auto it = P().mapped.find({typeTag, logicalId});
  return it == P().mapped.end() ? 0 : it->second;
}

void MapResourceId(std::uint32_t typeTag, std::int16_t logicalId, std::int16_t resourceId) {
  P().mapped[{typeTag, logicalId}] = resourceId;
}

std::vector<ZQPlane>& PlaneTable() { return Planes(); }

void Reset() { P() = Pending{}; }

}  // namespace vuv::graphics::pending


