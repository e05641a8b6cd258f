// The game's layout table: signed 16-bit positions, sizes and metrics for the
// current screen mode. Form records name sizes, positions and margins by
// index into it; the game sets it (and sets it again when the mode changes).
#pragma once

#include <cstdint>

// The table and its length in entries; the game keeps it alive.
void ZQSetLayoutTable(const std::int16_t* table, std::uint16_t length);
const std::int16_t* ZQGetLayoutTable();
std::uint16_t ZQGetLayoutTableLength();
// The entry at `index` into `value`: false, leaving it alone, when the index
// lies outside the table.
bool ZQLayoutEntry(std::uint16_t index, std::int16_t* value);
