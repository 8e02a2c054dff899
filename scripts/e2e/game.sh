#!/usr/bin/env bash
# The real game on a real X desktop, seen from the X server's side: the start panel on the
# floor line, the rise out of the taskbar, the countdown balloon, a dodge, the end of a
# game, the menu with the version dialog, and the exit tile. Input goes in through xdotool;
# places and outlines come from tools/window_probe, pixels from screenshots of the root.
#
#   scripts/with-desktop.sh bash scripts/e2e/game.sh BUILD_DIR [K]
#
# K (default 1) is the scale the desktop is set up for, in device pixels per logical pixel:
# every sprite's window is then K times its logical size and its shape the catalogue's
# (tools/outline_catalogue) in blocks of K x K, every pixel of the start panel's left zone
# takes a press exactly where its outline shows, and the balloon's ends are drawn at K.
# One line per check. On the first failure it says what went wrong, keeps a screenshot in
# a temporary folder named in the message, and exits non-zero.
set -u

build=${1:?usage: game.sh BUILD_DIR [K]}
k=${2:-1}
game=$build/yokeyoke
probe=$build/tools/window_probe/window_probe
catalogue=$build/tools/outline_catalogue/outline_catalogue
source "$(dirname "$0")/../lib/x_checks.sh"
needs game.sh "$game" "$probe" "$catalogue" -- xdotool import convert compare xsetroot

keep=$(mktemp -d "${TMPDIR:-/tmp}/yokeyoke-e2e.XXXXXX")
pid='' catcher=''
root_colour='#5A7080'  # the figure is black: a grey desktop shows it

cleanup() {
  [ -n "$catcher" ] && kill "$catcher" 2>/dev/null
  if [ -n "$pid" ] && [ -e "/proc/$pid" ]; then
    kill -CONT "$pid" 2>/dev/null
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

has_sized() { sized "$@" >/dev/null; }
lacks_sized() { ! sized "$@" >/dev/null; }
ended() { ! running "$pid"; }
# shape_rows_above WINDOW ROWS: pixels of the window's outline in its first ROWS rows.
shape_rows_above() {
  "$probe" rects "$1" | awk -v rows="$2" '{
    top = $2; bottom = $2 + $4; if (bottom > rows) bottom = rows
    if (bottom > top) n += $3 * (bottom - top) } END { print n + 0 }'
}

# outline_scaled WINDOW W H WHAT: the window is W x H logical pixels, K times that on the
# screen, and its shape in blocks of K x K is one of the catalogue's outlines, down to the
# work area's edge: the game cuts away what would show below it, a device row of the
# bottom logical row when the edge lies between two logical pixels.
outline_scaled() {
  local rows top
  rows=$("$probe" outline "$1" "$k" "$edge") || fail "$4's shape is not in whole blocks of ${k}x$k: $rows"
  top=$(shown | awk -v id="$1" '$1 == id {print $4}')
  "$catalogue" "$2" "$3" | cut -d' ' -f3- | awk -v k="$k" -v top="$top" -v edge="$edge" '{
    out = ""; for (i = 1; i <= NF; i++) { split($i, p, ":"); if (top + p[1] * k < edge) out = out (out == "" ? "" : " ") $i }
    print out }' | grep -qxF -- "$rows" ||
    fail "$4's shape at scale $k is none of the catalogue's ${2}x$3 outlines: $rows"
}
# seen_pixels WINDOW: the device pixels of the window's outline above the work area's edge,
# its rows being whole blocks of K x K (outline_scaled).
seen_pixels() {
  local top
  top=$(shown | awk -v id="$1" '$1 == id {print $4}')
  "$probe" outline "$1" "$k" "$edge" | awk -v k="$k" -v top="$top" -v edge="$edge" '{
    for (i = 1; i <= NF; i++) {
      split($i, p, ":"); rows = edge - top - p[1] * k; if (rows > k) rows = k
      n = split(p[2], runs, ",")
      for (j = 1; j <= n; j++) { split(runs[j], r, "-"); sum += (r[2] - r[1]) * k * rows }
    } } END { print sum + 0 }'
}
# every_outline WHEN: each shown sprite of the game (its dialog aside) is a whole number of
# logical pixels, and the shape of each shaped one is the catalogue's, scaled.
every_outline() {
  local id x y w h pixels rects n=0
  while read -r id _ x y w h pixels rects _; do
    [ $((w % k)) -eq 0 ] && [ $((h % k)) -eq 0 ] ||
      fail "$1: window $id is ${w}x$h, not a whole number of logical pixels at scale $k"
    if [ "$pixels" -ne $((w * h)) ] || [ "$rects" -ne 1 ]; then
      outline_scaled "$id" $((w / k)) $((h / k)) "$1: window $id"
      n=$((n + 1))
    fi
  done < <(shown | grep -v ' バージョン情報$')
  ok "$1: every sprite a whole number of logical pixels, $n shapes the catalogue's at scale $k"
}

