# What the end-to-end scripts share; sourced, not run. One line per check (ok, fail), polling
# (until_ok), and the game's windows and pixels as the X server has them. The caller sets,
# where it uses them: probe (a built tools/window_probe), pid (the game's process, whose id
# its windows carry) and keep (a folder for screenshots and the game's log, game.log, kept
# on a failure). A caller with more to say on a failure defines on_fail.

ok() { echo "ok   $*"; }
fail() {
  if [ -n "${keep:-}" ]; then
    import -window root "$keep/failure.png" 2>/dev/null
    echo "FAIL $*"
    echo "     screenshot: $keep/failure.png (the folder keeps the other shots and the game's log)"
    if [ -s "$keep/game.log" ]; then sed 's/^/     game: /' "$keep/game.log"; fi
  else
    echo "FAIL $*"
  fi
  if declare -F on_fail >/dev/null; then on_fail; fi
  exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/until_ok.sh"
# needs WHO FILE... [-- TOOL...]: exits 2 naming the first file not built or tool not
# installed, so that a missing part fails the stage with what is missing.
needs() {
  local who=$1 tool; shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    [ -x "$1" ] || { echo "$who: $1 is not built" >&2; exit 2; }
    shift
  done
  [ $# -gt 0 ] && shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$who: $tool is not installed" >&2; exit 2; }
  done
}
running() { [ -e "/proc/$1" ] && ! grep -q ') Z' "/proc/$1/stat"; }

# The game's viewable windows, one line each: ID MAP X Y W H PIXELS RECTS TYPE TITLE.
shown() { "$probe" list "$pid" | awk '$2 == "viewable"'; }
# The first viewable window of a size, as "ID X Y PIXELS"; false if there is none.
sized() {
  local line
  line=$(shown | awk -v w="$1" -v h="$2" '$5 == w && $6 == h {print $1, $3, $4, $7; exit}')
  [ -n "$line" ] && echo "$line"
}

shot() { import -window root "$keep/$1.png" || fail "cannot take a screenshot"; }
# count_pixels SHOT X Y W H AWK-TEST: pixels of the area whose r, g, b pass the test.
count_pixels() {
  convert "$keep/$1.png" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- |
    awk -F'[(),]' 'NR > 1 { r = $3; g = $4; b = $5; if ('"$6"') n++ } END { print n + 0 }'
}
