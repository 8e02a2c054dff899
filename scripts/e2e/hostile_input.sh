#!/usr/bin/env bash
# Hostile input, short: 25 s of tools/hostile_input on the desktop it is given (icewm's
# throw-away desktop in the test command) with a pinned seed (TARO_HOSTILE_SEED changes
# it): the pointer free after every move, one game, every end status 0, nothing left
# behind, the window manager still up, the exit tile quitting at the end. The ten-minute
# runs on every window manager are scripts/hostile.sh.
#
#   scripts/e2e/hostile_input.sh BUILD_DIR
set -uo pipefail
build=$(cd "${1:?usage: hostile_input.sh BUILD_DIR}" && pwd)
tool=$build/tools/hostile_input/hostile_input
for f in "$build/yokeyoke" "$tool"; do
  [ -x "$f" ] || { echo "hostile_input: $f is not built" >&2; exit 1; }
done
out=$(mktemp -d "${TMPDIR:-/tmp}/hostile_input.XXXXXX")
trap 'rm -rf "$out"' EXIT
"$tool" "$build" "$out" 25 "${TARO_HOSTILE_SEED:-20270103}"
status=$?
sed 's/^/hostile_input: /' "$out/checks.txt"
if [ "$status" -ne 0 ]; then
  echo "hostile_input: FAILED; the moves, with their times in ms:"
  tail -20 "$out/moves.log"
  exit 1
fi
