// The code that uses the graphics-mode list (kGML), on a device with a
// 240 x 320 screen. The input holds up to 16 candidate modes (a count byte,
// then 12 little-endian bytes each: id, depth, width, height, platform
// filter), a mode id and a logical id to ask for (3 bytes), and the rest is
// the program's list. The mode choice must answer one of the candidates or
// none; the list lookups must answer as the list's own records say.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ce/testing_resources.h"
#include "mode_list.h"
#include "plane_fuzz_device.h"
#include "vuv/graphics/modes.h"

namespace {

constexpr std::int16_t kNone = 99;
constexpr std::uint32_t kTags[] = {0x6B425354, 0x6B504C4E, 0x6B535452, 0};  // kBST, kPLN, kSTR, none

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

bool Within(std::int16_t answer, int count) { return answer == kNone || (answer >= 0 && answer < count); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  planefuzz::StartOnce();
  if (size < 1) return 0;
  const int count = data[0] % 17;
  const std::size_t listAt = 1 + static_cast<std::size_t>(count) * 12 + 3;
  if (size < listAt) return 0;
  std::vector<ZQModeDescriptor> candidates(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* p = data + 1 + i * 12;
    ZQModeDescriptor& d = candidates[static_cast<std::size_t>(i)];
    d = ZQModeDescriptor{};
    d.modeId = static_cast<std::int16_t>(U16(p) % 200);
    if (d.modeId == kNone) d.modeId = 0;
    d.depth = U16(p + 2);
    d.width = U16(p + 4);
    d.height = U16(p + 6);
    d.platformFilter = static_cast<std::uint32_t>(U16(p + 8)) | (static_cast<std::uint32_t>(U16(p + 10)) << 16);
  }
  const std::uint8_t* ask = data + listAt - 3;
  const auto mode = static_cast<std::int16_t>(ask[0] % 8);
  const auto logicalId = static_cast<std::int16_t>(ask[1] % 8);
  const std::uint32_t tag = kTags[ask[2] % 4];
  std::vector<std::uint8_t> bytes(data + listAt, data + size);
  ce::testing::UseResources({{{0, u"kGML"}, {0, {}}, bytes}});

  std::int16_t modeId = 0, index = 0, passing = 0, usable = 0;
  ZQStatus status = ZQChooseGraphicsMode(static_cast<std::int16_t>(count), candidates.data(), &modeId, &index,
                                         &passing, &usable);
  if ((status == 0) != (modeId != kNone) || !Within(index, count) || !Within(passing, count) ||
      !Within(usable, count) || (status == 0 && candidates[static_cast<std::size_t>(index)].modeId != modeId))
    std::abort();

  // The list as its reader sees it, against what the lookups answer.
  const vuv::graphics::ModeList list(bytes.data(), bytes.size());
  bool listed = false, found = false;
  std::int16_t resource = -1;
  for (int i = 0; i < list.count(); ++i) {
    const vuv::graphics::ModeResourceEntry e = list.at(i);
    listed |= static_cast<std::int16_t>(e.modeId) == mode;
    if (!found && static_cast<std::int16_t>(e.modeId) == mode &&
        static_cast<std::int16_t>(e.logicalId) == logicalId && e.typeTag == tag) {
      found = true;
      resource = static_cast<std::int16_t>(e.resourceId);
    }
  }
  if (ZQModeInList(mode) != (listed ? 1 : 0)) std::abort();
  if (ZQGetModeResourceId(mode, tag, logicalId) != resource) std::abort();
  ce::testing::ForgetUsedResources();
  return 0;
}
