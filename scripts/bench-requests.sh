#!/usr/bin/env bash
# The game's X requests as the X server sees them: the autopilot plays whole games that end
# in crashes (it never presses) through xtrace, which marks each pass's end in the game's
# request stream; tools/x_requests counts the requests and prints key=value lines.
#
#   scripts/bench-requests.sh BUILD_DIR [GAMES]   (on an X display, e.g. in with-desktop.sh)
#
# GAMES defaults to TARO_BENCH_CRASH_GAMES or 3. TARO_BENCH_AGAINST=DIR plays the autopilot
# in DIR (another build's) and counts with this build's x_requests.
set -euo pipefail
build=$1
games=${2:-${TARO_BENCH_CRASH_GAMES:-3}}
autopilot=${TARO_BENCH_AGAINST:-$build/tools/autopilot}/autopilot
count=$build/tools/x_requests/x_requests
for need in xtrace "$autopilot" "$count"; do
  command -v "$need" >/dev/null || { echo "bench-requests: $need is missing" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/bench-requests.XXXXXX")
socket=''
trap 'rm -rf "$work"; [ -z "$socket" ] || rm -f "$socket"' EXIT

# xtrace serves a display of its own and leaves its socket behind: a free number, removed after.
n=$((300 + RANDOM % 600))
while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
socket=/tmp/.X11-unix/X$n
TARO_MARK_PASSES=1 timeout 600 xtrace -n -s -b -d "$DISPLAY" -D ":$n" -o "$work/trace" -- \
  "$autopilot" 0 0 "$games" >"$work/pilot" 2>"$work/pilot.err" ||
  { echo "bench-requests: the traced game failed:" >&2; tail -5 "$work/pilot.err" >&2; exit 1; }
"$count" "$work/trace" "$work/pilot"
