#!/usr/bin/env bash
# A game won by the Windows build under wine, seen from the X server's side (wine's windows
# are X windows on the desktop): the same checks as the Linux build's
# scripts/e2e/completion.sh, from scripts/lib/completion_checks.sh. tools/goal_run's
# Windows build plays the game, the bombs steered out of the way and the walk begun 20
# pixels short of the goal (TARO_FULL_GAME=1: the whole walk); run by scripts/test-wine.sh
# inside scripts/with-desktop.sh.
#
#   scripts/test-wine-completion.sh BUILD-DIR WINE WINESERVER    (DISPLAY and WINEPREFIX set)
set -u
cd "$(dirname "$0")/.."
build=${1:?usage: test-wine-completion.sh BUILD-DIR WINE WINESERVER} wine=${2:?} wineserver=${3:?}
exe=$build/tools/goal_run/goal_run.exe
[ -f "$exe" ] || { echo "test-wine-completion: $exe was not built" >&2; exit 2; }
near=20 walk_s=60
if [ "${TARO_FULL_GAME:-0}" = 1 ]; then near=-1 walk_s=300; fi

source scripts/lib/completion_checks.sh
keep=$(mktemp -d "${TMPDIR:-/tmp}/wine-completion.XXXXXX")
finish() {
  # The prefix is the caller's own for its tests: a goal_run left running ends with its
  # wine server.
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && "$wineserver" -k 2>/dev/null
  completion_cleanup
}
trap finish EXIT
trap 'exit 130' INT TERM

# The probe is a Linux program; the build beside the .exe is the cross build.
command -v c++ >/dev/null || { echo "test-wine-completion: c++ is not installed" >&2; exit 2; }
probe=$keep/window_probe
c++ -std=c++20 -O1 -o "$probe" -I. tools/window_probe/*.cpp tools/common/xcb/*.cpp -lxcb -lxcb-shape ||
  { echo "test-wine-completion: cannot build the window probe (needs libxcb-shape0-dev)" >&2; exit 2; }

echo "-- goal_run.exe: a game won under wine"
completion_desktop
# wine unmaps a window once no pixel of it is on the screen: from the X server's side the
# sink is seen down to the screen's last row, short of its end where the taskbar is lower
# than 32 pixels.
sink_seen_to=$((screen_h - 1))
# wine runs the .exe in its own process: the id its X windows carry as _NET_WM_PID.
"$wine" "$exe" "$near" 40 >"$keep/game.log" 2>&1 &
pid=$!
completion_checks
rm -rf "$keep"
