// The test game as a program of its own: it says at its stop how far it got,
// for the headless run and the second-copy test.
#include "test_game.h"

namespace {
const bool kSummary = (testgame::TheGame().printSummary = true);
}  // namespace
