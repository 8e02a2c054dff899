#!/usr/bin/env bash
# The game loses its display: on an X server of its own (not the shared desktop) the
# server is killed while the idle title waits for an event; in other runs the start panel
# is pressed and the server is killed once the figure walks, or during the countdown's
# first pause, which pumps no events for 1.9 s. Each time the game must end within a
# second, with one line on stderr and a non-zero status of its own: no hang, no signal,
# no core dump.
#
#   scripts/e2e/display_loss.sh BUILD_DIR
set -uo pipefail
build=$(cd "${1:?usage: display_loss.sh BUILD_DIR}" && pwd)
game=$build/yokeyoke
for tool in Xvfb xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "display_loss: $tool is not installed" >&2; exit 1; }
done
[ -x "$game" ] || { echo "display_loss: $game is not built" >&2; exit 1; }

top=$(mktemp -d "${TMPDIR:-/tmp}/display_loss.XXXXXX")
work='' moment='' xvfb_pid='' game_pid=''
stop() {  # ends what the current run started
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill -KILL "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  xvfb_pid='' game_pid=''
}
trap 'stop; rm -rf "$top"' EXIT
fail() {
  echo "display_loss: FAILED ($moment): $*"
  [ -s "$work/stderr" ] && { echo "its stderr:"; cat "$work/stderr"; }
  exit 1
}

# A desktop session has a private runtime folder; without one the toolkit warns on stderr.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  mkdir -m 700 "$top/runtime"
  export XDG_RUNTIME_DIR="$top/runtime"
fi

# until_true SECONDS CMD...: polls CMD every 20 ms; false if it never held.
until_true() {
  local end=$((SECONDS + $1)); shift
  until "$@"; do
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.02
  done
}
tree() { xwininfo -root -tree 2>/dev/null; }
# The whole tree is read before a match is judged: a reader that stops at its match
# leaves xwininfo writing into a closed pipe, and under pipefail a found line reads as none.
panel_line() { tree | awk '/ 80x39\+/ && !n++ { print } END { exit !n }'; }
has_caps() { tree | grep -E ' [78]x18\+' >/dev/null; }  # the balloon's ends, there while it talks
no_caps() { ! has_caps; }
unmapped() { xwininfo -id "$1" 2>/dev/null | grep -q IsUnMapped; }
gone() {  # gone, or a zombie waiting to be reaped
  local state
  state=$(sed 's/.*) //' "/proc/$game_pid/stat" 2>/dev/null | cut -d' ' -f1)
  [ -z "$state" ] || [ "$state" = Z ]
}

run() {  # run MOMENT: "title", "play" or "countdown"
  moment=$1
  work=$top/$moment
  mkdir "$work"
  mkfifo "$work/displayfd"
  Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$work/displayfd" \
    >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local num
  read -r -t 10 num <"$work/displayfd" || fail "Xvfb did not start"
  export DISPLAY=":$num"

  # In a folder of its own, where a core file would land.
  (cd "$work" && exec "$game") 2>"$work/stderr" &
  game_pid=$!

  until_true 10 panel_line >/dev/null || fail "the start panel never came up"
  local line panel px py
  line=$(panel_line)
  panel=$(awk '{ print $1 }' <<<"$line")
  read -r px py < <(awk '{ split($NF, a, "+"); print a[2], a[3] }' <<<"$line")
  if [ "$moment" = title ]; then
    sleep 1  # nothing happens: the title waits
  else
    xdotool mousemove $((px + 15)) $((py + 20)) click 1
    until_true 5 unmapped "$panel" || fail "the press on the start zone did not start a game"
    until_true 10 has_caps || fail "the countdown balloon never showed"
  fi
  if [ "$moment" = title ]; then
    :
  elif [ "$moment" = play ]; then
    until_true 15 no_caps || fail "the countdown never ended"
    sleep 0.5  # the figure walks, the bombs fly
  else
    sleep 0.3  # inside the 1.9 s pause after the first message
  fi

  local start ms status lines
  start=$(date +%s%N)
  kill -KILL "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=''
  while ! gone && [ $(($(date +%s%N) - start)) -lt 1000000000 ]; do sleep 0.01; done
  ms=$((($(date +%s%N) - start) / 1000000))
  gone && [ "$ms" -le 1000 ] || fail "still running ${ms} ms after its X server died"
  wait "$game_pid"
  status=$?
  game_pid=''

  lines=$(grep -c '' "$work/stderr")
  [ "$status" -ne 0 ] || fail "status 0"
  [ "$status" -lt 128 ] || fail "ended by signal $((status - 128))"
  [ "$lines" -eq 1 ] || fail "$lines lines on stderr, not one"
  grep -q '^yokeyoke: ' "$work/stderr" || fail "the line does not name the program"
  ! ls "$work" | grep -q '^core' || fail "left a core file"
  echo "display_loss ($moment): ended ${ms} ms after its display died, status $status:" \
    "$(cat "$work/stderr")"
}

run title
run play
run countdown
