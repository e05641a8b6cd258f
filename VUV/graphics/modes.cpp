// The choice of a graphics mode and the resource numbers of graphics
// resources.
#include <algorithm>
#include <cstdlib>

#include "ce/resources.h"
#include "ce/user.h"
#include "graphics_state.h"
#include "mode_list.h"
#include "vuv/graphics/modes.h"
#include "vuv/mapped_resource.h"
#include "vuv/sound/globals.h"
#include "vuv/system.h"

namespace {

constexpr std::int16_t kNone = 99;
constexpr int kOne = 2048;
constexpr int kFarthest = 204800;
constexpr std::uint32_t kMatchAll = 0xFFFFFFFF;
constexpr unsigned kListId = 0;
constexpr unsigned kSecondListId = 1;

// The program's list kGML `id`; false when it has none.
bool FindModeList(unsigned id, vuv::graphics::ModeList* list) {
  ce::HINSTANCE instance = ZQGetInstance();
  ce::HRSRC found = ce::FindResource(instance, ce::MAKEINTRESOURCE(id), u"kGML");
  ce::HGLOBAL loaded = found ? ce::LoadResource(instance, found) : nullptr;
  const void* bytes = loaded ? ce::LockResource(loaded) : nullptr;
  if (!bytes) return false;
  *list = vuv::graphics::ModeList(static_cast<const std::uint8_t*>(bytes), ce::SizeofResource(instance, found));
  return true;
}

bool PassesFilter(std::uint32_t filter) {
  if (filter == 0) return true;
  int audio = ZQGetAudioDeviceType();
  if (filter == kMatchAll) return audio == 4 || audio == 1;
  return filter == ZQGetDeviceId();
}

// How far the mode's size is from the screen's, in 1/2048 of the scale.
int Distance(const ZQModeDescriptor& d, int screenWidth, int screenHeight) {
  int ratio = std::min(screenWidth * kOne / d.width, screenHeight * kOne / d.height);
  return std::abs(ratio - kOne);
}

}  // namespace

ZQStatus ZQChooseGraphicsMode(std::int16_t count, const ZQModeDescriptor* candidates, std::int16_t* modeId,
                              std::int16_t* index, std::int16_t* firstPassing, std::int16_t* firstUsable) {
  // 99 stands for none, so it can be neither a mode id nor an index: a list
  // of 99 or more candidates is refused, and a mode 99 is never judged.
  if (count >= kNone) {
    for (std::int16_t* out : {modeId, index, firstPassing, firstUsable}) {
      if (out) *out = kNone;
    }
    return vuv::status::kNoScreenMode;
  }
  int screenWidth = ce::GetSystemMetrics(ce::SM_CXSCREEN), screenHeight = ce::GetSystemMetrics(ce::SM_CYSCREEN);
  std::int16_t chosen = kNone, chosenIndex = kNone, passing = kNone, usable = kNone, lastPassing = kNone;
  int best = kFarthest;
  for (int i = count - 1; i >= 0; --i) {
    const ZQModeDescriptor& d = candidates[i];
    // Of adjacent candidates with one id only the last is judged.
    if (d.modeId == lastPassing || d.modeId == kNone) continue;
    if (!PassesFilter(d.platformFilter)) continue;
    if (!ZQScreenSupportsMode(d.depth, static_cast<std::int16_t>(d.width), static_cast<std::int16_t>(d.height))) {
      continue;
    }
    // A side of 0 has no ratio to the screen.
    if (d.width == 0 || d.height == 0) continue;
    int distance = Distance(d, screenWidth, screenHeight);
    lastPassing = d.modeId;
    auto at = static_cast<std::int16_t>(i);
    if (chosen == kNone) {
      chosen = d.modeId, chosenIndex = at, best = distance, passing = at;
    }
    bool fits = ZQApplicationSupportsMode(d.depth, static_cast<std::int16_t>(d.width),
                                          static_cast<std::int16_t>(d.height)) ||
                ZQModeInList(d.modeId);
    if (!fits) continue;
    if (usable == kNone) usable = at;
    // Only a strictly nearer size replaces the choice: ties keep the later one.
    if (distance < best) chosen = d.modeId, chosenIndex = at, best = distance;
  }
  if (modeId) *modeId = chosen;
  if (index) *index = chosenIndex;
  if (firstPassing) *firstPassing = passing;
  if (firstUsable) *firstUsable = usable;
  return chosen != kNone ? vuv::status::kOk : vuv::status::kNoScreenMode;
}

ZQStatus ZQSetGraphicsMode(std::int16_t modeId) {
  vuv::graphics::State().graphicsMode = modeId;
  // Resource lookups by mode see it too.
  vuv::SetCurrentGraphicsMode(static_cast<std::uint16_t>(modeId));
  return vuv::status::kOk;
}

int ZQApplicationSupportsMode(std::uint16_t depth, std::int16_t, std::int16_t) {
  return ZQApplicationSupportsMode(depth);
}

int ZQApplicationSupportsMode(std::uint16_t depth) { return depth == 16 ? 1 : 0; }

int ZQModeInList(std::int16_t modeId) {
  vuv::graphics::ModeList list;
  if (!FindModeList(kListId, &list)) FindModeList(kSecondListId, &list);
  for (int i = 0; i < list.count(); ++i) {
    if (static_cast<std::int16_t>(list.at(i).modeId) == modeId) return 1;
  }
  return 0;
}

std::int16_t ZQGetModeResourceId(std::int16_t modeId, std::uint32_t typeTag, std::int16_t logicalId) {
  // 0xFFFF: the current mode and language.
  std::int16_t mapped = ZQMappedResource::getMappedID(typeTag, static_cast<std::uint16_t>(logicalId), 0xFFFF, 0xFFFF);
  if (mapped > 0) return mapped;
  vuv::graphics::ModeList list;
  FindModeList(kListId, &list);
  for (int i = 0; i < list.count(); ++i) {
    vuv::graphics::ModeResourceEntry e = list.at(i);
    if (static_cast<std::int16_t>(e.modeId) == modeId && static_cast<std::int16_t>(e.logicalId) == logicalId &&
        e.typeTag == typeTag) {
      return static_cast<std::int16_t>(e.resourceId);
    }
  }
  return -1;
}

int ZQDepthResourceBase(std::uint16_t depth) {
  switch (depth) {
    case 2: return 256;
    case 8: return 768;
    case 16: return 1024;
    default: return -1;
  }
}

int ZQSizeResourceBase(std::int16_t width) {
  switch (width) {
    case 160: return 0;
    case 176:
    case 240: return 2048;
    case 320:
    case 448:
    case 450: return 4096;
    default: return -1;
  }
}

std::int16_t ZQComputeResourceId(std::int16_t logicalId, std::uint16_t depth, std::int16_t width) {
  int depthBase = ZQDepthResourceBase(depth), widthBase = ZQSizeResourceBase(width);
  if (depthBase < 0 || widthBase < 0) return -1;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(widthBase + depthBase + logicalId));
}

namespace vuv::graphics {

std::int16_t CurrentGraphicsMode() { return State().graphicsMode; }

std::int16_t GraphicsResourceId(std::uint32_t typeTag, std::int16_t logicalId) {
  std::int16_t mode = CurrentGraphicsMode();
  if (mode < 0) return ZQComputeResourceId(logicalId, ZQGetScreenDepth(), ZQGetScreenWidth());
  return ZQGetModeResourceId(mode, typeTag, logicalId);
}

}  // namespace vuv::graphics
