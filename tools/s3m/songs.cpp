/*
 * Chooses the composing function by exact, case-sensitive name; an unknown name gives nullopt.
 */
#include "songs.h"

namespace s3m {

std::optional<Song> ComposeForGame(std::string_view game) {
  if (game == "kabloomo") return ComposeKabloomo();
  if (game == "zoobarge") return ComposeZoobarge();
  if (game == "gildfall") return ComposeGildfall();
  return std::nullopt;
}

}  // namespace s3m
