#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNOVA_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target tibbo_plim
cd "$build/game" && exec ./tibbo_plim "$@"
