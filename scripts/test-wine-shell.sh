#!/usr/bin/env bash
# The Windows game on wine's own shell desktop, with its taskbar, the nearest thing to a
# Windows desktop here (run by scripts/test-wine.sh inside scripts/with-desktop.sh). Seen
# from the Windows side (tools/shell_probe): the start panel on the taskbar's top edge and
# centred; no taskbar button of the game's, on the title and in play; the panel back above
# Notepad shown over it; a game; the version dialog from the menu closed by its OK and by
# its close box, the game playing on; a polite close (WM_CLOSE to a sprite, as taskkill
# without /f and Task Manager send it) ending with status 0; the exit tile, status 0.
#
#   scripts/test-wine-shell.sh BUILD-DIR WINE WINESERVER [SHOTS-DIR]
#       (DISPLAY and WINEPREFIX set; screenshots of the desktop go to SHOTS-DIR if given)
set -uo pipefail
cd "$(dirname "$0")/.."
build=$1 wine=$2 wineserver=$3 shots=${4:-}
for tool in xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "test-wine-shell: $tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/wine-shell.XXXXXX")
shell='' game='' notepad=''
finish() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "$notepad" ] && kill "$notepad" 2>/dev/null
  [ -n "$shell" ] && kill "$shell" 2>/dev/null
  "$wineserver" -k 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
fail() {
  echo "test-wine-shell: $*" >&2
  [ -n "${pid:-}" ] && "$wine" "$probe" windows "$pid" 2>/dev/null | tr -d '\r' >&2
  [ -s "$work/game.log" ] && tail -n 20 "$work/game.log" >&2
  exit 1
}

probe=$work/shell_probe.exe
x86_64-w64-mingw32-g++-posix -std=c++20 -O1 -static -o "$probe" tools/shell_probe/shell_probe.cpp ||
  fail "cannot build the Windows-side probe"
p() { "$wine" "$probe" "$@" 2>/dev/null | tr -d '\r'; }
shot() { [ -n "$shots" ] && import -window root "$shots/$1.png" 2>/dev/null; }

# Every program of the prefix on the one desktop named "shell", the one wine gives a taskbar.
"$wine" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d shell /f >/dev/null 2>&1
"$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v shell /d 1280x800 /f >/dev/null 2>&1
"$wineserver" -w
"$wine" explorer /desktop=shell,1280x800 >"$work/shell.log" 2>&1 &
shell=$!
# The taskbar along the desktop's bottom edge: the floor is its top edge.
for _ in $(seq 100); do
  read -r _ bottom _ _ < <(p taskbar)
  [ "${bottom:-0}" -gt 0 ] && break
  sleep 0.2
