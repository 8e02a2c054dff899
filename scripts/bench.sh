#!/usr/bin/env bash
# Measures the real game on a throw-away desktop (Xvfb 1024x768 with icewm) and prints a
# table of the figures against their targets; with a file argument the table is also
# written there as Markdown. Builds a release build in build/bench and the Windows build in
# build/bench-win32 first; the Windows build runs under wine on the same kind of desktop
# (scripts/bench-wine.sh), beside the Linux build, for the pace of play.
#
#   scripts/bench.sh [REPORT.md]
#
# The figures are only as good as the machine is idle: the table names the machine, its
# load and the share of time its CPUs were taken by other guests (steal) during the run.
set -euo pipefail
cd "$(dirname "$0")/.."
report=${1:-}
build=build/bench

bash scripts/setup.sh test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTARO_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target yokeyoke loop_probe autopilot map_probe answer_probe core_bench x_requests \
  >/dev/null
win_build=build/bench-win32
toolchain=()  # given at the first configure only; the cache keeps it
[ -f "$win_build/CMakeCache.txt" ] || toolchain=(-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake)
cmake -S . -B "$win_build" "${toolchain[@]}" -DCMAKE_BUILD_TYPE=Release -DTARO_TESTS=OFF >/dev/null
cmake --build "$win_build" -j"$(nproc)" --target yokeyoke >/dev/null

# CPU time stolen by other guests, as a share of all CPU time between two reads.
cpu_line() { awk '/^cpu / { t = 0; for (i = 2; i <= 9; i++) t += $i; print $9, t }' /proc/stat; }
read -r steal0 total0 < <(cpu_line)
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

declare -A m
while IFS='=' read -r key value; do
  [ -n "$key" ] && m[$key]=$value
done < <(
  "$build/bench/core_bench" --benchmark_filter=BM_IdleTitlePass --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 == "\"BM_IdleTitlePass\"" { print "headless_pass_ns=" $4 }'
  bash scripts/with-desktop.sh bash scripts/bench-on-desktop.sh "$build"
  bash scripts/with-desktop.sh bash scripts/bench-wine.sh "$build/yokeyoke" "$win_build/yokeyoke.exe" \
    "${TARO_BENCH_GAMES:-5}"
)
read -r steal1 total1 < <(cpu_line)
steal=$(awk -v s=$((steal1 - steal0)) -v t=$((total1 - total0)) \
  'BEGIN { printf "%.1f", t ? 100 * s / t : 0 }')

for key in headless_pass_ns map_median_ms idle_cpu_pct oneko_cpu_pct idle_runtime_pct \
           oneko_runtime_pct idle_hwm_kib oneko_hwm_kib \
           game_hwm_kib play_cpu_pct play_hwm_kib loop_period_median_ms loop_period_p99_ms \
           loop_period_max_ms loop_cpu_per_pass_us idle_wakes_per_s oneko_wakes_per_s \
           press_median_ms workarea_median_ms workarea_max_ms \
           linux_pass_median_ms wine_pass_median_ms linux_bursts wine_bursts linux_countdown_ms \
           wine_countdown_ms linux_flood_countdown_ms wine_flood_countdown_ms \
           xreq_ratio xreq_requests_per_pass autopilot_walk_passes autopilot_walk_wakes; do
  if [ -z "${m[$key]:-}" ]; then
    echo "bench: no figure for $key" >&2
    exit 1
  fi
done

