#!/usr/bin/env bash
# One desktop of the matrix: starts it on $DISPLAY (an empty X server), an xterm with the
# focus, then the real game, and checks from the X server's side what a player sees. Run by
# scripts/desktop-matrix.sh inside a private session bus; writes one line per check,
# "CHECK PASS|FAIL|SKIP VALUE", to OUT/checks.txt and keeps its screenshots and logs in OUT.
#
#   session.sh DESKTOP BUILD_DIR OUT
set -u
name=$1 build=$2 out=$3
game=$build/yokeyoke
probe=$build/tools/window_probe/window_probe
work=$out
here=$(dirname "$0")
rm -f "$work/checks.txt"
read -r screen_w screen_h _ < <("$probe" screen)
# shellcheck source=scripts/matrix/desktop.sh
source "$here/desktop.sh"

pid='' xterm_pid='' watcher='' lister=''
cleanup() {
  [ -n "$watcher" ] && kill "$watcher" 2>/dev/null
  [ -n "$lister" ] && kill "$lister" 2>/dev/null
  if [ -n "$pid" ] && [ -e "/proc/$pid" ]; then kill -CONT "$pid"; kill "$pid"; fi
  [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null
  for p in "${started[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
}
trap cleanup EXIT

failures=0
report() {  # report CHECK PASS|FAIL|SKIP VALUE...
  local check=$1 verdict=$2; shift 2
  [ "$verdict" = FAIL ] && failures=$((failures + 1))
  echo "$check $verdict $*" >>"$work/checks.txt"
}
check() {  # check NAME VALUE CONDITION...: PASS when CONDITION succeeds
  local n=$1 v=$2; shift 2
  if "$@"; then report "$n" PASS "$v"; else report "$n" FAIL "$v"; fi
}
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
tree() { "$probe" tree >"$work/tree-$1.txt"; xwininfo -root -children >"$work/xwininfo-$1.txt" 2>&1; }
# The pointer and the keys, and what the screen shows, go through the display that shows
# the desktop: a nested compositor's output display (WINDOW_PROBE_OUTPUT), else $DISPLAY.
input() { DISPLAY=${WINDOW_PROBE_OUTPUT:-$DISPLAY} xdotool "$@"; }
shot() { DISPLAY=${WINDOW_PROBE_OUTPUT:-$DISPLAY} import -window root "$work/$1.png" 2>/dev/null; }

t0=$(now_ms)
if ! start_desktop "$name"; then
  report desktop FAIL "did not come up (logs in $work)"
  exit 1
fi
report desktop PASS "up in $(( $(now_ms) - t0 )) ms, work area $(area), compositor $("$probe" cm | grep . || echo none)"
read -r screen_w screen_h _ < <("$probe" screen)  # a nested compositor's X server may differ

# An ordinary window with the focus, away from where the game plays.
xterm -name matrixterm -geometry 50x8+40+120 -e sh -c 'sleep 100000' >"$work/xterm.log" 2>&1 &
xterm_pid=$!
xt=$(xdotool search --sync --limit 1 --classname matrixterm 2>/dev/null | head -1)
xdotool windowactivate --sync "$xt" >/dev/null 2>&1
# The shell starts in its overview; headless, the keys reach only XWayland's clients.
case $name in
  gnome-headless) gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.freedesktop.DBus.Properties.Set org.gnome.Shell OverviewActive '<false>' >/dev/null
    sleep 1; xdotool windowactivate --sync "$xt" >/dev/null 2>&1 ;;
  gnome-*) input key Escape ;;
esac
has_focus() { [ "$("$probe" top "$("$probe" focus)")" = "$("$probe" top "$xt")" ]; }
until_ok 5 has_focus || { report xterm FAIL "did not get the focus"; }
sleep 1  # animations of a new window
# A rootless X server without an output display has no picture of the screen: the checks
# of pixels are then skipped, and the outline check says what the server holds instead.
pictures=1
"$probe" shot "$work/ref.ppm" || pictures=0
shot ref

read -r _ _ ax ay aw ah < <("$probe" screen)
floor=$((ay + ah))
bottom_panel=0; [ "$floor" -lt "$screen_h" ] && bottom_panel=1

"$game" >"$work/game.log" 2>&1 &
pid=$!
sized() { "$probe" list "$pid" | awk -v w="$1" -v h="$2" '$2 == "viewable" && $5 == w && $6 == h {print $1, $3, $4; exit}' | grep .; }
if ! until_ok 15 sized 80 39 >/dev/null; then
  report floor FAIL "no start panel appeared"; shot no-panel; tree no-panel; exit 1
fi
read -r panel px py < <(sized 80 39)
# Every change of the window manager's client list, until the game's end: no window of
# the game's ever listed without the exclusion, nor one destroyed while still listed.
"$probe" listing "$pid" 200000 >"$work/listing.txt" 2>"$work/listing.err" &
lister=$!
until_ok 5 grep -q watching "$work/listing.err"
check floor "panel bottom $((py + 39)), work area bottom $floor" [ $((py + 39)) -eq "$floor" ]
sleep 0.5  # its first paint, and the compositor's
shot title
tree title

