#!/usr/bin/env bash
# The game leaves no trace on a display without a session bus: a run from the start to
# the exit tile, through the menu and the version dialog, under `strace -f` with no
# DBUS_SESSION_BUS_ADDRESS, an empty runtime folder and an empty home. It must start no
# other process (its threads are fine), open no file for writing, make or remove no file,
# and open no socket but its connections to the X display; the home stays empty.
#
#   scripts/with-desktop.sh bash scripts/e2e/no_side_effects.sh BUILD_DIR
set -u

build=$(cd "${1:?usage: no_side_effects.sh BUILD_DIR}" && pwd)
game=$build/yokeyoke
probe=$build/tools/window_probe/window_probe
source "$(dirname "$0")/../lib/x_checks.sh"
needs no_side_effects "$game" "$probe" -- strace xdotool

work=$(mktemp -d "${TMPDIR:-/tmp}/no-side-effects.XXXXXX")
tracer=''
cleanup() {
  [ -n "$tracer" ] && kill "$tracer" 2>/dev/null && wait "$tracer" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

on_fail() {
  [ -s "$work/game.err" ] && sed 's/^/     game: /' "$work/game.err"
  if [ -s "$work/trace.log" ]; then
    kept=$(mktemp "${TMPDIR:-/tmp}/no-side-effects-trace.XXXXXX")
    cp "$work/trace.log" "$kept" && echo "     the trace: $kept"
  fi
}

# A session with no bus: nothing names one, and the runtime folder holds no bus socket.
mkdir -m 700 "$work/home" "$work/runtime" "$work/cwd"
unset DBUS_SESSION_BUS_ADDRESS DBUS_STARTER_ADDRESS DBUS_STARTER_BUS_TYPE AT_SPI_BUS_ADDRESS
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
log=$work/trace.log
(cd "$work/cwd" && exec strace -f -qq -s 200 -o "$log" \
   -e trace=%process,socket,socketpair,connect,bind,listen,accept,accept4,open,openat,openat2,creat,truncate,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,link,linkat,symlink,symlinkat \
   "$game" 2>"$work/game.err") &
tracer=$!

game_pid() { awk '/execve\(/ {print $1; exit}' "$log" 2>/dev/null | grep .; }
until_ok 10 game_pid >/dev/null || fail "strace did not start the game"
pid=$(game_pid)
panel() {
  "$probe" list "$pid" | awk '$2 == "viewable" && $5 == 80 && $6 == 39 {print $1, $3, $4; exit}' | grep .
}
until_ok 20 panel >/dev/null || fail "no start panel under strace"
read -r _ px py < <(panel)
ok "the game under strace shows its start panel at $px,$py"

shown() { "$probe" list "$pid" | awk '$2 == "viewable"' | wc -l; }
before=$(shown)
xdotool mousemove $((px + 9)) $((py + 28)) click 3
# The menu is one more window (asking whether the keyboard is grabbed would take the grab
# for a moment, from a menu that tried then).
until_ok 5 eval '[ "$(shown)" -gt "$before" ]' || fail "a right press on the start panel opened no menu"
sleep 0.3
xdotool key Down Return
dialog() { "$probe" list "$pid" | awk '$2 == "viewable" && $0 ~ / バージョン情報$/' | grep -q .; }
until_ok 5 dialog || fail "the menu's first item opened no version dialog"
xdotool key Return
until_ok 5 eval '! dialog' || fail "Enter did not close the version dialog"
until_ok 5 panel >/dev/null || fail "the start panel is gone after the dialog"
ok "menu and version dialog opened and closed"

xdotool mousemove $((px + 67)) $((py + 28)) click 1
# strace follows every process the game starts, so it ends only when the last one does.
until_ok 10 eval '! kill -0 "$tracer" 2>/dev/null' ||
  fail "strace still runs 10 s after a click on the exit tile: a process outlived the game"
wait "$tracer"
status=$?
tracer=''
[ "$status" -eq 0 ] || fail "the game ended with status $status"
ok "exit tile: the game and everything it started ended, status 0"

# Processes: one program image, and every clone a thread of the game's.
execs=$(grep -c 'execve(' "$log")
[ "$execs" -eq 1 ] || fail "$execs execve calls, want the game's own: $(grep 'execve(' "$log" | sed -n 2p)"
forks=$(grep -E ' (clone3?|fork|vfork)\(' "$log" | grep -v 'CLONE_THREAD')
[ -z "$forks" ] || fail "the game started a process: $(head -n 1 <<<"$forks")"
ok "no other process; $(grep -cE ' clone3?\(' "$log") threads"

# Files: nothing opened to write (a failed attempt counts too), made, renamed or removed.
writes=$(grep -E ' (open|openat|openat2)\(' "$log" | grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND')
writes+=$(grep -E ' (creat|truncate|mkdir|mkdirat|rename|renameat|renameat2|unlink|unlinkat|link|linkat|symlink|symlinkat)\(' "$log" |
  grep -v ' = -1 EEXIST')  # a folder that is there already is not made
[ -z "$writes" ] || fail "the game writes files: $(head -n 1 <<<"$writes")"
left=$(find "$work/home" "$work/cwd" "$work/runtime" -mindepth 1)
[ -z "$left" ] || fail "the game left files: $(tr '\n' ' ' <<<"$left")"
ok "no file opened for writing, made or removed; home, runtime folder and working folder empty"

# Sockets: each one a connection to this display, nothing bound or listened on.
x_socket=".X11-unix/X${DISPLAY#*:}"
x_socket=${x_socket%%.[0-9]*}
sockets=$(grep -cE ' socket\(' "$log")
to_x=$(grep -E ' connect\(' "$log" | grep -F "$x_socket\"" | grep -c ') = 0')
others=$(grep -E ' (connect|bind|listen|accept4?|socketpair)\(' "$log" | grep -vF "$x_socket\"")
[ -z "$others" ] || fail "a socket other than the display's: $(head -n 1 <<<"$others")"
[ "$sockets" -eq "$to_x" ] || fail "$sockets sockets opened, only $to_x connected to the display"
ok "no socket but the display's: $sockets connections to $x_socket"