xsetroot -solid "$root_colour"
read -r screen_w screen_h area_x area_y area_w area_h < <("$probe" screen)
# The floor line: the work area's edge, rounded down the screen to a whole logical pixel
# (a sprite's bottom goes under the taskbar rather than float above it).
edge=$((area_y + area_h))
floor=$(( (edge + k - 1) / k * k ))
[ "$floor" -lt "$screen_h" ] || fail "the desktop has no taskbar at the bottom (work area $area_w x $area_h)"
ok "desktop ${screen_w}x$screen_h, floor line at y = $floor (work area to $edge)"

"$game" >"$keep/game.log" 2>&1 &
pid=$!

# The start panel.
pw=$((80 * k)) ph=$((39 * k))
until_ok 15 has_sized $pw $ph || fail "no ${pw}x$ph start panel appeared"
read -r panel px py ppixels < <(sized $pw $ph)
# The panel's logical place is centred on the logical screen; the floor line is the work
# area's edge rounded down the screen to a whole logical pixel.
want_x=$(( (screen_w / k - 80) / 2 * k ))
[ "$px" -eq "$want_x" ] && [ $((py + ph)) -eq "$floor" ] ||
  fail "start panel at $px,$py; want $want_x,$((floor - ph)) (centred, bottom on the floor line)"
outline_scaled "$panel" 80 39 "the start panel"
want=$(seen_pixels "$panel")
[ "$ppixels" -eq "$want" ] && [ $((1179 * k * k - ppixels)) -le $(((k - 1) * 80 * k)) ] ||
  fail "start panel's outline covers $ppixels pixels, want $want of $((1179 * k * k))"
ok "start panel $panel at $px,$py, bottom on the floor line, outline of $ppixels pixels, the catalogue's"

# Every pixel of the left zone (the window's left 51 logical columns) takes a press where
# the outline shows and lets it through where it does not, as the X server answers.
read -r in_hit in_miss out_hit _ < <("$probe" hits "$panel" 0 0 $((51 * k)) "$ph")
[ "$in_miss" -eq 0 ] && [ "$out_hit" -eq 0 ] && [ "$in_hit" -gt 0 ] ||
  fail "left zone: $in_miss pixels of the outline fall through, $out_hit outside it are taken ($in_hit taken)"
ok "left zone: each of its $in_hit shown pixels takes a press, no other one does"

panel_painted() { shot title; [ "$(count_pixels title "$px" "$py" "$pw" "$ph" 'g > 200 && r < 100 && b < 100')" -gt $((50 * k * k)) ]; }
until_ok 5 panel_painted || fail "the start panel shows no green letters"
convert "$keep/title.png" -crop "${screen_w}x$((screen_h - edge))+0+$edge" +repage "$keep/taskbar.png"
ok "start panel shows its green letter tiles"

# The rise: the probe runs the game in slices and stops it while the figure's window
# straddles the floor line, 8 to 16 rows of it above.
"$probe" catch "$pid" $((32 * k))x$((32 * k)) $((floor - 16 * k)) $((floor - 8 * k)) 30000 >"$keep/catch.txt" 2>"$keep/catch.err" &
catcher=$!
until_ok 10 grep -q watching "$keep/catch.err" || fail "the probe did not start watching"
# The last device pixel of logical pixel (9, 28): a press maps back to its logical pixel.
xdotool mousemove $((px + 9 * k + k - 1)) $((py + 28 * k + k - 1)) click 1
wait "$catcher"
status=$?
catcher=''
case $status in
  0) ;;
  3) fail "the figure rose past the floor line between two looks: $(cat "$keep/catch.txt")" ;;
  *) fail "the figure did not rise out of the taskbar after a press on the start panel" ;;
