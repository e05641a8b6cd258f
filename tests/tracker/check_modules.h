// The modules the independent checks play in our player and in public
// players: the games' music, the benchmark piece, and fixtures that walk
// every kind of order and timing change the player takes the published way.
#pragma once

#include <string>
#include <vector>

#include "s3m_writer.h"

namespace check {

struct Module {
  std::string name;
  std::vector<std::uint8_t> bytes;
  int ticks;                 // how long to step it
  std::vector<int> entries;  // orders a game starts it at
};
std::vector<Module> AllModules();

// One instrument on one channel: notes of several pitches and volumes, each
// sounded for four rows and cut for two, over three patterns at tempos 105,
// 125 and 175 (where both players' ticks last the same number of samples).
s3m::Song PlaybackSong();

}  // namespace check