stack_check() {  # stack_check WHEN
  local v; v=$("$probe" stacking "$pid" "$xt"); local s=$?
  # A window manager maps a window that does not take the focus under the focused one,
  # and the game raises it once it is mapped: a sprite shown at this very moment gets the
  # 100 ms that a window raised over the panel gets.
  if [ $s -ne 0 ]; then
    sleep 0.1
    local first=$v
    v=$("$probe" stacking "$pid" "$xt"); s=$?
    if [ $s -eq 0 ]; then v="$v (100 ms before: $first)"; else tree "stack-$1"; fi
  fi
  check "stack-$1" "$v" [ $s -eq 0 ]
}
hit_ok() {  # a press on the start panel's left zone goes to the game
  read -r hit_win hit_pid _ < <("$probe" hit $((px + 9)) $((py + 28)))
  [ "$hit_pid" = "$pid" ]
}
clients_check() {
  local v; v=$("$probe" clients "$pid")
  check "tasklist-$1" "$v listed without skip-taskbar" [ "${v%% *}" = 0 ]
}
focus_check() {
  local f; f=$("$probe" focus)
  check "focus-$1" "focus $f (xterm $xt)" has_focus
}
ring_check() {  # ring_check WHEN [MARGIN]
  local v darker worst n
  if [ "$pictures" = 0 ]; then report "shadow-$1" SKIP "no picture of the screen"; return; fi
  # A nested compositor draws the pointer into its output: out of the way first.
  if [ -n "${WINDOW_PROBE_OUTPUT:-}" ]; then input mousemove $((screen_w - 1)) $((screen_h / 2)); sleep 0.2; fi
  v=$("$probe" ring "$pid" "$work/ref.ppm" "${2:-20}" "$work/ring-$1.ppm")
  read -r darker worst n <<<"$v"
  if [ "$darker" != 0 ]; then
    convert "$work/ring-$1.ppm" "$work/ring-$1.png"
    convert "$work/ring-$1.ppm.raw.ppm" "$work/ring-$1-raw.png"
  fi
  rm -f "$work/ring-$1.ppm" "$work/ring-$1.ppm.raw.ppm"
  check "shadow-$1" "$darker px darker (by up to $worst) around $n sprites" [ "$darker" = 0 ]
}

# The outline as the X server holds it: the start panel shaped, and under a compositing
# manager of the visual with alpha, so that nothing outside the outline is drawn.
read -r _ _ _ _ _ _ shaped _ < <("$probe" list "$pid" | awk -v id="$panel" '$1 == id')
depth=$(xwininfo -id "$panel" | sed -n 's/ *Depth: *//p')
cm=$("$probe" cm)
check outline "$shaped of $((80 * 39)) px in the shape, depth $depth, compositor ${cm:-none}" \
  eval '[ "${shaped:-0}" -gt 0 ] && [ "$shaped" -lt $((80 * 39)) ] && { [ -z "$cm" ] || [ "$depth" = 32 ]; }'
stack_check title
hit_ok; check click-title "press goes to $hit_win (pid $hit_pid)" [ "$hit_pid" = "$pid" ]
clients_check title
focus_check title
ring_check title

# Another program's window raised over the start panel: the title puts the panel back.
xdotool windowmove "$xt" $((px - 60)) $((py - 100)) >/dev/null 2>&1
sleep 0.4
v=$("$probe" raise "$pid" "$xt" 100); s=$?
[ $s -eq 0 ] || tree raise
if [ $s -eq 2 ]; then
  # Nothing covers the panel here, so there is nothing to put back.
  report raise PASS "no way raised the xterm over the sprites: $v"
else
  check raise "$v" [ $s -eq 0 ]
fi
xdotool windowmove "$xt" 40 120 >/dev/null 2>&1
sleep 0.4

panel_shown() { "$probe" list "$pid" | awk -v id="$panel" '$1 == id && $2 == "viewable"' | grep -q .; }
# A game: rise, play until a bomb hits, the button's sink, the panel back.
if [ "$bottom_panel" = 1 ] && [ "$pictures" = 1 ]; then
  "$probe" watch "$pid" "$panel" 0 "$floor" "$screen_w" $((screen_h - floor)) 90000 \
    "$work/strip-worst.ppm" >"$work/watch.txt" 2>"$work/watch.err" &
  watcher=$!
  until_ok 5 grep -q watching "$work/watch.err"
fi
input mousemove $((px + 9)) $((py + 28)) click 1
t1=$(now_ms)
risen() { sized 32 32 | awk -v f="$floor" '$3 <= f - 32 {ok = 1} END {exit !ok}'; }
if until_ok 10 risen; then
  sleep 0.2
  report start PASS "the figure rose $(( $(now_ms) - t1 )) ms after the press to y $(sized 32 32 | cut -d' ' -f3) (floor - 32 = $((floor - 32)))"
  shot play
  tree play
  stack_check play
  clients_check play
  focus_check play
  ring_check play
