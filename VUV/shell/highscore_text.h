// The default-table text of a STRING resource, for its parser's callers and
// its fuzz target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vuv/highscore.h"

namespace vuv::highscore {

// "count\n" then count lines "name,score[,extra]\n" (see vuv/highscore.h).
// False, with `out` untouched, when the text is malformed.
bool ParseDefaultText(const char16_t* text, std::size_t length, std::vector<ZQHighscoreEntry>& out);

}  // namespace vuv::highscore
