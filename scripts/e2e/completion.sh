#!/usr/bin/env bash
# A game won on a real X desktop, seen from the X server's side: the "Congratulations!"
# balloon above the figure at the goal, the sink of the figure and the button below the
# floor line one pixel a step (65 steps of the figure), and the start panel back.
#
#   scripts/with-desktop.sh bash scripts/e2e/completion.sh BUILD_DIR
#
# The game is the real one on Qt, played by tools/goal_run, which steers the bombs out of
# the way through the game's hooks (no press can win a game with bombs the player cannot
# see coming) and, to keep the test command short, puts the figure 20 pixels short of the
# goal when the walk begins: about 12 s of walking. TARO_FULL_GAME=1 walks the whole way
# from the rise instead (about two and a quarter minutes more); the test command does not
# run that. goal_run also stretches the pauses between the sink's steps to 40 ms so that
# every step can be seen from here; where the steps go is the game's own. The checks are
# scripts/lib/completion_checks.sh, shared with the Windows build's test under wine.
#
# One line per check. On the first failure it says what went wrong, keeps a screenshot in
# a temporary folder named in the message, and exits non-zero.
set -u

build=${1:?usage: completion.sh BUILD_DIR}
game=$build/tools/goal_run/goal_run
probe=$build/tools/window_probe/window_probe
for f in "$game" "$probe"; do
  [ -x "$f" ] || { echo "completion.sh: $f is not built" >&2; exit 2; }
done
near=20 walk_s=60
if [ "${TARO_FULL_GAME:-0}" = 1 ]; then near=-1 walk_s=300; fi

source "$(dirname "$0")/../lib/completion_checks.sh"
keep=$(mktemp -d "${TMPDIR:-/tmp}/yokeyoke-completion.XXXXXX")
trap completion_cleanup EXIT
trap 'exit 130' INT TERM

completion_desktop
"$game" "$near" 40 >"$keep/game.log" 2>&1 &
pid=$!
completion_checks
rm -rf "$keep"