else
  report start FAIL "no figure rose 10 s after a press ($(sized 32 32 || echo none))"
  shot no-start; tree no-start
fi
if [ -n "$watcher" ]; then
  wait "$watcher"; watcher=''
  read -r looks worst at rest <"$work/watch.txt"
  [ "${worst:-0}" = 0 ] || convert "$work/strip-worst.ppm" "$work/strip-worst.png" 2>/dev/null
  rm -f "$work/strip-worst.ppm"
  if [ -n "$rest" ]; then report strip SKIP "no game started$rest"
  else check strip "$worst sprite px in the panel's strip (worst look at $at ms of $looks looks)" [ "$worst" = 0 ]; fi
else
  report strip SKIP "$([ "$pictures" = 0 ] && echo 'no picture of the screen' || echo 'no panel at the bottom')"
  until_ok 90 panel_shown
fi

# The menu's first item, the version dialog, closed with Return; five times.
until_ok 90 panel_shown
sleep 0.3
# Back on the title after a game: nothing of the game's earlier windows (the balloon's
# text, a shadow) is left on the screen where it played, left and right of the panel.
ring_check after-game 400
dialog() { "$probe" list "$pid" | awk '$2 == "viewable" && / バージョン情報$/ {print $1; exit}' | grep .; }
menu_open() { "$probe" grabbed >/dev/null; }
panel_shown() { "$probe" list "$pid" | awk -v id="$panel" '$1 == id && $2 == "viewable"' | grep -q .; }
rounds=0 why=''
for round in 1 2 3 4 5; do
  input mousemove $((px + 9)) $((py + 28)) click 3
  if ! until_ok 3 menu_open; then why="round $round: no menu"; break; fi
  sleep 0.2
  input key Down Return
  if ! until_ok 5 dialog >/dev/null; then why="round $round: no dialog"; break; fi
  d=$(dialog)
  if [ "$round" = 1 ]; then
    sleep 0.3; shot dialog
    # The fixed dialog frame: what the window asks and what the window manager allows.
    v=$("$probe" frame "$d"); s=$?
    # openbox offers a minimise on every window but a menu or a toolbar whatever it asks:
    # there only what the dialog asks and the rest must hold.
    case $s:$name in
      0:*) report dialog-frame PASS "$v" ;;
      3:openbox-*|3:picom|3:xcompmgr)
        report dialog-frame PASS "$v (the minimise the window manager's own)" ;;
      *) report dialog-frame FAIL "$v" ;;
    esac
    read -r _ _ _ fx fy fw fh _ < <("$probe" tree | awk -v id="$("$probe" top "$d")" '$1 == id')
    [ -n "${fh:-}" ] && convert "$work/dialog.png" -crop "$((fw + 40))x$((fh + 40))+$((fx - 20))+$((fy - 20))" +repage "$work/dialog-frame.png" 2>/dev/null
  fi
  until_ok 3 eval '[ "$("$probe" focus)" = "$d" ]'
  input key Return
  if ! until_ok 5 eval '! dialog >/dev/null'; then why="round $round: Return did not close the dialog"; break; fi
  until_ok 3 panel_shown
  sleep 0.3
  if ! hit_ok; then
    why="round $round: a press on the panel goes to $hit_win (pid ${hit_pid:-?}); $("$probe" stacking "$pid" "$xt")"
    tree "dialog-$round"; shot "dialog-$round"
    break
  fi
  rounds=$round
done
check dialog "${why:-5 of 5 opened and closed, the panel clickable after each}" [ "$rounds" = 5 ]
stack_check after-dialog
xdotool windowactivate --sync "$xt" >/dev/null 2>&1
until_ok 3 has_focus

# After the dialogs, a game started again; then its end.
input mousemove $((px + 9)) $((py + 28)) click 1
if until_ok 10 risen; then
  report start-again PASS "the figure rose after the dialogs"
  until_ok 90 panel_shown
else
  report start-again FAIL "no figure 10 s after a press ($("$probe" hit $((px + 9)) $((py + 28))))"
  shot no-start-again; tree no-start-again
fi

# The exit tile.
until_ok 10 panel_shown
sleep 0.3
input mousemove $((px + 67)) $((py + 28)) click 1
t2=$(now_ms)
ended() { [ ! -e "/proc/$pid" ] || grep -q ') Z' "/proc/$pid/stat"; }
if until_ok 3 ended; then
  took=$(( $(now_ms) - t2 ))
  wait "$pid"; status=$?; pid=''
  check quit "status $status after $took ms" [ "$status" = 0 ]
  wait "$lister"; lister=''
  read -r changes shown gone <"$work/listing.txt"
  listed=$(sed 1d "$work/listing.txt" | head -3 | paste -sd';')
  check tasklist-all "$shown listed, $gone listed once gone, in $changes changes of the client list${listed:+: $listed}" \
    [ "${shown:-1}${gone:-1}" = 00 ]
else
  report quit FAIL "still running 3 s after a click on the exit tile"
  shot no-quit; tree no-quit
fi
exit $(( failures > 0 ))
