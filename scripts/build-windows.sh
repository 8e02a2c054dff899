#!/usr/bin/env bash
# Sets up and cross-builds the native Windows game: one self-contained yokeyoke.exe.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh windows
cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DTARO_TESTS=OFF >/dev/null
cmake --build build/windows -j"$(nproc)" --target yokeyoke >/dev/null
echo "built build/windows/yokeyoke.exe"
