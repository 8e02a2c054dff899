#!/usr/bin/env bash
# The game's pace as the X server sees it, for scripts/bench.sh: plays GAMES games of a
# running build (nobody dodges, so each ends in an explosion) and reads from the X
# server's reports (tools/window_probe log) how often each explosion particle moved, how
# long each burst lasted and how long the countdown balloon stood. Then the same again
# while xdotool clicks 100 times a second on the bare desktop. Prints key=value lines,
# each key starting with NAME_. Run inside scripts/with-desktop.sh (scripts/bench-wine.sh
# runs it for both builds).
#
#   scripts/bench-pace.sh NAME GAMES WINDOW_PROBE CMD [ARG...]
#
# NAME_pass_median_ms, NAME_pass_p90_ms: the time between two moves of one particle,
#   over every particle of every burst;
# NAME_burst_ms: from the first particle shown to the last one gone, median of the games;
# NAME_countdown_ms: from the balloon shown to its windows gone, median of the games;
# the same with NAME_flood_ under the clicks. TARO_PACE_LOGS=DIR keeps the reports.
set -uo pipefail
name=$1 games=$2 probe=$3
shift 3
work=$(mktemp -d "${TMPDIR:-/tmp}/bench-pace.XXXXXX")
game='' logger='' clicker=''
finish() {
  local p
  for p in "$clicker" "$logger" "$game"; do
    [ -n "$p" ] && kill "$p" 2>/dev/null && wait "$p" 2>/dev/null
  done
  rm -rf "$work"
}
trap finish EXIT

fail() { echo "bench-pace ($name): $*" >&2; exit 1; }

# The start panel's line from the probe: "0xID viewable X Y 80 39 ...", or nothing.
panel() { "$probe" list "$game" 2>/dev/null | awk '$2 == "viewable" && $5 == 80 && $6 == 39 { print; exit }'; }

# run FLOOD LOG: GAMES games, the X server's reports of them in LOG.
run() {
  local flood=$1 log=$2 line px py i
  "${cmd[@]}" >"$work/game.out" 2>&1 &
  game=$!
  for _ in $(seq 600); do
    line=$(panel)
    [ -n "$line" ] && break
    kill -0 "$game" 2>/dev/null || fail "the game ended before its start panel showed"
    sleep 0.1
  done
  [ -n "$line" ] || fail "no start panel"
  "$probe" log "$game" $((games * 90 * 1000)) >"$log" 2>/dev/null &
  logger=$!
  sleep 1
  if [ "$flood" = 1 ]; then
    # On the bare desktop, away from every window of the game.
    xdotool mousemove 100 100
    xdotool click --repeat $((games * 90 * 100)) --delay 10 1 &
    clicker=$!
  fi
  for i in $(seq "$games"); do
    read -r _ _ px py _ <<<"$line"
    xdotool mousemove $((px + 10)) $((py + 25)) click 1 mousemove 100 100
    # The panel goes for the game and is back once the game is over.
    for _ in $(seq 100); do [ -z "$(panel)" ] && break; sleep 0.1; done
    [ -z "$(panel)" ] || fail "game $i: the press on the start panel did not start a game"
    line=''
    for _ in $(seq 900); do
      line=$(panel)
      [ -n "$line" ] && break
      sleep 0.1
    done
    [ -n "$line" ] || fail "game $i: the start panel did not come back"
    sleep 0.5
  done
  if [ -n "$clicker" ]; then kill "$clicker" 2>/dev/null; wait "$clicker" 2>/dev/null; clicker=''; fi
  kill "$logger" 2>/dev/null; wait "$logger" 2>/dev/null; logger=''
  kill "$game" 2>/dev/null; wait "$game" 2>/dev/null; game=''
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }

# figures LOG PREFIX: the key=value lines of one log.
figures() {
  local log=$1 key=$2
  # A particle is a 3 x 3 window: each move while it is shown is one step of its flight.
  # A burst runs from the first particle shown to the last one hidden. The balloon's
  # windows are the only ones a game destroys; those shown within 100 ms of each other are
  # one balloon, from its first map to its last unmap.
  awk '
    $2 == "map" { mapped[$3] = $1
                  if ($6 == 3 && $7 == 3) { up[$3] = 1; last[$3] = ""; if (!live) b0 = $1; live++ } }
    $2 == "move" && $6 == 3 && $7 == 3 && up[$3] {
      if (last[$3] != "") print "step", $1 - last[$3]
      last[$3] = $1 }
    $2 == "unmap" { unmapped[$3] = $1
                    if (up[$3]) { up[$3] = 0; live--; if (!live) print "burst", $1 - b0 } }
    $2 == "destroy" && ($3 in mapped) { print "gone", mapped[$3], unmapped[$3] }
  ' "$log" >"$work/facts"
  local steps
  steps=$(awk '$1 == "step" { print $2 }' "$work/facts" | sort -n)
  [ -n "$steps" ] || fail "no particle moved in $log"
  echo "${key}_pass_median_ms=$(awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] }' <<<"$steps")"
  echo "${key}_pass_p90_ms=$(awk '{ v[NR] = $1 } END { printf "%.1f", v[int(NR * 0.9 + 0.5)] }' <<<"$steps")"
  echo "${key}_burst_ms=$(awk '$1 == "burst" { printf "%.0f\n", $2 }' "$work/facts" | median)"
  echo "${key}_bursts=$(awk '$1 == "burst" { printf "%s%.0f", n++ ? " " : "", $2 }' "$work/facts")"
  awk '$1 == "gone"' "$work/facts" | sort -n -k2 | awk '
    { if (g == "" || $2 - g > 100) { if (g != "") printf "%.0f\n", e - g; g = $2; e = $3 }
      else if ($3 > e) e = $3 }
    END { if (g != "") printf "%.0f\n", e - g }' >"$work/countdowns"
  [ -s "$work/countdowns" ] || fail "no countdown balloon in $log"
  echo "${key}_countdown_ms=$(median <"$work/countdowns")"
  echo "${key}_countdowns=$(paste -sd' ' "$work/countdowns")"
}

cmd=("$@")
run 0 "$work/calm.log"
figures "$work/calm.log" "$name"
run 1 "$work/flood.log"
figures "$work/flood.log" "${name}_flood"
# TARO_PACE_LOGS=DIR keeps the X server's reports there, for a closer look.
if [ -n "${TARO_PACE_LOGS:-}" ]; then
  mkdir -p "$TARO_PACE_LOGS"
  cp "$work/calm.log" "$TARO_PACE_LOGS/$name-calm.log"
  cp "$work/flood.log" "$TARO_PACE_LOGS/$name-flood.log"
fi
