#!/usr/bin/env bash
# Sets up, builds and starts a program in a window: ./run.sh [PROGRAM] [OPTIONS...]
# (PROGRAM defaults to Kabloomo; --help lists the options.)
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build -DVUV_TESTS=OFF -DVUV_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)"
program=kabloomo
if [[ $# -gt 0 && "$1" != -* ]]; then program=$1; shift; fi
# A device program is built beside its resource bundle, PROGRAM.vuvres (a
# bundle alone, for tests, is no program).
programs=$(find build -name '*.vuvres' -not -path 'build/tests/*' | while read -r bundle; do
  [[ -x "${bundle%.vuvres}" ]] && basename "${bundle%.vuvres}"; done | sort -u | paste -sd ' ')
path=$(find build -type f -name "$program" -perm -u+x | head -n 1)
[[ -n "$path" ]] || { echo "no program named $program; the programs are: $programs" >&2; exit 1; }
exec "$path" "$@"
