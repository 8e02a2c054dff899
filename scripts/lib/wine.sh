# Finds Debian's 64-bit wine; sourced, not run. find_wine sets `wine` and `wineserver` to
# the programs, or returns false when wine is not installed (Debian: wine64).
find_wine() {
  wine='' wineserver=''
  local w s
  for w in /usr/lib/wine/wine64 "$(command -v wine64 2>/dev/null)" "$(command -v wine 2>/dev/null)"; do
    if [ -n "$w" ] && [ -x "$w" ]; then wine=$w; break; fi
  done
  for s in /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver "$(command -v wineserver 2>/dev/null)"; do
    if [ -n "$s" ] && [ -x "$s" ]; then wineserver=$s; break; fi
  done
  [ -n "$wine" ] && [ -n "$wineserver" ]
}