# Rows: measure | value | target | verdict ("-" where there is no target).
rows=()
missed=()
row() {  # row MEASURE VALUE TARGET OK(1/0/-)
  local verdict=-
  case $4 in
    1) verdict=met ;;
    0) verdict=MISSED; missed+=("$1") ;;
  esac
  rows+=("$1|$2|$3|$verdict")
}
check() { awk "BEGIN { exit !($1) }" && echo 1 || echo 0; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f MiB", k / 1024 }'; }

median=${m[loop_period_median_ms]}
row "Main loop period in play, median (1000 walks)" "$median ms" "40 +/- 0.5 ms" \
  "$(check "$median >= 39.5 && $median <= 40.5")"
row "Main loop period, 99th percentile" "${m[loop_period_p99_ms]} ms" "< 42.5 ms" \
  "$(check "${m[loop_period_p99_ms]} < 42.5")"
row "Main loop period, worst" "${m[loop_period_max_ms]} ms" "" -
row "Wake-ups, idle title (every thread)" "${m[idle_wakes_per_s]} a second" "<= 1 a second" \
  "$(check "${m[idle_wakes_per_s]} <= 1")"
row "Wake-ups, oneko beside it" "${m[oneko_wakes_per_s]} a second" "" -
row "CPU, idle title screen" "${m[idle_cpu_pct]} % (${m[idle_runtime_pct]} %)" "< 0.3 %" \
  "$(check "${m[idle_cpu_pct]} < 0.3")"
row "CPU, oneko beside it" "${m[oneko_cpu_pct]} % (${m[oneko_runtime_pct]} %)" "" -
ratio=$(awk -v g="${m[idle_runtime_pct]}" -v o="${m[oneko_runtime_pct]}" \
  'BEGIN { if (o > 0) printf "%.3f", g / o; else print "inf" }')
ok=0
[ "$ratio" = inf ] || ok=$(check "$ratio <= 0.2")
row "CPU, idle title against oneko (ratio)" "$ratio" "<= 0.2" "$ok"
row "Press on the start panel to the rise, median" "${m[press_median_ms]} ms (worst ${m[press_max_ms]:-?})" \
  "<= 15 ms" "$(check "${m[press_median_ms]} <= 15")"
row "New work area to the panel's move, median" \
  "${m[workarea_median_ms]} ms (worst ${m[workarea_max_ms]})" "<= 100 ms" \
  "$(check "${m[workarea_max_ms]} <= 100")"
row "CPU, play (autopilot)" "${m[play_cpu_pct]} % (${m[play_runtime_pct]:-?} %)" "<= 0.8 %" \
  "$(check "${m[play_cpu_pct]} <= 0.8")"
for phase in walk start crash; do
  case $phase in
    walk) what="walking passes" ;;
    start) what="start sequences" ;;
    crash) what="crashes" ;;
  esac
  row "  of which $what" \
    "${m[autopilot_${phase}_cpu_pct]:-?} % over ${m[autopilot_${phase}_seconds]:-?} s" "" -
done
wakes=$(awk -v w="${m[autopilot_walk_wakes]}" -v p="${m[autopilot_walk_passes]}" \
  'BEGIN { printf "%.2f", (p > 0 ? w / p : 0) }')
loop_wakes=$(awk -v w="${m[autopilot_walk_loop_wakes]:-0}" -v p="${m[autopilot_walk_passes]}" \
  'BEGIN { printf "%.2f", (p > 0 ? w / p : 0) }')
row "Wake-ups a pass in play (every thread)" "$wakes (loop thread $loop_wakes)" "<= 1.2" \
  "$(check "$wakes <= 1.2")"
row "X requests a pass, games with crashes (xtrace)" \
  "${m[xreq_requests_per_pass]} (${m[xreq_needed_per_pass]:-?} needed)" "" -
row "  all / needed by the screen" "${m[xreq_ratio]}" "<= 1.05" "$(check "${m[xreq_ratio]} <= 1.05")"
row "  first game / later games" "${m[xreq_first_game_ratio]:-?} / ${m[xreq_later_games_ratio]:-?}" "" -
row "  start / walk / crash" \
  "${m[xreq_start_ratio]:-?} / ${m[xreq_walk_ratio]:-?} / ${m[xreq_crash_ratio]:-?}" "" -
