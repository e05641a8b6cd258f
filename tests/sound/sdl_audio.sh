#!/bin/sh
# Runs a sound-playing device program in an SDL window on a virtual X display
# with SDL's dummy audio driver, and checks that it ended with 0 having
# played through SDL (not into the silence kept for machines without sound).
# Usage: sdl_audio.sh PROGRAM
set -u

fail() {
  echo "FAILED: $1"
  [ -s "$work/stderr" ] && sed 's/^/  stderr: /' "$work/stderr"
  exit 1
}

program=${1:?usage: sdl_audio.sh PROGRAM}
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir "$work/storage"
command -v xvfb-run >/dev/null || fail "xvfb-run is not installed"

SDL_AUDIODRIVER=dummy timeout -k 5 60 xvfb-run -a -s "-screen 0 800x800x24" \
  "$program" --run-ms 5000 --storage "$work/storage" >"$work/stdout" 2>"$work/stderr"
status=$?
[ "$status" -eq 0 ] || fail "the program exited with $status"
grep -q "playing silence" "$work/stderr" && fail "SDL's audio did not open"
[ "$(grep -c '^effect ' "$work/stdout")" -eq 2 ] || fail "the program did not play both effects"
echo "PASSED: $program played through SDL's dummy audio and exited with 0"
