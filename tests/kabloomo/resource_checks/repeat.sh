#!/bin/sh
# repeat.sh ART SYNTH COMPOSE RECIPES: Kabloomo's art, effects and music made
# twice into fresh folders are the same bytes.
set -eu
art=$1 synth=$2 compose=$3 recipes=$4
rm -rf first second
for run in first second; do
  "$art" "$run/art"
  for recipe in "$recipes"/*.recipe; do
    name=$(basename "$recipe" .recipe)
    "$synth" "$recipe" "$run/$name.wav"
  done
  "$compose" kabloomo "$run/kabloomo-music.s3m"
done
diff -r first second
