#!/usr/bin/env bash
# The real game end to end (scripts/e2e/game.sh) on scaled desktops: each line of the table
# below is a throw-away desktop of its DPI and size with the toolkit's scale variables a
# desktop of that kind sets, and the whole scale K the game must take from it. The
# desktops run side by side; each one's lines are printed once it is done.
#
#   scripts/e2e-scaled.sh BUILD_DIR
set -u
cd "$(dirname "$0")/.."
build=${1:?usage: e2e-scaled.sh BUILD_DIR}

# K DPI SIZE VARIABLES ("-" for none). 2048x1536 at 192 dpi puts the work area's edge
# between two logical pixels.
cases=(
  "2 144 1024x768 -"
  "2 192 2048x1536 -"
  "3 288 3072x2304 -"
  "2 96 1024x768 QT_SCALE_FACTOR=2"
  "2 96 1024x768 QT_SCREEN_SCALE_FACTORS=2"
  "2 96 1024x768 GDK_SCALE=2"
  "2 192 2048x1536 QT_SCREEN_SCALE_FACTORS=2"
)
work=$(mktemp -d "${TMPDIR:-/tmp}/e2e-scaled.XXXXXX")
trap 'rm -rf "$work"' EXIT

pids=()
for i in "${!cases[@]}"; do
  read -r k dpi size vars <<<"${cases[$i]}"
  [ "$vars" = - ] && vars=''
  # shellcheck disable=SC2086 # VARIABLES is a list of assignments
  env $vars TARO_DESKTOP_DPI="$dpi" TARO_DESKTOP_SIZE="$size" \
    bash scripts/with-desktop.sh bash scripts/e2e/game.sh "$build" "$k" >"$work/$i.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!cases[@]}"; do
  wait "${pids[$i]}"
  result=$?
  echo "-- scale ${cases[$i]}"
  cat "$work/$i.log"
  [ "$result" -eq 0 ] || status=1
done
exit "$status"
