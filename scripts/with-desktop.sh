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
screen_w=${size%x*} screen_h=${size#*x}
work=$(mktemp -d "${TMPDIR:-/tmp}/with-desktop.XXXXXX")
source "$(dirname "$0")/matrix/desktop.sh"

# Asks a process to end and, if it is still busy (say with a backlog of events) after two
# seconds, makes it.
stop() {
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 40); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}

cleanup() {
  local i
  # The window manager first, the X server last.
  for (( i = ${#started[@]} - 1; i >= 0; i-- )); do stop "${started[i]}"; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A desktop session has a private runtime directory; toolkits warn without one.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  mkdir -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR="$work/runtime"
fi

if ! start_xvfb "$size" "$dpi" "$work/xvfb.log" -br; then
  echo "with-desktop: Xvfb did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 2
fi
if [ "$dpi" != 96 ]; then
  command -v xrdb >/dev/null || { echo "with-desktop: xrdb is not installed" >&2; exit 2; }
  echo "Xft.dpi: $dpi" | xrdb -merge
fi

if ! start_desktop "$([ "${TARO_TASKBAR_TOP:-0}" = 1 ] && echo icewm-top || echo icewm)"; then
  echo "with-desktop: icewm did not come up" >&2
  cat "$work/icewm.log" >&2
  exit 2
fi

"$@"
status=$?
exit "$status"
