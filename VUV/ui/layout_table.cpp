/*
 * Remembers one caller-supplied table and its length without copying it, so the table must outlive
 * its use; a null table makes every lookup fail.
 */
#include "vuv/ui/layout_table.h"

namespace {
const std::int16_t* gTable = nullptr;
std::uint16_t gLength = 0;
}  // namespace

void ZQSetLayoutTable(const std::int16_t* table, std::uint16_t length) {
  gTable = table;
  gLength = table ? length : 0;
}

const std::int16_t* ZQGetLayoutTable() { return gTable; }
std::uint16_t ZQGetLayoutTableLength() { return gLength; }

bool ZQLayoutEntry(std::uint16_t index, std::int16_t* value) {
  if (index >= gLength) return false;
  *value = gTable[index];
  return true;
}
