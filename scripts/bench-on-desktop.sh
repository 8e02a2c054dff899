#!/usr/bin/env bash
# The desktop half of scripts/bench.sh: run inside scripts/with-desktop.sh, it measures the
# real game and oneko on the current X display and prints key=value lines.
#
#   scripts/bench-on-desktop.sh BUILD_DIR
#
# TARO_BENCH_SECONDS (default 20) sets the length of the CPU window in play,
# TARO_BENCH_IDLE_SECONDS (default 60) that of the idle title's. TARO_BENCH_AGAINST=DIR
# measures another build's yokeyoke, autopilot and loop_probe (all three in DIR) with this
# build's probes, for a table before and after a change.
set -euo pipefail
build=$1
seconds=${TARO_BENCH_SECONDS:-20}
idle_seconds=${TARO_BENCH_IDLE_SECONDS:-60}
tools=$build/tools
game=$build/yokeyoke
autopilot=$tools/autopilot/autopilot
loop_probe=$tools/loop_probe/loop_probe
if [ -n "${TARO_BENCH_AGAINST:-}" ]; then
  game=$TARO_BENCH_AGAINST/yokeyoke
  autopilot=$TARO_BENCH_AGAINST/autopilot
  loop_probe=$TARO_BENCH_AGAINST/loop_probe
fi
oneko=$(command -v oneko || echo /usr/games/oneko)
tck=$(getconf CLK_TCK)
started=()  # the programs this script started and has not stopped yet

stop() {  # stop PID: ends one program started here
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
  local left=() p
  for p in "${started[@]}"; do [ "$p" = "$1" ] || left+=("$p"); done
  started=("${left[@]}")
}
cleanup() {
  local p
  for p in "${started[@]}"; do stop "$p"; done
}
trap cleanup EXIT

# CPU time (user + system, every thread) in clock ticks; the fields after the name.
ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
# The same to the nanosecond: time on a CPU, summed over the threads.
runtime() { cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { printf "%.0f", s }'; }
# Times the process has gone to sleep and been woken, every thread.
wakes() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s }'; }
# Peak resident memory in KiB.
hwm() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
share() {  # share TICKS SECONDS: per cent of one core
  awk -v t="$1" -v s="$2" -v hz="$tck" 'BEGIN { printf "%.3f", 100 * t / hz / s }'
}
share_ns() {  # share_ns NANOSECONDS SECONDS
  awk -v t="$1" -v s="$2" 'BEGIN { printf "%.3f", 100 * t / 1e9 / s }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The floor line: the work area's height, from the top of the screen.
floor=$(xprop -root _NET_WORKAREA | sed -n 's/.*= *//p' | cut -d, -f4 | tr -d ' ')
width=$(xwininfo -root | awk '/Width:/ { print $2 }')

# Start to the start panel's 80 x 39 window being mapped, several starts.
runs=()
for _ in 1 2 3 4 5 6 7; do runs+=("$("$tools/map_probe/map_probe" 80 39 "$game")"); done
echo "map_runs=${runs[*]}"
echo "map_median_ms=$(printf '%s\n' "${runs[@]}" | median)"

# The idle title screen, the game and oneko side by side; the pointer rests away from both.
xdotool mousemove 100 100
"$game" & game_pid=$!; started+=("$game_pid")
"$oneko" >/dev/null 2>&1 & oneko_pid=$!; started+=("$oneko_pid")
sleep 3  # the title is up and the cat has reached the pointer and sleeps
g0=$(ticks "$game_pid"); o0=$(ticks "$oneko_pid")
G0=$(runtime "$game_pid"); O0=$(runtime "$oneko_pid")
W0=$(wakes "$game_pid"); K0=$(wakes "$oneko_pid")
sleep "$idle_seconds"
g1=$(ticks "$game_pid"); o1=$(ticks "$oneko_pid")
G1=$(runtime "$game_pid"); O1=$(runtime "$oneko_pid")
W1=$(wakes "$game_pid"); K1=$(wakes "$oneko_pid")
echo "idle_seconds=$idle_seconds"
echo "idle_cpu_pct=$(share $((g1 - g0)) "$idle_seconds")"
echo "oneko_cpu_pct=$(share $((o1 - o0)) "$idle_seconds")"
echo "idle_runtime_pct=$(share_ns $((G1 - G0)) "$idle_seconds")"
echo "oneko_runtime_pct=$(share_ns $((O1 - O0)) "$idle_seconds")"
echo "idle_wakes_per_s=$(awk -v w=$((W1 - W0)) -v s="$idle_seconds" 'BEGIN { printf "%.2f", w / s }')"
echo "oneko_wakes_per_s=$(awk -v w=$((K1 - K0)) -v s="$idle_seconds" 'BEGIN { printf "%.2f", w / s }')"
echo "idle_hwm_kib=$(hwm "$game_pid")"
echo "oneko_hwm_kib=$(hwm "$oneko_pid")"
stop "$oneko_pid"

# One game of the real program: a press on the panel's start zone, then the start
# sequence and play until a bomb ends it (nobody dodges).
panel=$(xwininfo -root -tree | awk '/ 80x39\+/ { print $1; exit }')
xdotool mousemove $(( (width - 80) / 2 + 15 )) $(( floor - 20 )) click 1 mousemove 100 100
sleep 1
if ! xwininfo -id "$panel" | grep -q IsUnMapped; then
  echo "bench: the press on the start panel did not start a game" >&2
  exit 1
fi
sleep 14
echo "game_hwm_kib=$(hwm "$game_pid")"
stop "$game_pid"

# Play, by the autopilot: the title, a start, dodges, crashes and new games.
"$autopilot" $((seconds + 6)) >"$build/autopilot.out" & pilot_pid=$!
started+=("$pilot_pid")
sleep 3  # past the first title, into the first start sequence
p0=$(ticks "$pilot_pid"); P0=$(runtime "$pilot_pid")
sleep "$seconds"
p1=$(ticks "$pilot_pid"); P1=$(runtime "$pilot_pid")
echo "play_cpu_pct=$(share $((p1 - p0)) "$seconds")"
echo "play_runtime_pct=$(share_ns $((P1 - P0)) "$seconds")"
echo "play_hwm_kib=$(hwm "$pilot_pid")"
wait "$pilot_pid"
started=()  # the autopilot has ended by itself
sed 's/^/autopilot_/' "$build/autopilot.out"

# The game's X requests over whole games that end in crashes, as the X server sees them.
bash "$(dirname "$0")/bench-requests.sh" "$build" | sed 's/^/xreq_/'

# How fast the idle title answers: a press on the start panel to the rise's first move,
# each on a fresh start; a new work area to the panel's move, on one start.
"$tools/answer_probe/answer_probe" press 20 "$game" | sed 's/^/press_/'
"$tools/answer_probe/answer_probe" workarea 10 "$game" | sed 's/^/workarea_/'

# The loop's period in play, and the Qt backend's CPU per walking pass.
"$loop_probe" 1000 | sed 's/^/loop_/'
