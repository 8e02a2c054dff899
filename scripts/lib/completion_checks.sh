# The checks of a game won on a real X desktop, seen from the X server's side, for each
# backend's end-to-end test: scripts/e2e/completion.sh (Qt) and
# scripts/test-wine-completion.sh (Win32 under wine, whose windows are X windows too).
# Sourced, not run. The caller sets
#   probe    a built tools/window_probe
#   keep     a fresh folder: shots, the window lists and the game's log; kept on a failure
#   near     goal_run's NEAR_PX (20, or -1 for the whole walk)
#   walk_s   how long the walk may take, in seconds
#   sink_seen_to (optional, after completion_desktop) the lowest top at which the X server
#            still shows a sinking window, if above the sink's end: wine unmaps a window
#            once none of it is on the screen
# and then:
#   completion_desktop     checks the tools, paints the root, reads the screen and the floor
#   ...                    starts goal_run "$near" 40 with its output in "$keep/game.log"
#                          and its process id in `pid` (the id its windows carry)
#   completion_checks      every check, from the start panel to the exit status
# with completion_cleanup in its EXIT trap. One line per check; the first failure says what
# went wrong, keeps a screenshot in $keep and exits non-zero.

pid='' trackers=''

completion_cleanup() {
  for t in $trackers; do kill "$t" 2>/dev/null; done
  if [ -n "$pid" ] && [ -e "/proc/$pid" ]; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
}

source "$(dirname "${BASH_SOURCE[0]}")/x_checks.sh"

completion_desktop() {
  local tool
  for tool in xdotool import convert xsetroot; do
    command -v "$tool" >/dev/null || { echo "completion: $tool is not installed" >&2; exit 2; }
  done
  xsetroot -solid '#5A7080'
  read -r screen_w screen_h area_x area_y area_w area_h < <("$probe" screen)
  floor=$((area_y + area_h))
  [ "$floor" -lt "$screen_h" ] || fail "the desktop has no taskbar at the bottom"
}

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
# Countdown balloons stand left of the figure; this one right of its left edge, in green.
green_text() {
  shot congratulations
  green=$(count_pixels congratulations "$sx" "$sy" "$sw" "$sh" 'g > 150 && r < 100 && b < 100')
  [ "$green" -gt 40 ]
}
steps() {  # FILE X FROM TO: the lines are X FROM .. X TO, one pixel a line
  awk -v x="$2" -v from="$3" -v to="$4" '
    $1 != x || $2 != from + NR - 1 { bad = 1 } END { exit bad || NR != to - from + 1 }' "$1"
}

completion_checks() {
  until_ok 15 sized 80 39 >/dev/null || fail "no 80x39 start panel appeared"
  read -r panel px py _ < <(sized 80 39)
  ok "start panel $panel at $px,$py"

  standing() { read -r figure fx fy _ < <(sized 32 32) && [ "$fy" -eq $((floor - 32)) ]; }
  until_ok 20 standing || fail "the figure did not come to stand on the floor line"
  local t0
  t0=$(now_ms)
  ok "figure $figure stands on the floor line"

  until_ok "$walk_s" balloon || fail "no balloon above the figure's right side within $walk_s s of the walk"
  ok "balloon above the figure at $lx,$ly after $(( ($(now_ms) - t0) / 1000 )) s: strip ${sw}x$sh at $sx,$sy"
  [ "$fx" -le $(( 180 + 3 )) ] && [ "$fx" -ge 170 ] || fail "the balloon came with the figure at x = $fx, not at the goal dot (180)"
  # (A Windows console ends its lines in CR LF.)
  grep -q '^goal' "$keep/game.log" || fail "the game is not in its completion (goal_run saw no goal)"
  ok "the figure is at the goal dot: x = $fx"
  until_ok 2 green_text || fail "the balloon's strip shows no green text (congratulations.png)"
  ok "the balloon's strip shows green text ($green pixels, ${sw} pixels wide)"

  # The sink: every place of the figure and the button until the title hides them.
  "$probe" track "$pid" 32x32 15000 >"$keep/figure.txt" 2>/dev/null &
  trackers="$!"
  "$probe" track "$pid" 18x18 15000 >"$keep/button.txt" 2>/dev/null &
  trackers="$trackers $!"
  local t
  for t in $trackers; do wait "$t" || fail "a window was still shown 15 s after the balloon"; done
  trackers=''
  # 65 steps of the figure from its place on the floor line to 32 pixels below it; those
  # the X server shows.
  local end=$((floor + 32)) unseen=''
  if [ -n "${sink_seen_to:-}" ] && [ "$sink_seen_to" -lt "$end" ]; then
    end=$sink_seen_to unseen=" (the last $((floor + 32 - end)) off the screen)"
  fi
  steps "$keep/figure.txt" "$fx" $((floor - 32)) "$end" ||
    fail "the figure's sink was not one-pixel steps from $((floor - 32)) to $end: $(tr '\n' ' ' <"$keep/figure.txt" | cut -c1-300)"
  ok "the figure sank in $(wc -l <"$keep/figure.txt") one-pixel steps to $end$unseen"
  local bx=432  # the button stays where the rise put it, right of the figure's starting place
  steps "$keep/button.txt" "$bx" $((floor - 17)) "$end" ||
    fail "the button did not follow the figure down one pixel a step from $((floor - 17)) to $end: $(tr '\n' ' ' <"$keep/button.txt" | cut -c1-300)"
  ok "the button followed it in $(wc -l <"$keep/button.txt") one-pixel steps"

  panel_back() { shown | awk -v id="$panel" -v x="$px" -v y="$py" '$1 == id && $3 == x && $4 == y' | grep -q .; }
  until_ok 5 panel_back || fail "the start panel did not come back at $px,$py"
  ! sized 32 32 >/dev/null && ! sized 18 18 >/dev/null || fail "the figure or the button is still shown at the title"
  ok "title back: the start panel at $px,$py, the figure and the button gone"

  xdotool mousemove $((px + 67)) $((py + 28)) click 1
  until_ok 2 eval '[ ! -e "/proc/$pid" ] || grep -q ") Z" "/proc/$pid/stat"' || fail "the game did not end on a click on the exit tile"
  local status
  wait "$pid"
  status=$?
  pid=''
  [ "$status" -eq 0 ] || fail "the game ended with status $status"
  ok "exit tile: the game ended with status 0"
}
