#!/usr/bin/env bash
# Takes the README's screenshots: builds the screenshot tour, plays it on a throw-away
# desktop with a grey root (the figure is black) and writes title.png, countdown.png,
# dodge.png, explosion.png and completion.png to OUT_DIR, each cropped to the strip above
# the taskbar where the game is played, with the taskbar's top rows as its floor. With
# TARO_SHOT_DPI=192 it plays on a desktop at 192 dpi, twice the size so the game has the
# same room, and writes title-192dpi.png and so on, each of twice the size.
#
#   scripts/screenshots.sh OUT_DIR        (build folder: $TARO_BUILD_DIR or build/screenshots)
set -euo pipefail

if [ "${1:-}" = --on-desktop ]; then  # the part that runs on the throw-away desktop
  tour=$2 raw=$3 out=$4 k=$5 suffix=$6
  xsetroot -solid '#5a7080'
  timeout 300 "$tour" "$raw" >/dev/null
  floor=$(xprop -root _NET_WORKAREA | sed -n 's/.*= *//p' | cut -d, -f4 | tr -d ' ')
  for name in title countdown dodge explosion completion; do
    convert "$raw/$name.png" -crop "$((460 * k))x$((88 * k))+$((150 * k))+$((floor - 80 * k))" \
      +repage -strip "$out/$name$suffix.png"
    echo "$out/$name$suffix.png"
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
dpi=${TARO_SHOT_DPI:-96}
k=$(( (dpi + 48) / 96 )) suffix=''
[ "$dpi" = 96 ] || suffix="-${dpi}dpi"
TARO_DESKTOP_DPI=$dpi TARO_DESKTOP_SIZE=$((1024 * k))x$((768 * k)) \
  bash scripts/with-desktop.sh bash scripts/screenshots.sh --on-desktop "$build/tools/screenshot_tour/screenshot_tour" \
  "$raw" "$out" "$k" "$suffix"
