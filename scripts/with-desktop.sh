#!/usr/bin/env bash
# Runs a command on a throw-away X desktop: Xvfb (1024x768x24, 96 dpi) on a free display
# with icewm and its taskbar along the bottom edge. Returns the command's status.
#
#   scripts/with-desktop.sh CMD [ARG...]
#
# TARO_DESKTOP_SIZE (e.g. 1280x1024), TARO_TASKBAR_TOP=1 and TARO_DESKTOP_DPI (e.g. 192,
# also set as Xft.dpi, as a scaled desktop sets it) change the desktop; the
# desktop's root window is black so that screenshots show windows against a plain colour.
set -u

if [ $# -eq 0 ]; then
  echo "usage: $0 CMD [ARG...]" >&2
  exit 2
fi
for tool in Xvfb icewm xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "with-desktop: $tool is not installed" >&2
    exit 2
  fi
done

size=${TARO_DESKTOP_SIZE:-1024x768}
dpi=${TARO_DESKTOP_DPI:-96}
work=$(mktemp -d "${TMPDIR:-/tmp}/with-desktop.XXXXXX")
xvfb_pid='' wm_pid=''

# Asks a process to end and, if it is still busy (say with a backlog of events) after two
# seconds, makes it.
stop() {
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 40); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}

cleanup() {
  stop "$wm_pid"
  stop "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A desktop session has a private runtime directory; toolkits warn without one.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  mkdir -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR="$work/runtime"
fi

# Xvfb picks a free display itself and writes its number once it accepts connections.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 "${size}x24" -dpi "$dpi" -br -nolisten tcp -noreset \
  3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
if ! read -r -t 10 num <"$work/displayfd" || [ -z "$num" ]; then
  echo "with-desktop: Xvfb did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 2
fi
export DISPLAY=":$num"
if [ "$dpi" != 96 ]; then
  command -v xrdb >/dev/null || { echo "with-desktop: xrdb is not installed" >&2; exit 2; }
  echo "Xft.dpi: $dpi" | xrdb -merge
fi

# A private icewm configuration: the taskbar at the bottom (or top), nothing that pops up.
mkdir -p "$work/icewm"
cat >"$work/icewm/preferences" <<PREFS
ShowTaskBar=1
TaskBarAtTop=${TARO_TASKBAR_TOP:-0}
TaskBarAutoHide=0
ShowWelcome=0
ShowWorkspaceStatus=0
TaskBarShowWorkspaces=0
TaskBarShowTray=0
TaskBarShowMailboxStatus=0
TaskBarShowCPUStatus=0
TaskBarShowNetStatus=0
TaskBarShowMEMStatus=0
TaskBarShowApm=0
TaskBarShowClock=0
DesktopBackgroundColor=""
PREFS
ICEWM_PRIVCFG="$work/icewm" icewm >"$work/icewm.log" 2>&1 &
wm_pid=$!

# Up means: the window manager announced itself and the work area excludes its taskbar.
height=${size#*x}
ready=0
for _ in $(seq 200); do
  if ! kill -0 "$wm_pid" 2>/dev/null; then break; fi
  area=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= *//p' | cut -d, -f4 | tr -d ' ')
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
     [ -n "$area" ] && [ "$area" -lt "$height" ]; then
    ready=1
    break
  fi
  sleep 0.05
done
if [ "$ready" -ne 1 ]; then
  echo "with-desktop: icewm did not come up" >&2
  cat "$work/icewm.log" >&2
  exit 2
fi

"$@"
status=$?
exit "$status"
