#!/usr/bin/env bash
# The real game on the Qt backend under Memcheck: the autopilot starts a game, lets a bomb
# hit (the explosion, the sinks, the title again) and starts the next, then ends the game.
# Fails on a memory error or a definite leak; the suppressions cover library internals only.
#
#   scripts/e2e/valgrind.sh BUILD_DIR     (on an X display, e.g. inside with-desktop.sh)
set -uo pipefail
build=${1:?usage: valgrind.sh BUILD_DIR}
here=$(dirname "$0")
pilot=$build/tools/autopilot/autopilot
if ! command -v valgrind >/dev/null 2>&1; then
  echo "valgrind: valgrind is not installed (Debian: valgrind)" >&2
  exit 1
fi
if [ ! -x "$pilot" ]; then
  echo "valgrind: $pilot is not built" >&2
  exit 1
fi
log=$(mktemp "${TMPDIR:-/tmp}/valgrind.XXXXXX")
trap 'rm -f "$log"' EXIT

# 20 s of play with no dodge; the toolkit's forked helpers are not followed.
valgrind --quiet --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
  --error-exitcode=99 \
  --child-silent-after-fork=yes --num-callers=30 --suppressions="$here/valgrind.supp" \
  --log-file="$log" "$pilot" 20 0
status=$?
cat "$log"
if [ "$status" -ne 0 ]; then
  echo "valgrind: FAILED (status $status)"
  exit 1
fi
echo "valgrind: no memory errors and no definite leaks"
