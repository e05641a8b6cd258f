// The games' music modules, composed in code, and a longer piece for measuring
// the player.
#pragma once

#include <optional>
#include <string_view>

#include "s3m_writer.h"

namespace s3m {

// Kabloomo restarts its music at orders 1 (play), 14 (game over and high-score
// entry) and 22 (title); the play section loops on itself, and the other two
// run on into it.
Song ComposeKabloomo();
// Zoobarge plays from the start and loops the whole song.
Song ComposeZoobarge();
// Gildfall moves to song positions 26 (play), 40 (level complete), 41
// (paused), 67 (game over) and 89 (title); each section loops on itself.
Song ComposeGildfall();

// The module of a game by its name ("kabloomo", "zoobarge", "gildfall").
std::optional<Song> ComposeForGame(std::string_view game);

// Three minutes on 16 channels, every channel busy, for speed measurements.
Song ComposeBenchmark();

}  // namespace s3m
