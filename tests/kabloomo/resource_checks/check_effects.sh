#!/bin/sh
# check_effects.sh DIR: each of the fourteen effect files reads in soxi as
# mono 8-bit sound at 8000 Hz.
set -eu
count=0
for wav in "$1"/*.wav; do
  channels=$(soxi -c "$wav") bits=$(soxi -b "$wav") rate=$(soxi -r "$wav")
  if [ "$channels $bits $rate" != "1 8 8000" ]; then
    echo "$wav: $channels channels, $bits bits, $rate Hz" >&2
    exit 1
  fi
  count=$((count + 1))
done
[ "$count" -eq 14 ] || { echo "$count effects, not 14" >&2; exit 1; }
