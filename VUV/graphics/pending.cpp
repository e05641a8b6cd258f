// The stand-ins of pending.h.
#include "pending.h"

#include <map>
#include <utility>

#include "vuv/app.h"

namespace vuv::graphics::pending {
namespace {

constexpr std::size_t kDefaultPlanes = 32;
constexpr int kWaveOut = 3;

struct Pending {
  int audioType = kWaveOut;
  std::map<std::pair<std::uint32_t, std::int16_t>, std::int16_t> mapped;
  std::vector<ZQPlane> planes;
};

Pending& P() {
  static Pending pending;
  return pending;
}

}  // namespace

int AudioDeviceType() { return P().audioType; }
void SetAudioDeviceType(int type) { P().audioType = type; }

std::int16_t MappedResourceId(std::uint32_t typeTag, std::int16_t logicalId) {
  auto it = P().mapped.find({typeTag, logicalId});
  return it == P().mapped.end() ? 0 : it->second;
}

void MapResourceId(std::uint32_t typeTag, std::int16_t logicalId, std::int16_t resourceId) {
  P().mapped[{typeTag, logicalId}] = resourceId;
}

std::vector<ZQPlane>& PlaneTable() { return P().planes; }

void Reset() { P() = Pending{}; }

}  // namespace vuv::graphics::pending

ZQStatus ZQStartGraphicsBlob() { return vuv::status::kOk; }
ZQStatus ZQStopGraphicsBlob() { return vuv::status::kOk; }

ZQStatus ZQAllocPlaneTable() {
  std::size_t count = vuv::AppDescription().planeTableSize;
  vuv::graphics::pending::PlaneTable().assign(count ? count : vuv::graphics::pending::kDefaultPlanes, ZQPlane{});
  return vuv::status::kOk;
}

ZQStatus ZQFreePlaneTable() {
  vuv::graphics::pending::PlaneTable().clear();
  return vuv::status::kOk;
}

ZQPlane* ZQGetPlane(std::int16_t planeId, std::uint8_t evenIfInactive) {
  int index = planeId & ~0x4000;
  if (index >= 2000) index -= 2000;
  std::vector<ZQPlane>& table = vuv::graphics::pending::PlaneTable();
  if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return nullptr;
  ZQPlane* plane = &table[static_cast<std::size_t>(index)];
  return plane->active || evenIfInactive ? plane : nullptr;
}