done
[ "${bottom:-0}" -gt 0 ] && [ "$bottom" -lt 800 ] || fail "wine's shell desktop shows no taskbar"
# click X Y [BUTTON]: a click at a point of wine's desktop, by the X server, as a user's
# mouse makes it (input sent from the Windows side takes another way through wine).
read -r ox oy < <(xwininfo -name 'shell - Wine desktop' |
  awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {print x, $NF}')
[ -n "${oy:-}" ] || fail "no X window of wine's shell desktop"
click() { xdotool mousemove $((ox + $1)) $((oy + $2)) click "${3:-1}"; }

# start: the game's unix pid in `game`, its Windows pid in `pid`, its panel's place in px py.
start() {
  "$wine" "$build/yokeyoke.exe" >"$work/game.log" 2>&1 &
  game=$!
  pid=$(p pid yokeyoke.exe 30) || fail "the game did not start"
  read -r px py < <(p find "$pid" 80 39 30) || fail "the start panel did not appear"
}
# buttons WHAT: no window of the game's gets a taskbar button.
# Both as the probe reads the windows (owner, style) and as wine's taskbar shows buttons:
# its own and one for each other program's window (`others`), a moment given to it.
buttons() {
  local n
  n=$(p windows "$pid" | awk '$8 == 1' | wc -l)
  [ "$n" -eq 0 ] || fail "$n windows of the game's get a taskbar button $1"
  sleep 0.5
  n=$(p buttons)
  [ "$n" -eq $((base + others)) ] ||
    fail "wine's taskbar shows $n buttons $1, not $((base + others))"
}
# ended WHAT: the game ends with status 0 within 10 s.
ended() {
  local status
  for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game" 2>/dev/null && fail "the game still runs after $1"
  wait "$game"
  status=$?
  game=''
  [ "$status" -eq 0 ] || fail "the game ended with status $status after $1"
}

base=$(p buttons) others=0
start
echo "wine shell desktop: taskbar top $bottom (work area $(p workarea)), start panel at $px,$py"
[ "$((py + 39))" -eq "$bottom" ] || fail "the start panel does not stand on the taskbar: y $py"
[ "$px" -eq $(((1280 - 80) / 2)) ] || fail "the start panel is not centred: x $px"
buttons "on the title"

# Notepad shown over the panel: the panel comes back above it, within a pass. It is placed
# through the place Notepad saves and opened there, not moved over the panel afterwards:
# of a window's show, move, restack and focus wine 8.0 reports to the hooks only the
# focus, so a window moved over the panel does not wake the idle title under wine, while
# one opened over it does. Over the panel down to its 30th row, clear of the taskbar.
# Started here, not by the probe, so that it holds no pipe of the script's open.
nx=$((px - 100)) ny=$((py - 150))
for v in "iWindowPosX $nx" "iWindowPosY $ny" "iWindowPosDX 400" "iWindowPosDY 180"; do
  "$wine" reg add 'HKCU\Software\Microsoft\Notepad' /v "${v% *}" /t REG_DWORD /d "${v#* }" /f \
    >/dev/null 2>&1
done
"$wine" notepad >/dev/null 2>&1 </dev/null &
notepad=$!
npid=$(p pid notepad.exe 30) || fail "Notepad did not start"
read -r nwx nwy _ _ < <(p main "$npid" 30) || fail "Notepad's window did not appear"
[ "$nwx" -eq "$nx" ] && [ "$nwy" -eq "$ny" ] || fail "Notepad is at $nwx,$nwy, not over the panel"
others=1
back=''
for _ in $(seq 20); do
  [ "$(p top $((px + 10)) $((py + 25)))" = "$pid" ] && { back=1; break; }
  sleep 0.1
done
shot shell-notepad
[ -n "$back" ] || fail "the start panel stayed under Notepad"
buttons "with Notepad open"
echo "the start panel came back above Notepad, shown over it at $nx,$ny; wine's taskbar shows $((base + others)) buttons, none of the game's"

# A game: a press on the panel's left zone, where it lies over Notepad (the press lands on
# the panel only if the X server has it on top too). The figure rises out of the taskbar
# to stand on its top edge; still no button.
click $((px + 10)) $((py + 25))
read -r _ fy < <(p find "$pid" 32 32 20) || fail "no figure after a press on the left zone"
first=$fy
for _ in $(seq 50); do
  [ "$fy" -eq $((bottom - 32)) ] && break
  read -r _ fy < <(p find "$pid" 32 32 1) || fail "the figure went during its rise"
done
[ "$fy" -eq $((bottom - 32)) ] || fail "the figure did not come to stand on the taskbar: y $fy"
shot shell-play
buttons "in play"
for _ in $(seq 50); do
  [ -z "$(p find "$pid" 80 39 0)" ] && break
  sleep 0.1
done
[ -z "$(p find "$pid" 80 39 0)" ] || fail "the start panel stayed during the game"
read -r px py < <(p find "$pid" 80 39 120) || fail "the start panel did not come back after the game"
echo "a game was played: the figure rose from y $first to stand at $fy; the panel is back at $px,$py"

# menu: the version dialog from the panel's menu (Down to its first item, the version,
# then Enter); its hwnd in `dialog`.
menu() {
  click $((px + 10)) $((py + 25)) 3
  sleep 0.5
  p key 0x28
  p key 0x0D
  dialog=''
  for _ in $(seq 30); do
    dialog=$(p windows "$pid" | awk '$4 > 200 && $5 > 60 {print $1}' | head -n 1)
    [ -n "$dialog" ] && break
    sleep 0.1
  done
  [ -n "$dialog" ] || fail "the version dialog did not open from the menu"
}
# closed HOW: the dialog went, the game plays on.
closed() {
  for _ in $(seq 30); do
    p windows "$pid" | grep -q "^$dialog " || break
    sleep 0.1
  done
  p windows "$pid" | grep -q "^$dialog " && fail "the version dialog stayed after $1"
  kill -0 "$game" 2>/dev/null || fail "$1 ended the game"
}
menu
shot shell-dialog
buttons "with the dialog up"
p key 0x0D  # its OK, the default button
closed "its OK"
# Its own close box closes the dialog alone, unlike a close of a sprite.
menu
"$wine" "$probe" close-window "$dialog" >/dev/null 2>&1
closed "its close box"
echo "the version dialog opened from the menu and closed by its OK, then by its close box; the game plays on"

# A polite close of a sprite, the panel, as taskkill without /f and Task Manager's End
# task send it.
panel=$(p windows "$pid" | awk '$4 == 80 && $5 == 39 {print $1}')
[ -n "$panel" ] || fail "no start panel to close"
"$wine" "$probe" close-window "$panel" >/dev/null 2>&1 || fail "WM_CLOSE could not be posted"
ended "a polite close"
echo "a polite close ended the game with status 0"

# The exit tile.
start
click $((px + 67)) $((py + 28))
ended "a click on the exit tile"
echo "the exit tile ended the game with status 0"
exit 0