esac
before=$(shown)
shot rise
after=$(shown)
[ "$before" = "$after" ] || fail "the game's windows moved while it was stopped"
fs=$((32 * k)) bs=$((18 * k))
read -r figure fx fy _ < <(sized $fs $fs)
read -r button bx by _ < <(sized $bs $bs) || fail "no push-button during the rise"
above=$((edge - fy))  # the rows the taskbar leaves to be seen
[ "$fx" -eq $((400 * k)) ] || fail "rising figure at x = $fx, want $((400 * k))"
[ "$bx" -eq $((432 * k)) ] && [ "$by" -eq "$fy" ] || fail "rising button at $bx,$by, want $((432 * k)),$fy"
ok "rise: figure at $fx,$fy and button at $bx,$by, $above rows above the floor line"
convert "$keep/rise.png" -crop "${screen_w}x$((screen_h - edge))+0+$edge" +repage "$keep/rise-taskbar.png"
differ=$(compare -metric AE "$keep/taskbar.png" "$keep/rise-taskbar.png" null: 2>&1)
[ "$differ" = 0 ] || fail "the taskbar's rows changed in $differ pixels during the rise (rise.png)"
ok "rise: the taskbar's rows show nothing of the figure or the button"
want=$(shape_rows_above "$figure" "$above")
got=$(count_pixels rise "$fx" "$fy" "$fs" "$above" 'r == 0 && g == 0 && b == 0')
[ "$got" -eq "$want" ] || fail "rising figure shows $got black pixels above the floor, want $want (rise.png)"
want=$(shape_rows_above "$button" "$above")
got=$(count_pixels rise "$bx" "$by" "$bs" "$above" 'sprintf("#%02X%02X%02X", r, g, b) != "'$root_colour'"')
[ "$got" -eq "$want" ] || fail "rising button shows $got pixels above the floor, want $want (rise.png)"
ok "rise: above the floor line the figure and the button show their whole outlines"
kill -CONT "$pid"

standing() {
  read -r figure fx fy fpixels < <(sized $fs $fs) && [ "$fx" -eq $((400 * k)) ] && [ "$fy" -eq $((floor - fs)) ]
}
until_ok 10 standing || fail "the figure did not come to stand on the floor line at $((400 * k))"
outline_scaled "$figure" 32 32 "the standing figure"
want=$(seen_pixels "$figure")
[ "$fpixels" -eq "$want" ] && [ $((207 * k * k - fpixels)) -le $(((k - 1) * 32 * k)) ] ||
  fail "standing figure's outline covers $fpixels pixels, want $want of $((207 * k * k))"
read -r button bx by bpixels < <(sized $bs $bs)
[ "$bx" -eq $((432 * k)) ] && [ "$by" -eq $((floor - 17 * k)) ] ||
  fail "button at $bx,$by after the rise, want $((432 * k)),$((floor - 17 * k))"
ok "figure $figure stands on the floor line at $fx,$fy, outline of $fpixels pixels; button at $bx,$by"

# The countdown: the balloon's strip is its one window lower than the 18-pixel ends.
strip_of() { awk -v k="$k" '$6 < 18 * k && $5 > 8 * k {print $3, $4, $5, $6; exit}'; }
strip() { shown | strip_of | grep .; }
until_ok 10 strip >/dev/null || fail "no speech balloon after the rise"
read -r sx sy sw sh < <(strip)
green_text() {
  shot balloon
  green=$(count_pixels balloon "$sx" "$sy" "$sw" "$sh" 'g > 150 && r < 100 && b < 100')
  [ "$green" -gt 20 ]
}
until_ok 5 green_text || fail "the balloon's strip at $sx,$sy (${sw}x$sh) shows no green text"
ok "balloon strip ${sw}x$sh at $sx,$sy shows green text ($green pixels)"
# The balloon is laid out afresh for each message of the countdown, so its windows are read
# from one listing, with a screenshot taken while that listing held. The game is stopped
# for the look, and stays stopped through the outlines' check of the look that held: a big
# screen's shot on a slow machine may take longer than a message stays, and the outlines'
# check longer than the countdown. The ends meet the strip edge to edge, their tops a
# logical pixel above its top.
why=''
balloon_lined_up() {
  local before after
  kill -STOP "$pid"
  before=$(shown)
  shot balloon
  after=$(shown)
  sx='' sh=''
  read -r sx sy sw sh < <(echo "$before" | strip_of)
  ends=$(echo "$before" | awk -v k="$k" '$6 == 18 * k && $5 <= 8 * k {print $3, $4, $5}')
  lw='' rw=''
  [ -n "${sh:-}" ] && read -r lx ly lw < <(echo "$ends" | awk -v x="$sx" '$1 + $3 == x')
  [ -n "${sh:-}" ] && read -r rx ry rw < <(echo "$ends" | awk -v x=$((sx + sw)) '$1 == x')
  if [ "$before" != "$after" ]; then why="the balloon moved while it was looked at"
  elif [ -z "${sh:-}" ]; then why="no balloon strip"
  elif [ -z "$lw" ] || [ -z "$rw" ]; then
    why="the balloon's ends do not meet its strip at x = $sx and $((sx + sw)): $ends"
  elif [ "$ly" -ne $((sy - k)) ] || [ "$ry" -ne "$ly" ]; then
    why="the balloon's ends stand at y = $ly and $ry, want $((sy - k)) (a logical pixel above the strip)"
  else return 0  # stopped still, for the outlines
  fi
  kill -CONT "$pid"
  return 1
}
until_ok 5 balloon_lined_up || fail "$why"
every_outline "countdown"
kill -CONT "$pid"
# Drawn at K, each block of K x K of an end shows one colour (a picture drawn smaller
# leaves blocks that cut through its pixels, and a plain block of the back colour beside it).
for end in "$lx $ly $lw" "$rx $ry $rw"; do
  read -r ex ey ew <<<"$end"
  mixed=$(convert "$keep/balloon.png" -crop "${ew}x$((18 * k))+$ex+$ey" +repage -depth 8 txt:- |
    awk -F'[:,() ]+' -v k="$k" 'NR > 1 { b = int($1 / k) "," int($2 / k)
      if (!(b in c)) c[b] = $4; else if (c[b] != $4) bad[b] = 1 } END { print length(bad) }')
  [ "$mixed" -eq 0 ] || fail "the balloon's end at $ex,$ey has $mixed blocks of ${k}x$k that are not one colour (balloon.png)"
