// The rules that run a game from its start to its end: the phases, the game
// frame and its timing, the play rules of both game types, the danger line,
// and the score.
#pragma once

#include <cstdint>

namespace kabloomo {

enum GameType : std::uint32_t { kEndless = 0, kStomped = 1 };

enum GamePhase : std::uint32_t {
  kPhaseSetUp = 1,
  kPhaseReady = 2,
  kPhaseAiming = 3,
  kPhaseCleared = 4,
  kPhaseNextRound = 5,
  kPhasePlaying = 6,
  kPhaseLost = 7,
  kPhaseGameOver = 8,
};

// The shell's state that follows a lost game.
constexpr std::uint16_t kStateGameOver = 64;

void NewGameState(std::uint32_t type, std::uint32_t difficulty);
std::uint32_t SetGamePhase(std::uint32_t phase);
std::uint32_t GetGamePhase();
void GameFrame();
void PlayRules();
bool RoundCleared();
bool IsLost();

constexpr std::uint32_t kScoreLimit = 999999990;
std::uint32_t AddScore(std::uint32_t points, std::int32_t x, std::int32_t y, bool popup);
void ScoreMatch(std::int16_t popped, std::int16_t dropped, std::int32_t x, std::int32_t y);
void ScoreSet(std::uint32_t value);
std::uint32_t ScoreGet();
void ScoreSnap();
// 0-19; the title is the text 1510 + rank.
int RankOfScore(std::uint32_t score);
constexpr std::uint16_t kFirstRankTitleText = 1510;

}  // namespace kabloomo
