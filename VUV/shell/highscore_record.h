// The stored form of a high-score table, for its reader and writer and their
// fuzz target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vuv/highscore.h"

namespace vuv::highscore {

std::size_t RecordSize(std::uint16_t count);
// The record's bytes, entries plain (not scrambled).
std::vector<std::uint8_t> Encode(const ZQHighscoreTable& table);

enum class RecordStatus { Ok, WrongShape, Checksum, Refused };
// Checks a stored record against the table it is to replace and decodes it
// into `out`: the size, count and order must be the table's and the encoding
// 0 or 1 (WrongShape); after unscrambling, the checksum must match (Checksum);
// the version must be `version` and the encoding at least `lowestEncoding`
// (Refused). Names come back terminated and a last position outside the
// entries as -1. `out` is set only when Ok.
RecordStatus Decode(const std::uint8_t* data, std::size_t size, const ZQHighscoreTable& like, std::uint8_t version,
                    std::uint8_t lowestEncoding, ZQHighscoreTable& out);

}  // namespace vuv::highscore
