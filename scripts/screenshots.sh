#!/usr/bin/env bash
# Takes the README's screenshots: builds the screenshot tour, plays it on a throw-away
# desktop with a grey root (the figure is black) and writes title.png, countdown.png,
# dodge.png, explosion.png and completion.png to OUT_DIR, each cropped to the strip above
# the taskbar where the game is played, with the taskbar's top rows as its floor.
#
#   scripts/screenshots.sh OUT_DIR        (build folder: $TARO_BUILD_DIR or build/screenshots)
set -euo pipefail

if [ "${1:-}" = --on-desktop ]; then  # the part that runs on the throw-away desktop
  tour=$2 raw=$3 out=$4
  xsetroot -solid '#5a7080'
  timeout 300 "$tour" "$raw" >/dev/null
  floor=$(xprop -root _NET_WORKAREA | sed -n 's/.*= *//p' | cut -d, -f4 | tr -d ' ')
  for name in title countdown dodge explosion completion; do
    convert "$raw/$name.png" -crop "460x88+150+$((floor - 80))" +repage -strip "$out/$name.png"
    echo "$out/$name.png"
  done
  exit 0
fi

out=${1:?usage: scripts/screenshots.sh OUT_DIR}
cd "$(dirname "$0")/.."
build=${TARO_BUILD_DIR:-build/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARO_TESTS=OFF -DTARO_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target screenshot_tour >/dev/null
raw=$(mktemp -d "${TMPDIR:-/tmp}/screenshots.XXXXXX")
trap 'rm -rf "$raw"' EXIT
bash scripts/with-desktop.sh bash scripts/screenshots.sh --on-desktop "$build/tools/screenshot_tour/screenshot_tour" \
  "$raw" "$out"
