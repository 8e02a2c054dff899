#!/usr/bin/env bash
# One game per desktop, on a real X display: of two copies started at once one plays and
# the other ends; a copy started while one plays ends within a second with status 0 and
# one line on stderr, the first playing on with its start panel in place and quitting on
# its exit tile; a copy started while an unmanaged xterm covers the first one's start
# panel brings the panel up over it within a second; and a copy killed outright blocks no
# later start.
#
#   scripts/with-desktop.sh bash scripts/e2e/one_per_desktop.sh BUILD_DIR
set -u

build=${1:?usage: one_per_desktop.sh BUILD_DIR}
game=$build/yokeyoke
probe=$build/tools/window_probe/window_probe
source "$(dirname "$0")/../lib/x_checks.sh"
needs one_per_desktop "$game" "$probe" -- xdotool xterm

work=$(mktemp -d "${TMPDIR:-/tmp}/one-per-desktop.XXXXXX")
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null && wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

poll_s=0.02
on_fail() {
  for f in "$work"/*.err; do [ -s "$f" ] && sed "s/^/     $(basename "$f" .err): /" "$f"; done
}
ended() { ! running "$1"; }
# The process's viewable start panel, as "ID X Y"; false if it shows none.
panel_of() {
  local line
  line=$("$probe" list "$1" | awk '$2 == "viewable" && $5 == 80 && $6 == 39 {print $1, $3, $4; exit}')
  [ -n "$line" ] && echo "$line"
}
has_panel() { panel_of "$1" >/dev/null; }

start() {  # start NAME: the game in the background, its pid in $started
  "$game" >"$work/$1.out" 2>"$work/$1.err" &
  started=$!
  pids+=("$started")
}

# refused NAME PID T0: the copy ended by itself within a second of T0 with status 0, one
# line on stderr naming the program, nothing on stdout.
refused() {
  local name=$1 pid=$2 t0=$3 status took
  until_ok 2 ended "$pid" || fail "$name still runs 2 s after it started beside another copy"
  took=$(( $(now_ms) - t0 ))
  wait "$pid"
  status=$?
  [ "$took" -le 1000 ] || fail "$name took $took ms to end, more than a second"
  [ "$status" -eq 0 ] || fail "$name ended with status $status, not 0"
  [ "$(grep -c '' "$work/$name.err")" -eq 1 ] || fail "$name wrote $(grep -c '' "$work/$name.err") lines on stderr, not one"
  grep -q '^yokeyoke: ' "$work/$name.err" || fail "$name's line does not name the program"
  [ ! -s "$work/$name.out" ] || fail "$name wrote to stdout"
  ok "$name ended after $took ms with status 0: $(cat "$work/$name.err")"
}

quit_on_tile() {  # quit_on_tile NAME PID: a click on the exit tile ends it with status 0
  local name=$1 pid=$2 id x y status
  read -r id x y < <(panel_of "$pid") || fail "$name shows no start panel"
  xdotool mousemove $((x + 67)) $((y + 28)) click 1
  until_ok 2 ended "$pid" || fail "$name still runs after a click on its exit tile"
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || fail "$name ended with status $status after a click on its exit tile"
  ok "$name quits with status 0 on its exit tile"
}

# Two copies started at once: exactly one plays.
t0=$(now_ms)
start a; a=$started
start b; b=$started
one_ended() { ended "$a" || ended "$b"; }
until_ok 2 one_ended || fail "neither of two copies started at once ended"
if ended "$a"; then loser=a; lpid=$a; winner=b; wpid=$b; else loser=b; lpid=$b; winner=a; wpid=$a; fi
refused "$loser" "$lpid" "$t0"
until_ok 15 has_panel "$wpid" || fail "$winner, the copy that stayed, shows no start panel"
read -r panel px py < <(panel_of "$wpid")
ok "of two copies started at once, $winner plays: start panel $panel at $px,$py"

# A copy started while the first stands on the title.
t0=$(now_ms)
start c; c=$started
refused c "$c" "$t0"
running "$wpid" || fail "$winner ended when another copy started"
[ "$(panel_of "$wpid")" = "$panel $px $py" ] ||
  fail "$winner's start panel is no longer mapped at $px,$py after another copy started"
panels=$(xwininfo -root -tree | grep -c ' 80x39+')
[ "$panels" -eq 1 ] || fail "$panels windows of the start panel's size on the desktop, not one"
ok "$winner plays on, its start panel still mapped at $px,$py"

# An xterm the window manager does not manage, stacked straight over the start panel. The
# first copy, which follows the root's stacking, may put its panel back over it on its
# own; either way, once another copy has started and ended, the panel is above it. (That
# the call itself wakes the first copy's wait is the Qt backend's desktop test.)
xterm -xrm '*overrideRedirect: true' -geometry 30x5+$((px - 40))+$((py - 20)) \
  -e sh -c 'sleep 1000' >/dev/null 2>&1 &
xterm_pid=$!
pids+=("$xterm_pid")
# The top-most unmanaged window larger than the panel and over all of it, from the tree.
cover_of() {
  "$probe" tree | awk -v x="$px" -v y="$py" '$2 == "viewable" && $3 == "or" && $6 > 80 &&
    $4 <= x && $4 + $6 >= x + 80 && $5 <= y && $5 + $7 >= y + 39 {print $1; exit}'
}
has_cover() { [ -n "$(cover_of)" ]; }
until_ok 5 has_cover || fail "the covering xterm did not show"
cover=$(cover_of)
"$probe" above "$cover" "$panel" >/dev/null || fail "cannot stack the xterm over the start panel"
if "$probe" stacking "$wpid" "$cover" >/dev/null; then
  ok "an unmanaged xterm $cover stacked over the start panel; the panel is already back above it"
else
  ok "an unmanaged xterm $cover covers the start panel"
fi
panel_up() { "$probe" stacking "$wpid" "$cover" >/dev/null; }
t0=$(now_ms)
start f; f=$started
until_ok 2 panel_up ||
  fail "the start panel is still under the xterm 2 s after another copy started: $("$probe" stacking "$wpid" "$cover")"
took=$(( $(now_ms) - t0 ))
[ "$took" -le 1000 ] || fail "the start panel came up over the xterm after $took ms, more than a second"
ok "the start panel is above the xterm $took ms after another copy started"
refused f "$f" "$t0"
[ "$(panel_of "$wpid")" = "$panel $px $py" ] || fail "$winner's start panel moved when it came forward"
kill "$xterm_pid" 2>/dev/null
quit_on_tile "$winner" "$wpid"

# A copy killed outright leaves the desktop free.
start d; d=$started
until_ok 15 has_panel "$d" || fail "a copy started after the first quit shows no start panel"
kill -KILL "$d"
wait "$d" 2>/dev/null
start e; e=$started
until_ok 15 has_panel "$e" || fail "a copy started after another was killed shows no start panel: $(cat "$work/e.err")"
ok "after a copy was killed outright, the next start shows its start panel"
quit_on_tile e "$e"
