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
# every step can be seen from here; where the steps go is the game's own.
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
for tool in xdotool import convert xsetroot; do
  command -v "$tool" >/dev/null || { echo "completion.sh: $tool is not installed" >&2; exit 2; }
done
near=20 walk_s=60
if [ "${TARO_FULL_GAME:-0}" = 1 ]; then near=-1 walk_s=300; fi

keep=$(mktemp -d "${TMPDIR:-/tmp}/yokeyoke-completion.XXXXXX")
pid='' trackers=''

cleanup() {
  for t in $trackers; do kill "$t" 2>/dev/null; done
  if [ -n "$pid" ] && [ -e "/proc/$pid" ]; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

ok() { echo "ok   $*"; }
fail() {
  import -window root "$keep/failure.png" 2>/dev/null
  echo "FAIL $*"
  echo "     screenshot: $keep/failure.png (the folder keeps the other shots and the game's log)"
  if [ -s "$keep/game.log" ]; then sed 's/^/     game: /' "$keep/game.log"; fi
  exit 1
}

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
until_ok() {
  local end=$(( $(now_ms) + $1 * 1000 )); shift
  until "$@"; do
    [ "$(now_ms)" -gt "$end" ] && return 1
    sleep 0.05
  done
}

shown() { "$probe" list "$pid" | awk '$2 == "viewable"'; }
sized() {
  local line
  line=$(shown | awk -v w="$1" -v h="$2" '$5 == w && $6 == h {print $1, $3, $4, $7; exit}')
  [ -n "$line" ] && echo "$line"
}
shot() { import -window root "$keep/$1.png" || fail "cannot take a screenshot"; }
count_pixels() {
  convert "$keep/$1.png" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- |
    awk -F'[(),]' 'NR > 1 { r = $3; g = $4; b = $5; if ('"$6"') n++ } END { print n + 0 }'
}

xsetroot -solid '#5A7080'
read -r screen_w screen_h area_x area_y area_w area_h < <("$probe" screen)
floor=$((area_y + area_h))
[ "$floor" -lt "$screen_h" ] || fail "the desktop has no taskbar at the bottom"

"$game" "$near" 40 >"$keep/game.log" 2>&1 &
pid=$!

until_ok 15 sized 80 39 >/dev/null || fail "no 80x39 start panel appeared"
read -r panel px py _ < <(sized 80 39)
ok "start panel $panel at $px,$py"

standing() { read -r figure fx fy _ < <(sized 32 32) && [ "$fy" -eq $((floor - 32)) ]; }
until_ok 20 standing || fail "the figure did not come to stand on the floor line"
t0=$(now_ms)
ok "figure $figure stands on the floor line"

# The completion's balloon: its left end on the figure's left edge, its bottom on the
# figure's top, the strip and the right end to its right.
balloon() {
  read -r fx fy < <(sized 32 32 | awk '{print $2, $3}')
  [ -n "${fx:-}" ] || return 1
  shown >"$keep/windows.txt"
  read -r lx ly lw lh < <(awk -v x="$fx" -v y="$fy" '$3 == x && $4 + $6 == y && $6 < 32 {print $3, $4, $5, $6; exit}' "$keep/windows.txt")
  [ -n "${lx:-}" ] || return 1
  read -r sx sy sw sh < <(awk -v x=$((lx + lw)) -v h="$lh" '$3 == x && $6 < h {print $3, $4, $5, $6; exit}' "$keep/windows.txt")
  [ -n "${sx:-}" ] || return 1
  awk -v x=$((sx + sw)) -v y="$ly" '$3 == x && $4 == y' "$keep/windows.txt" | grep -q .
}
until_ok "$walk_s" balloon || fail "no balloon above the figure's right side within $walk_s s of the walk"
ok "balloon above the figure at $lx,$ly after $(( ($(now_ms) - t0) / 1000 )) s: strip ${sw}x$sh at $sx,$sy"
[ "$fx" -le $(( 180 + 3 )) ] && [ "$fx" -ge 170 ] || fail "the balloon came with the figure at x = $fx, not at the goal dot (180)"
grep -q '^goal$' "$keep/game.log" || fail "the game is not in its completion (goal_run saw no goal)"
ok "the figure is at the goal dot: x = $fx"
# Countdown balloons stand left of the figure; this one right of its left edge, in green.
green_text() {
  shot congratulations
  green=$(count_pixels congratulations "$sx" "$sy" "$sw" "$sh" 'g > 150 && r < 100 && b < 100')
  [ "$green" -gt 40 ]
}
until_ok 2 green_text || fail "the balloon's strip shows no green text (congratulations.png)"
ok "the balloon's strip shows green text ($green pixels, ${sw} pixels wide)"

# The sink: every place of the figure and the button until the title hides them.
"$probe" track "$pid" 32x32 15000 >"$keep/figure.txt" 2>/dev/null &
trackers="$!"
"$probe" track "$pid" 18x18 15000 >"$keep/button.txt" 2>/dev/null &
trackers="$trackers $!"
for t in $trackers; do wait "$t" || fail "a window was still shown 15 s after the balloon"; done
trackers=''
steps() {  # FILE X FROM TO: the lines are X FROM .. X TO, one pixel a line
  awk -v x="$2" -v from="$3" -v to="$4" '
    $1 != x || $2 != from + NR - 1 { bad = 1 } END { exit bad || NR != to - from + 1 }' "$1"
}
steps "$keep/figure.txt" "$fx" $((floor - 32)) $((floor + 32)) ||
  fail "the figure's sink was not 65 one-pixel steps from $((floor - 32)) to $((floor + 32)): $(tr '\n' ' ' <"$keep/figure.txt" | cut -c1-300)"
ok "the figure sank in $(wc -l <"$keep/figure.txt") one-pixel steps to $((floor + 32))"
bx=432  # the button stays where the rise put it, right of the figure's starting place
steps "$keep/button.txt" "$bx" $((floor - 17)) $((floor + 32)) ||
  fail "the button did not follow the figure down one pixel a step from $((floor - 17)): $(tr '\n' ' ' <"$keep/button.txt" | cut -c1-300)"
ok "the button followed it in $(wc -l <"$keep/button.txt") one-pixel steps"

panel_back() { shown | awk -v id="$panel" -v x="$px" -v y="$py" '$1 == id && $3 == x && $4 == y' | grep -q .; }
until_ok 5 panel_back || fail "the start panel did not come back at $px,$py"
! sized 32 32 >/dev/null && ! sized 18 18 >/dev/null || fail "the figure or the button is still shown at the title"
ok "title back: the start panel at $px,$py, the figure and the button gone"

xdotool mousemove $((px + 67)) $((py + 28)) click 1
until_ok 2 eval '[ ! -e "/proc/$pid" ] || grep -q ") Z" "/proc/$pid/stat"' || fail "the game did not end on a click on the exit tile"
wait "$pid"
status=$?
pid=''
[ "$status" -eq 0 ] || fail "the game ended with status $status"
ok "exit tile: the game ended with status 0"
rm -rf "$keep"