done
ok "balloon: ends of ${lw} and ${rw} pixels meet the strip edge to edge, drawn in blocks of ${k}x$k"

# A dodge, once the countdown is over (a press during it is lost by design).
until_ok 15 eval '! strip >/dev/null' || fail "the balloon did not go away after the countdown"
standing_rects=$("$probe" rects "$figure")
xdotool mousemove $((bx + 9 * k)) $((by + 8 * k)) click 1
bent() { [ "$("$probe" rects "$figure")" != "$standing_rects" ]; }
until_ok 5 bent || fail "a press on the button did not change the figure's outline"
ok "dodge: a press on the button bends the figure ($("$probe" rects "$figure" | wc -l) rectangles)"
every_outline "dodge"

# The end: a bomb or the goal; the walk to the goal takes a little over two minutes.
t0=$(now_ms)
ending="the goal"
panel_back() { shown | awk -v id="$panel" -v x="$px" -v y="$py" '$1 == id && $3 == x && $4 == y' | grep -q .; }
game_over() {
  has_sized $((3 * k)) $((3 * k)) && ending="a bomb hit"  # the explosion's particles
  panel_back
}
until_ok 240 game_over || fail "the start panel did not return after the game"
until_ok 5 lacks_sized $fs $fs || fail "the figure is still shown after the game"
ok "game over by $ending after $(( ($(now_ms) - t0) / 1000 )) s; start panel back at $px,$py"

# The menu and the version dialog.
xdotool mousemove $((px + 9 * k)) $((py + 28 * k)) click 3
# The grab is asked only once the menu shows: asking takes it for a moment, and a menu that
# tried then would go without it.
menu_open() { shown | awk -v id="$panel" '$1 != id' | grep -q . && sleep 0.3 && "$probe" grabbed >/dev/null; }
until_ok 5 menu_open || fail "a right press on the start panel opened no menu"
ok "menu: a right press on the start panel opens it"
xdotool key Down Return
dialog() { shown | awk '$0 ~ / バージョン情報$/ {print $1; exit}' | grep .; }
until_ok 5 dialog >/dev/null || fail "choosing \"バージョン情報\" opened no window titled so"
dialog_id=$(dialog)
ok "menu: \"バージョン情報\" opens the dialog $dialog_id"
focused() { [ "$("$probe" focus)" = "$dialog_id" ]; }
until_ok 5 focused || fail "the version dialog did not get the keyboard focus"
xdotool key Return
until_ok 5 eval '! dialog >/dev/null' || fail "Enter did not close the version dialog"
ok "dialog: Enter closes it"

# The exit tile.
until_ok 5 panel_back || fail "the start panel is gone after the dialog"
xdotool mousemove $((px + 67 * k)) $((py + 28 * k)) click 1
t0=$(now_ms)
until ended; do
  [ $(( $(now_ms) - t0 )) -gt 1000 ] && fail "the game still runs a second after a click on the exit tile"
  sleep 0.01
done
took=$(( $(now_ms) - t0 ))
wait "$pid"
status=$?
pid=''
[ "$status" -eq 0 ] || fail "the game ended with status $status after a click on the exit tile"
ok "exit tile: the game ended with status 0 after $took ms"
rm -rf "$keep"