row "  round trips a game" "${m[xreq_round_trips_per_game]:-?}" "" -
row "Peak memory (VmHWM), idle title" "$(mib "${m[idle_hwm_kib]}")" "< 40 MB" \
  "$(check "${m[idle_hwm_kib]} * 1024 < 40e6")"
row "Peak memory, after one game" "$(mib "${m[game_hwm_kib]}")" "< 40 MB" \
  "$(check "${m[game_hwm_kib]} * 1024 < 40e6")"
row "Peak memory, autopilot in play" "$(mib "${m[play_hwm_kib]}")" "" -
row "Peak memory, oneko" "$(mib "${m[oneko_hwm_kib]}")" "" -
row "Start to start panel mapped, median of 7" "${m[map_median_ms]} ms" "< 300 ms" \
  "$(check "${m[map_median_ms]} < 300")"
row "Idle pass, headless (core_bench)" "${m[headless_pass_ns]} ns" "" -
row "Walking pass, Qt backend (CPU time per pass)" "${m[loop_cpu_per_pass_us]} us" "" -
row "  a bare 40 ms sleep's wake-up alone (floor)" "${m[loop_floor_cpu_per_pass_us]} us" "" -
row "  the game's work, median (wall)" "${m[loop_work_median_us]} us" "" -
row "  pump, median / 99th percentile (wall)" \
  "${m[loop_pump_median_us]} / ${m[loop_pump_p99_us]} us" "" -
row "  sleep overshoot, median / 99th percentile" \
  "${m[loop_oversleep_median_us]} / ${m[loop_oversleep_p99_us]} us" "" -
row "  a bare 40 ms sleep's overshoot (floor)" \
  "${m[loop_floor_oversleep_median_us]:-?} / ${m[loop_floor_oversleep_p99_us]:-?} us" "" -

