#!/usr/bin/env bash
# Installs the Debian packages the project needs: `setup.sh` for building and
# playing, `setup.sh --tests` for the test suite as well. As root it runs
# apt-get itself; otherwise it prints the exact command and stops.
set -euo pipefail

packages=(g++ make cmake pkg-config libsdl2-dev libpng-dev libfreetype-dev fonts-dejavu-core fonts-dejavu-extra
          fonts-noto-color-emoji xdg-utils)
if [[ "${1:-}" == "--tests" ]]; then
  packages+=(googletest libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev xvfb xauth python3)
  # Reference programs that check our readers and writers independently.
  packages+=(ffmpeg sox libxmp-dev openmpt123 libpalm-perl netpbm libjpeg62-turbo-dev libjpeg-turbo-progs
            libpixman-1-dev zlib1g-dev python3-networkx)
  # Spelling of the games' texts in each of their languages.
  packages+=(hunspell hunspell-de-de hunspell-en-us hunspell-es hunspell-fr hunspell-it hunspell-pt-br)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Run:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
