#!/usr/bin/env bash
# The pace half of scripts/bench.sh, run inside scripts/with-desktop.sh: the Linux build and
# the Windows build under wine, one after the other on the same desktop, measured alike by
# scripts/bench-pace.sh. Prints key=value lines (linux_..., wine_...).
#
#   scripts/bench-wine.sh LINUX_GAME WINDOWS_EXE [GAMES]
#
# GAMES (default 3) games of each build, calm and then under a flood of clicks. The wine
# prefix is a fresh one of this run, with wine's debug output off.
set -uo pipefail
cd "$(dirname "$0")/.."
linux_game=$1 exe=$2 games=${3:-3}
source scripts/lib/wine.sh
find_wine || { echo "bench-wine: wine is not installed (Debian: wine64)" >&2; exit 1; }
[ -f "$exe" ] || { echo "bench-wine: no $exe" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/bench-wine.XXXXXX")
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
finish() {
  "$wineserver" -k 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

probe=$work/window_probe
c++ -std=c++20 -O2 -o "$probe" -I. tools/window_probe/*.cpp tools/common/xcb/*.cpp -lxcb -lxcb-shape ||
  { echo "bench-wine: cannot build the window probe (needs libxcb-shape0-dev)" >&2; exit 1; }
"$wine" wineboot -i >"$work/boot.log" 2>&1 || { cat "$work/boot.log" >&2; exit 1; }
"$wineserver" -w

bash scripts/bench-pace.sh linux "$games" "$probe" "$linux_game" || exit 1
bash scripts/bench-pace.sh wine "$games" "$probe" "$wine" "$exe" || exit 1