# The pace of play as the X server sees it, the Linux build and the Windows build under wine.
# A burst's length depends on its random particles, so both builds' bursts, calm and under
# the clicks, are pooled for their median.
pooled() { printf '%s\n' $1 $2 | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
countdown_ok() { check "$1 >= 3800 && $1 <= 4200"; }
row "Explosion particle pass, Linux, median / 90th pct" \
  "${m[linux_pass_median_ms]} / ${m[linux_pass_p90_ms]} ms" "40-45 ms" \
  "$(check "${m[linux_pass_median_ms]} >= 40 && ${m[linux_pass_median_ms]} <= 45")"
row "Explosion particle pass, wine, median / 90th pct" \
  "${m[wine_pass_median_ms]} / ${m[wine_pass_p90_ms]} ms" "40-45 ms" \
  "$(check "${m[wine_pass_median_ms]} >= 40 && ${m[wine_pass_median_ms]} <= 45")"
row "  the same under 100 clicks/s, Linux / wine" \
  "${m[linux_flood_pass_median_ms]} / ${m[wine_flood_pass_median_ms]} ms" "" -
linux_burst=$(pooled "${m[linux_bursts]}" "${m[linux_flood_bursts]:-}")
wine_burst=$(pooled "${m[wine_bursts]}" "${m[wine_flood_bursts]:-}")
row "Burst length, median: Linux / wine" "$linux_burst / $wine_burst ms" "wine within 10 %" \
  "$(check "$wine_burst <= 1.1 * $linux_burst && $wine_burst >= 0.9 * $linux_burst")"
row "Countdown (4.0 s of pauses): Linux / wine" \
  "${m[linux_countdown_ms]} / ${m[wine_countdown_ms]} ms" "4000 +/- 5 %" \
  "$(countdown_ok "${m[wine_countdown_ms]}")"
row "  under 100 clicks/s on the desktop: Linux / wine" \
  "${m[linux_flood_countdown_ms]} / ${m[wine_flood_countdown_ms]} ms" "4000 +/- 5 %" \
  "$(check "${m[linux_flood_countdown_ms]} >= 3800 && ${m[linux_flood_countdown_ms]} <= 4200 && ${m[wine_flood_countdown_ms]} >= 3800 && ${m[wine_flood_countdown_ms]} <= 4200")"

notes="CPU is per cent of one core over ${m[idle_seconds]:-?} s of idle title and"
notes+=" ${TARO_BENCH_SECONDS:-20} s of play from /proc/PID/stat (10 ms ticks), in brackets"
notes+=" from /proc/PID/task/*/schedstat (ns); wake-ups from voluntary_ctxt_switches over the"
notes+=" same idle window, and in play a pass's (getrusage, every thread) over the autopilot's"
notes+=" walking passes, ended where the game sleeps; X requests needed by the screen are"
notes+=" those that map, unmap, create, destroy, move, restack, shape, draw or colour a"
notes+=" window, and the properties and messages a window manager reads (tools/x_requests)"
notes+="; a press is 20 fresh starts, a new work area 10 changes of 20 pixels"
notes+=" written to the root as a window manager publishes them, both timed on the X server"
if [ -n "${TARO_BENCH_AGAINST:-}" ]; then
  notes+="; the game, autopilot and loop probe of ${TARO_BENCH_AGAINST}"
fi
notes+="; the pace rows are read from the X server's reports (window_probe log) over"
notes+=" ${TARO_BENCH_GAMES:-5} games of each build calm and ${TARO_BENCH_GAMES:-5} under"
notes+=" xdotool clicking on the bare desktop, nobody dodging; wine with WINEDEBUG=-all"
machine="$(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: *//')"
conditions="load average before ${load_before}, after $(cut -d' ' -f1-3 /proc/loadavg)"
conditions+="; CPU steal during the run ${steal} %"
play="autopilot: ${m[autopilot_games]:-?} games, ${m[autopilot_presses]:-?} presses"
play+=", ${m[autopilot_goals]:-?} goals, ${m[autopilot_walk_passes]} walking passes"
play+="; xtrace: ${m[xreq_games]:-?} games that end in crashes, ${m[xreq_passes]:-?} passes"
play+="; a game's round trips by name: ${m[xreq_round_trips_by_name]:-?}"
play+="; a game's requests the screen does not need, by name: ${m[xreq_overhead_by_name]:-?}"
runs="starts: ${m[map_runs]:-?} ms; presses: ${m[press_samples_ms]:-?} ms"
runs+="; bursts (calm | clicks), Linux: ${m[linux_bursts]} | ${m[linux_flood_bursts]:-?} ms"
runs+=", wine: ${m[wine_bursts]} | ${m[wine_flood_bursts]:-?} ms"
runs+="; countdowns, wine: ${m[wine_countdowns]:-?} | ${m[wine_flood_countdowns]:-?} ms"

{
  printf '%-52s %-22s %-20s %s\n' "Measure" "Value" "Target" "Verdict"
  for r in "${rows[@]}"; do
    IFS='|' read -r a b c d <<<"$r"
    printf '%-52s %-22s %-20s %s\n' "$a" "$b" "$c" "$d"
  done
  echo
  echo "Machine: $machine"
  echo "Conditions: $conditions"
  echo "Runs: $runs; $play"
  echo "Notes: $notes"
}

if [ -n "$report" ]; then
  {
    echo "# Benchmark of the real game"
    echo
    echo "| Measure | Value | Target | Verdict |"
    echo "|---|---|---|---|"
    for r in "${rows[@]}"; do echo "| ${r//|/ | } |"; done
    echo
    echo "- Machine: $machine"
    echo "- Conditions: $conditions"
    echo "- Runs: $runs; $play"
    echo "- Notes: $notes"
  } >"$report"
  echo "Markdown written to $report"
fi

if [ ${#missed[@]} -gt 0 ]; then
  printf 'Targets missed: %s\n' "$(IFS=';'; echo "${missed[*]}" | sed 's/;/; /g')"
fi
