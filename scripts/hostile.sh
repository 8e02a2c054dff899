#!/usr/bin/env bash
# Hostile input on the matrix's desktops: each started by the matrix's own starter on its
# own Xvfb and buses, a few side by side (TARO_MATRIX_JOBS, two unless set), and given N
# minutes (10 unless --minutes) of tools/hostile_input: every button on every window of
# the real game and on the desktop, chords, drags, fast repeats, close requests, the game
# started again at each end. The checks are the program's; one line per desktop and
# verdict. TARO_HOSTILE_SEED pins the generator (each run prints the seed it drew).
#
#   scripts/hostile.sh BUILD_DIR [--minutes N] [DESKTOP...]
#
# Without DESKTOP: one desktop for each window manager of the matrix, of both kinds (the
# sprites managed, and past the window manager). Results in BUILD_DIR/hostile/DESKTOP.N.
# BUILD_DIR holds yokeyoke, tools/hostile_input and tools/window_probe (which the starter asks
# the screen of).
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: hostile.sh BUILD_DIR [--minutes N] [DESKTOP...]}
build=$(cd "$build" && pwd)
shift
minutes=10
if [ "${1:-}" = --minutes ]; then minutes=${2:?--minutes N}; shift 2; fi
source "$here/matrix/desktop.sh"
names=("$@")
# Sprites managed: metacity, mutter, kwin. Past the window manager: the rest, one desktop
# for each window manager (gnome-shell's mutter, mate's marco, budgie-wm, xfwm4, openbox,
# icewm, fluxbox, i3, awesome; kwin without compositing).
[ ${#names[@]} -gt 0 ] || names=(metacity mutter kwin icewm openbox-bottom xfwm4 gnome-shell
                                 kwin-nocomp mate budgie fluxbox i3 awesome)
for f in "$build/yokeyoke" "$build/tools/hostile_input/hostile_input" "$build/tools/window_probe/window_probe"; do
  [ -x "$f" ] || { echo "hostile: $f is not built" >&2; exit 2; }
done
jobs=${TARO_MATRIX_JOBS:-2}
results=$build/hostile
mkdir -p "$results"

# run_one NAME N: one desktop on a fresh Xvfb, its N-th run; its verdict line goes to
# $results/NAME.N/line.txt.
run_one() {
  local name=$1 out=$results/$1.$2 work=$results/$1.$2 session status verdict skipped
  session='' started=()
  trap '[ -n "$session" ] && kill -- -"$session" 2>/dev/null; kill "${started[@]}" 2>/dev/null; exit 143' TERM
  rm -rf "$out"
  mkdir -p "$out/runtime" "$out/config"
  chmod 700 "$out/runtime"
  if ! start_xvfb "$(screen_of "$name")" 96 "$out/xvfb.log"; then
    printf '%-15s FAIL Xvfb did not start\n' "$name" >"$out/line.txt"
    kill "${started[@]}" 2>/dev/null; wait 2>/dev/null
    return
  fi
  xsetroot -solid '#5A7080'
  XDG_RUNTIME_DIR=$out/runtime XDG_CONFIG_HOME=$out/config setsid \
    timeout $(( minutes * 60 + 240 )) dbus-run-session -- bash "$here/matrix/session.sh" \
    "$name" "$build" "$out" "$build/tools/hostile_input/hostile_input" "$build" "$out" \
    $(( minutes * 60 )) ${TARO_HOSTILE_SEED:-} >"$out/session.log" 2>&1 &
  session=$!
  wait "$session"
  status=$?
  kill -- -"$session" 2>/dev/null
  touch "$out/checks.txt"
  verdict=$(grep ' FAIL ' "$out/checks.txt" | cut -d' ' -f1 | paste -sd, -)
  [ "$status" -ne 0 ] && [ -z "$verdict" ] && verdict="session (status $status)"
  skipped=$(grep ' SKIP ' "$out/checks.txt" | cut -d' ' -f1 | paste -sd, -)
  printf '%-15s %s seed %s, %s%s%s\n' "$name" "$([ -z "$verdict" ] && echo PASS || echo FAIL)" \
    "$(sed -n 's/^seed INFO //p' "$out/checks.txt")" \
    "$(sed -n 's/^lives INFO //p' "$out/checks.txt" | cut -d';' -f1)" \
    "$([ -n "$verdict" ] && echo "; failed: $verdict")" \
    "$([ -n "$skipped" ] && echo "; skipped: $skipped")" >"$out/line.txt"
  kill "${started[@]}" 2>/dev/null
  wait "${started[@]}" 2>/dev/null
}

# A desktop named twice runs twice (mutter's frozen pointer is a fault of some runs).
declare -A runs=()
keys=()
for name in "${names[@]}"; do
  runs[$name]=$(( ${runs[$name]:-0} + 1 ))
  keys+=("$name.${runs[$name]}")
  side_by_side "$jobs" run_one "$name" "${runs[$name]}"
done
side_by_side_wait

failed=0
for key in "${keys[@]}"; do
  if [ -s "$results/$key/line.txt" ]; then cat "$results/$key/line.txt"
  else printf '%-15s FAIL no result\n' "$key"; failed=1; fi
  grep -q ' FAIL ' "$results/$key/line.txt" 2>/dev/null && failed=1
done
echo "hostile: ${#keys[@]} runs of $minutes min, $jobs at a time, $([ $failed = 0 ] && echo 'all passed' || echo FAILED); details in $results"
exit $failed
