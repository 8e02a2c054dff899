#!/usr/bin/env bash
# Sets up, builds and starts the game on the current desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh play
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTARO_TESTS=OFF -DTARO_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target yokeyoke >/dev/null
exec build/release/yokeyoke
