#!/usr/bin/env bash
# The real game end to end under the Linux desktops people use, each on its own Xvfb and
# buses, a few side by side (TARO_MATRIX_JOBS at a time; unless set one for every three
# cores, two at least and four at most): a bare window manager with a taskbar at the bottom,
# at the top and on the left, the window managers of the big desktops with their panels,
# compositors, two monitors, the full desktops and the tiling window managers.
# For each it checks from the X server's side the floor line on the taskbar's top edge, the
# stacking against docks and an ordinary window, a window raised over the start panel, the
# task list, the focus, shadows, the menu's dialog five times, a game, the window manager
# replaced (--replace) on the title and in play, the exit tile; and
# in the sprites' shapes and in screenshots, nothing over the taskbar or off the primary
# monitor through the rise, the bombs, a burst and the sink (a game won by goal_run). One
# line per desktop and check; exits non-zero if any check
# fails.
#
#   scripts/desktop-matrix.sh BUILD_DIR [DESKTOP...]
#
# BUILD_DIR holds yokeyoke, tools/window_probe, tools/desktop_checks, tools/goal_run and
# tools/outline_catalogue (a Debug build of build/test will do).
# Without DESKTOP it runs them all but those that run by name only (scripts/matrix/desktop.sh
# lists them and says why). Screenshots, stacking dumps and logs go to
# BUILD_DIR/desktop-matrix/DESKTOP.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: desktop-matrix.sh BUILD_DIR [DESKTOP...]}
build=$(cd "$build" && pwd)
shift
source "$here/matrix/desktop.sh"
names=("$@")
[ ${#names[@]} -gt 0 ] || names=("${desktops_all[@]}")
for f in "$build/yokeyoke" "$build/tools/window_probe/window_probe" \
         "$build/tools/desktop_checks/desktop_checks" "$build/tools/goal_run/goal_run" \
         "$build/tools/outline_catalogue/outline_catalogue"; do
  [ -x "$f" ] || { echo "desktop-matrix: $f is not built" >&2; exit 2; }
done
for tool in Xvfb xdotool xprop xwininfo xterm import convert dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "desktop-matrix: $tool is not installed" >&2; exit 2; }
done

results=$build/desktop-matrix
rm -rf "$results"
mkdir -p "$results"
# Desktops run side by side, each on its own X server and buses; a few at a time, one for
# every three cores and four at most, so that the screenshots' timing and the compositors'
# order of events hold (xcompmgr draws shadows on a loaded machine). Two at least where
# there are two cores: on two cores two at a time gave the verdicts of one at a time (but
# gnome-wayland's, which vary from run to run either way) in half the time.
cores=$(nproc 2>/dev/null || echo 1)
auto=$(( cores / 3 < 2 ? (cores < 2 ? 1 : 2) : cores / 3 > 4 ? 4 : cores / 3 ))
jobs=${TARO_MATRIX_JOBS:-$auto}
t_all=$(date +%s)

# run_one NAME: one desktop on a fresh Xvfb; its lines go to $results/NAME/lines.txt.
run_one() {
  local name=$1 out=$results/$1 session status t0 work=$results/$1
  local lines=$out/lines.txt
  session='' started=()
  trap '[ -n "$session" ] && kill -- -"$session" 2>/dev/null; kill "${started[@]}" 2>/dev/null; exit 143' TERM
  mkdir -p "$out/runtime" "$out/config"
  chmod 700 "$out/runtime"
  t0=$(date +%s)
  if ! start_xvfb "$(screen_of "$name")" 96 "$out/xvfb.log"; then
    printf '%-15s %-18s FAIL %s\n' "$name" xvfb "Xvfb did not start" >"$lines"
    kill "${started[@]}" 2>/dev/null; wait 2>/dev/null
    return
  fi
  xsetroot -solid '#5A7080'
  # Its own session (a process group), so that all it started ends with it.
  XDG_RUNTIME_DIR=$out/runtime XDG_CONFIG_HOME=$out/config setsid timeout 240 \
    dbus-run-session -- bash "$here/matrix/session.sh" "$name" "$build" "$out" \
    >"$out/session.log" 2>&1 &
  session=$!
  wait "$session"
  status=$?
  kill -- -"$session" 2>/dev/null
  touch "$out/checks.txt"
  : >"$lines"
  while read -r check verdict value; do
    printf '%-15s %-18s %-4s %s\n' "$name" "$check" "$verdict" "$value" >>"$lines"
  done <"$out/checks.txt"
  if [ "$status" -ne 0 ] && ! grep -q FAIL "$out/checks.txt"; then
    printf '%-15s %-18s FAIL %s\n' "$name" session "ended with status $status (see $out/session.log)" >>"$lines"
  fi
  printf '%-15s %-18s %-4s %s\n' "$name" time INFO "$(( $(date +%s) - t0 )) s" >>"$lines"
  kill "${started[@]}" 2>/dev/null
  wait "${started[@]}" 2>/dev/null
}

for name in "${names[@]}"; do side_by_side "$jobs" run_one "$name"; done
side_by_side_wait

failed=0
for name in "${names[@]}"; do
  if [ -s "$results/$name/lines.txt" ]; then cat "$results/$name/lines.txt"
  else printf '%-15s %-18s FAIL %s\n' "$name" session "no result"; failed=1; fi
  grep -q ' FAIL ' "$results/$name/lines.txt" 2>/dev/null && failed=1
done
echo "desktop matrix: $(( $(date +%s) - t_all )) s for ${#names[@]} desktops, $jobs at a time, $([ $failed = 0 ] && echo 'all checks passed' || echo 'FAILED'); details in $results"
exit $failed
