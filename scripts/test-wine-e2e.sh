#!/usr/bin/env bash
# The Windows game end to end under wine, on an X desktop with a taskbar along the bottom
# (run by scripts/test-wine.sh inside scripts/with-desktop.sh). It checks, as the X server
# sees it: the start panel centred on the floor line and shaped to its 1179 pixels; a second
# copy started then ends at once with status 0 and the first plays on; a press on its left
# zone starts a game whose figure is shaped to 207 pixels; once the game is over and the
# panel is back, a click on the exit tile ends the program with status 0. Prints the size
# of the .exe and the peak memory of its process.
#
# K (default 1) is the scale the prefix's DPI asks for: every window is then K times its
# logical size, the pixel counts K x K times, the panel's and the figure's shapes the
# catalogue's (OUTLINE_CATALOGUE, the Windows build's tools/outline_catalogue) in blocks of
# K x K, and the game must end in a crash.
#
#   scripts/test-wine-e2e.sh YOKEYOKE.EXE WINE WINESERVER [K OUTLINE_CATALOGUE]
#       (DISPLAY and WINEPREFIX set)
set -uo pipefail
cd "$(dirname "$0")/.."
exe=$1 wine=$2 wineserver=$3 k=${4:-1} catalogue=${5:-}

work=$(mktemp -d "${TMPDIR:-/tmp}/wine-e2e.XXXXXX")
game=''
finish() {
  # The prefix is this test's own: ending its wine server ends whatever it still runs.
  [ -n "$game" ] && kill -0 "$game" 2>/dev/null && "$wineserver" -k 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

fail() {
  echo "test-wine-e2e: $*" >&2
  echo "the program's windows:" >&2
  xwininfo -root -tree 2>/dev/null | grep -F '"yokeyoke.exe"' | grep -v ' 1x1+' >&2
  exit 1
}

for tool in xdotool xwininfo xprop c++; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (scripts/setup.sh test installs it)"
done

probe=$work/shape_probe
c++ -std=c++20 -O1 -o "$probe" tools/shape_probe/shape_probe.cpp -lX11 -lXext ||
  fail "cannot build the shape probe (needs libx11-dev and libxext-dev)"
window_probe=$work/window_probe
if [ "$k" -ne 1 ]; then
  [ -f "$catalogue" ] || fail "no outline catalogue at '$catalogue'"
  c++ -std=c++20 -O1 -o "$window_probe" -I. tools/window_probe/*.cpp tools/common/xcb/*.cpp -lxcb -lxcb-shape ||
    fail "cannot build the window probe (needs libxcb-shape0-dev)"
fi
# outline_scaled WINDOW W H WHAT [TOP]: the window's shape in blocks of K x K is one of the
# catalogue's outlines of a W x H window; with TOP, the window's y, down to the work area's
# edge, below which the game shows nothing. The catalogue's answer is read whole and its
# status checked before any match: a reader that stops at the first match (grep -q) in
# a pipeline under pipefail made the writer's SIGPIPE, seen under load, a failed check.
outline_scaled() {
  local rows top=${5:-} listing outlines
  rows=$("$window_probe" outline "$1" "$k" ${top:+"$edge"}) || fail "$4's shape is not in whole blocks of ${k}x$k: $rows"
  listing=$("$wine" "$catalogue" "$2" "$3" 2>"$work/catalogue.err") ||
    fail "the outline catalogue failed under wine: $(tr -d '\r' <"$work/catalogue.err")"
  outlines=$(tr -d '\r' <<<"$listing" | cut -d' ' -f3- |
    awk -v k="$k" -v top="${top:--1}" -v edge="$edge" '{
      out = ""; for (i = 1; i <= NF; i++) { split($i, p, ":"); if (top < 0 || top + p[1] * k < edge) out = out (out == "" ? "" : " ") $i }
      print out }')
  [ -n "$outlines" ] || fail "the outline catalogue gave no outlines for ${2}x$3"
  grep -qxF -- "$rows" <<<"$outlines" ||
    fail "$4's shape at scale $k is none of the catalogue's ${2}x$3 outlines: $rows"
}

# await SECONDS WxH: the first viewable window of that size, as "X Y PIXELS".
await() {
  local tenths=$(($1 * 10)) out
  for _ in $(seq "$tenths"); do
    out=$("$probe" "$2" | head -n 1)
    if [ -n "$out" ]; then echo "$out"; return 0; fi
    kill -0 "$game" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# await_gone SECONDS WxH: no viewable window of that size any more.
await_gone() {
  for _ in $(seq $(($1 * 10))); do
    [ -z "$("$probe" "$2")" ] && return 0
    sleep 0.1
  done
  return 1
}

read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
# The floor line: the work area's height, measured from the top of the screen.
floor=$(xprop -root _NET_WORKAREA | sed -n 's/.*= *//p' | awk -F', *' '{print $4}')
[ -n "$floor" ] || fail "the desktop has no work area"
edge=$floor
floor=$(( (floor + k - 1) / k * k ))  # rounded down the screen to a whole logical pixel
pw=$((80 * k)) ph=$((39 * k)) fs=$((32 * k))

/usr/bin/time -f '%M' -o "$work/peak" "$wine" "$exe" >"$work/game.log" 2>&1 &
game=$!

panel=$(await 60 ${pw}x$ph) || fail "the start panel did not appear"
read -r px py pixels id <<<"$panel"
echo "start panel at $px,$py, ${pw}x$ph shaped to $pixels pixels (screen ${screen_w}x$screen_h, floor $floor, scale $k)"
[ "$px" -eq $(((screen_w / k - 80) / 2 * k)) ] || fail "the start panel is not centred: x $px"
[ "$((py + ph))" -eq "$floor" ] || fail "the start panel does not stand on the floor line: y $py"
[ "$pixels" -eq $((1179 * k * k)) ] || fail "the start panel's outline covers $pixels pixels, not $((1179 * k * k))"
[ "$k" -eq 1 ] || outline_scaled "$id" 80 39 "the start panel"

# A second copy in the same session ends at once with status 0 and shows nothing; the
# first stays on the title with its panel where it was, and plays on below.
t0=$(date +%s%N)
timeout 20 "$wine" "$exe" >"$work/second.log" 2>&1
second=$?
took=$((($(date +%s%N) - t0) / 1000000))
[ "$second" -eq 0 ] || fail "a second copy ended with status $second"
[ "$took" -le 1000 ] || fail "a second copy took $took ms to end"
kill -0 "$game" 2>/dev/null || fail "the first copy ended when a second one started"
[ "$("$probe" ${pw}x$ph | wc -l)" -eq 1 ] || fail "$("$probe" ${pw}x$ph | wc -l) start panels after a second copy started"
[ "$(await 1 ${pw}x$ph)" = "$panel" ] || fail "the first copy's start panel moved or went when a second copy started"
echo "a second copy ended after $took ms with status 0; the first plays on"

xdotool mousemove $((px + 10 * k + k - 1)) $((py + 25 * k + k - 1)) click 1
figure=$(await 20 ${fs}x$fs) || fail "no figure after a press on the left zone"
# It rises out of the taskbar, shown only above the floor; standing, all of it shows (but
# for its device rows below an edge between two logical pixels).
for _ in $(seq 50); do
  read -r fx fy pixels id <<<"$figure"
  [ "$fy" -eq $((floor - fs)) ] && break
  sleep 0.1
  figure=$(await 1 ${fs}x$fs) || fail "the figure went during the rise"
done
echo "figure at $fx,$fy, shaped to $pixels pixels"
[ "$fy" -eq $((floor - fs)) ] || fail "the figure did not come to stand on the floor line: y $fy"
if [ "$edge" -eq "$floor" ]; then
  [ "$pixels" -eq $((207 * k * k)) ] || fail "the figure's outline covers $pixels pixels, not $((207 * k * k))"
else
  [ "$pixels" -lt $((207 * k * k)) ] || fail "the figure shows $pixels pixels below the work area's edge"
fi
[ "$k" -eq 1 ] || outline_scaled "$id" 32 32 "the figure" "$fy"

await_gone 20 ${pw}x$ph || fail "the start panel stayed during the game"
# The game ends in a crash (its 3 x 3 particles) or at the goal; scaled, nobody dodges, so
# it must be a crash.
crash=0
for _ in $(seq 3000); do
  [ -n "$("$probe" $((3 * k))x$((3 * k)))" ] && crash=1
  [ -n "$("$probe" ${pw}x$ph)" ] && break
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
panel=$(await 1 ${pw}x$ph) || fail "the start panel did not come back after the game"
read -r px py pixels id <<<"$panel"
[ "$k" -eq 1 ] || [ "$crash" -eq 1 ] || fail "the game ended with no explosion"
echo "start panel back at $px,$py after $([ "$crash" -eq 1 ] && echo a crash || echo the goal)"

xdotool mousemove $((px + 67 * k)) $((py + 28 * k)) click 1
for _ in $(seq 300); do
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game" 2>/dev/null && fail "the program did not end after a click on the exit tile"
wait "$game"
status=$?
game=''
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "yokeyoke.exe: $(stat -c %s "$exe") bytes, peak memory $(cat "$work/peak") KB under wine"
