#!/bin/sh
# Runs a device program in a real SDL window on a virtual X display for a
# moment, and checks that the window opened and the program ended with 0.
# Usage: sdl_window.sh PROGRAM
set -u

fail() {
  echo "FAILED: $1"
  [ -s "$work/stderr" ] && sed 's/^/  stderr: /' "$work/stderr"
  echo "0 passed, 1 failed"
  exit 1
}

program=${1:?usage: sdl_window.sh PROGRAM}
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir "$work/storage"

[ -x "$program" ] || fail "$program is not an executable"
command -v xvfb-run >/dev/null || fail "xvfb-run is not installed"

timeout -k 5 60 xvfb-run -a -s "-screen 0 800x800x24" \
  "$program" --run-ms 1500 --storage "$work/storage" >"$work/stdout" 2>"$work/stderr"
status=$?

[ "$status" -eq 124 ] && fail "the program was still running after 60 s"
[ "$status" -eq 0 ] || fail "the program exited with $status"
grep -Eq '^vuv: SDL window [0-9]+x[0-9]+ \(scale [0-9]+\)$' "$work/stderr" ||
  fail "no 'vuv: SDL window WxH (scale S)' line: the window did not open"

echo "PASSED: $program opened its window and exited with 0"
echo "1 passed, 0 failed"
