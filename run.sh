#!/usr/bin/env bash
# Builds the game alone (installing what is missing) in build-jeu/ and starts it. ./test.sh builds everything
# in build/: each keeps its own folder, so going from one to the other rebuilds nothing.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh --jeu
cmake -S . -B build-jeu -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=OFF >/dev/null
cmake --build build-jeu -j"$(nproc)"
exec build-jeu/quelvorn
