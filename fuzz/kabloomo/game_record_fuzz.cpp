// A game record of arbitrary bytes (a short input is padded with zeros)
// under a valid checksum, as the shell would find it in storage: when the
// field checks accept it, a hundred frames of updates and drawing run on it,
// with landings on eggs the input picks. Bytes past the record choose the
// screen mode and the frames' timing.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "eggs.h"
#include "game_record.h"
#include "layout_table.h"
#include "objects.h"
#include "stand_in_log.h"
#include "vuv/prefs.h"

using namespace kabloomo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(kGameRecordSize, 0);
  std::memcpy(bytes.data(), data, size < kGameRecordSize ? size : kGameRecordSize);
  const std::uint32_t checksum = ZQPrefsChecksum(bytes.data() + 4, kGameRecordSize - 4);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(checksum >> (8 * i));
  const std::uint8_t* extra = size > kGameRecordSize ? data + kGameRecordSize : nullptr;
  const std::size_t extraSize = extra ? size - kGameRecordSize : 0;

  GameRecord record{};
  if (!ReadGameRecord(bytes.data(), bytes.size(), &record)) std::abort();
  if (!GameRecordFieldsValid(record)) return 0;
  // What was accepted writes back to bytes that read the same.
  std::vector<std::uint8_t> again(kGameRecordSize), twice(kGameRecordSize);
  WriteGameRecord(record, again.data());
  GameRecord back{};
  if (!ReadGameRecord(again.data(), again.size(), &back)) std::abort();
  WriteGameRecord(back, twice.data());
  if (again != twice) std::abort();

  ClearPlayState();
  Game() = record;
  stand_in::Reset();
  SetCurrentLayout(extraSize > 0 && (extra[0] & 1) ? &kLayoutMode68 : &kLayoutMode67);
  stand_in::Control().allDirty = extraSize > 0 && (extra[0] & 2);
  stand_in::Control().tileDirty = true;
  for (int frame = 0; frame < 100; ++frame) {
    const std::uint8_t b = extraSize > 1 ? extra[1 + frame % (extraSize - 1)] : static_cast<std::uint8_t>(frame);
    Game().dt = b & 31;
    Game().ds = (b >> 5) & 1;
    ++Game().frameCounter;
    UpdateAllObjects();
    if ((b >> 6) == 3) ShotLand(&Fixed(kShot), &PoolEgg(b % kEggPoolSize));
    DrawPlayField();
    stand_in::Calls().clear();
  }
  return 0;
}
