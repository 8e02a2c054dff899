#!/usr/bin/env bash
# One desktop of the matrix: starts it on $DISPLAY (an empty X server) and runs
# tools/desktop_checks on it, which plays the real game and checks from the X server's side
# what a player sees. Run by scripts/desktop-matrix.sh inside a private session bus; one line
# per check, "CHECK PASS|FAIL|SKIP VALUE", goes to OUT/checks.txt, screenshots and logs to OUT.
# With CHECKS, that program runs on the desktop instead (scripts/hostile.sh), with the
# arguments after it.
#
#   session.sh DESKTOP BUILD_DIR OUT [CHECKS ARG...]
set -u
name=$1 build=$2 out=$3
shift 3
probe=$build/tools/window_probe/window_probe
work=$out
rm -f "$out/checks.txt"
# shellcheck source=scripts/matrix/desktop.sh
source "$(dirname "$0")/desktop.sh"
cleanup() {
  [ ${#started[@]} -gt 0 ] || return 0
  kill "${started[@]}" 2>/dev/null
  # fluxbox can hang for good in its own handler of the signal (on a lock it already holds):
  # what has not ended after three seconds is made to.
  for _ in $(seq 60); do
    kill -0 "${started[@]}" 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "${started[@]}" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

read -r screen_w screen_h _ < <("$probe" screen)
t0=$(now_ms)
# The starter's steps go to start.log, to tell which wait of a desktop's start gave up.
exec 9>"$out/start.log"
BASH_XTRACEFD=9
set -x
start_desktop "$name"
up=$?
set +x
if [ "$up" -ne 0 ]; then
  echo "desktop FAIL did not come up (logs in $out)" >>"$out/checks.txt"
  exit 1
fi
# What the desktop itself says the game must show, where its starter measured it.
[ -n "${TARO_EXPECT_PRIMARY:-}" ] &&
  echo "expect INFO primary ${TARO_EXPECT_PRIMARY}, taskbar ${TARO_EXPECT_TASKBAR:-none}" >>"$out/checks.txt"
if [ $# -gt 0 ]; then
  echo "desktop INFO up in $(( $(now_ms) - t0 )) ms" >>"$out/checks.txt"
  "$@"
else
  "$build/tools/desktop_checks/desktop_checks" "$name" "$build" "$out" $(( $(now_ms) - t0 ))
fi
