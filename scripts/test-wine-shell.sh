#!/usr/bin/env bash
# The Windows game on wine's own shell desktop, with its taskbar, the nearest thing to a
# Windows desktop here (run by scripts/test-wine.sh inside scripts/with-desktop.sh). Seen
# from the Windows side (tools/shell_probe): the start panel on the taskbar's top edge and
# centred; no taskbar button of the game's, on the title and in play; the panel back above
# Notepad opened over it; a game; the version dialog opened and closed by its close box,
# the game playing on; a polite close (WM_CLOSE to every window, as taskkill and Task
# Manager send it) ending with status 0; the exit tile ending with status 0.
#
#   scripts/test-wine-shell.sh BUILD-DIR WINE WINESERVER [SHOTS-DIR]
#       (DISPLAY and WINEPREFIX set; screenshots of the desktop go to SHOTS-DIR if given)
set -uo pipefail
cd "$(dirname "$0")/.."
build=$1 wine=$2 wineserver=$3 shots=${4:-}

work=$(mktemp -d "${TMPDIR:-/tmp}/wine-shell.XXXXXX")
shell='' game=''
finish() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "$shell" ] && kill "$shell" 2>/dev/null
  "$wineserver" -k 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
fail() {
  echo "test-wine-shell: $*" >&2
  [ -n "${pid:-}" ] && "$wine" "$probe" windows "$pid" 2>/dev/null | tr -d '\r' >&2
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

# start: the game's unix pid in `game`, its Windows pid in `pid`, its panel's place in px py.
start() {
  "$wine" "$build/yokeyoke.exe" >"$work/game.log" 2>&1 &
  game=$!
  pid=$(p pid yokeyoke.exe 30) || fail "the game did not start"
  read -r px py < <(p find "$pid" 80 39 30) || fail "the start panel did not appear"
}
# buttons WHAT: no window of the game's gets a taskbar button.
buttons() {
  local n
  n=$(p windows "$pid" | awk '$8 == 1' | wc -l)
  [ "$n" -eq 0 ] || fail "$n taskbar buttons of the game's $1"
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

start
echo "wine shell desktop: taskbar top $bottom (work area $(p workarea)), start panel at $px,$py"
[ "$((py + 39))" -eq "$bottom" ] || fail "the start panel does not stand on the taskbar: y $py"
[ "$px" -eq $(((1280 - 80) / 2)) ] || fail "the start panel is not centred: x $px"
buttons "on the title"

# Notepad opened over the panel: the panel comes back above it, within a pass.
notepad=$(p notepad $((px - 100)) $((py - 150)) 400 300) || fail "Notepad did not start"
back=''
for _ in $(seq 20); do
  [ "$(p top $((px + 10)) $((py + 25)))" = "$pid" ] && { back=1; break; }
  sleep 0.1
done
shot shell-notepad
[ -n "$back" ] || fail "the start panel stayed under Notepad"
echo "the start panel came back above Notepad"

# A game: a press on the left zone; the figure rises, and still no button.
p click $((px + 10)) $((py + 25))
p find "$pid" 32 32 20 >/dev/null || fail "no figure after a press on the left zone"
sleep 1
shot shell-play
buttons "in play"
for _ in $(seq 600); do
  [ "$(p find "$pid" 32 32 0)" = '' ] && break
  sleep 0.1
done
read -r px py < <(p find "$pid" 80 39 60) || fail "the start panel did not come back after the game"
echo "a game was played; the panel is back at $px,$py"

# The version dialog, from the menu; its close box closes it alone.
p click $((px + 10)) $((py + 25)) right
sleep 0.5
p key 0x28  # Down: the first item, the version
p key 0x0D
sleep 1
dialog=$(p windows "$pid" | awk '$8 == 0 && $5 > 60 && $4 > 200 {print $1}' | head -n 1)
[ -n "$dialog" ] || fail "the version dialog did not open"
shot shell-dialog
buttons "with the dialog up"
"$wine" "$probe" close-window "$dialog" >/dev/null 2>&1
sleep 1
kill -0 "$game" 2>/dev/null || fail "closing the dialog ended the game"
echo "the version dialog opened and closed; the game plays on"

# A polite close, as taskkill without /f and Task Manager's End task send it.
p close "$pid" >/dev/null || fail "no window of the game's to close"
ended "a polite close"
echo "a polite close ended the game with status 0"

# The exit tile.
start
p click $((px + 68)) $((py + 28))
ended "a click on the exit tile"
echo "the exit tile ended the game with status 0"
kill "$notepad" 2>/dev/null
exit 0
