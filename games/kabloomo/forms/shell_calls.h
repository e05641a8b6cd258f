// What the forms call in the shell: the language, state requests, the
// settings the game-settings form changes, the high-score tables and the
// flag that keeps the high scores on screen after a name is entered.
// Defined by the shell.
#pragma once

#include <cstdint>

#include "vuv/highscore.h"

namespace kabloomo {

std::uint16_t GetLanguage();
// Stores the language in the settings, makes it the engine's UI language and
// reloads every resource that depends on it.
void SetLanguage(std::uint16_t language);

void AppRequestNewState(std::uint16_t state, bool force);

// The settings record's fields that the game-settings form shows.
enum class Setting { kStars, kAimPointer, kShowForest, kShowFoot, kShowDecorations };
std::int32_t GetSetting(Setting setting);
void PutSetting(Setting setting, std::int32_t value);

// Table 0-5 ((Stomped ? 0 : 3) + difficulty); none when it could not be made.
ZQHighscoreTable* HighscoreTable(int index);
// The table of the current game type and difficulty; none as above.
ZQHighscoreTable* CurrentHighscoreTable();
// A name was entered: the next state request on the high-score screen is
// swallowed, so the first tap there keeps the table in sight.
void SetScoreEntered();

}  // namespace kabloomo
