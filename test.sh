#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: ./test.sh [ctest options...]
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh --tests
werror=OFF
[[ -n "${CI:-}" ]] && werror=ON
cmake -S . -B build -DVUV_TESTS=ON -DVUV_WERROR=$werror >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build -j"$(nproc)" --output-on-failure "$@"
