#!/usr/bin/env bash
# Cross-builds the Windows programs with mingw-w64 and runs them under wine on a throw-away
# X desktop (scripts/with-desktop.sh): the front-end and game tests, the Win32 backend's tests and the
# game itself end to end (scripts/test-wine-e2e.sh). Installs nothing; it needs
# x86_64-w64-mingw32-g++-posix, wine64, Xvfb and icewm (scripts/setup.sh test has them).
#
#   scripts/test-wine.sh [BUILD-DIR]     (default: build/win32)
set -uo pipefail
cd "$(dirname "$0")/.."

# On a desktop of its own, in a fresh wine prefix: the game on wine's shell desktop
# (scripts/test-wine-shell.sh; also needs xdotool; screenshots to TARO_SHOTS_DIR if set).
if [ "${1:-}" = --on-shell-desktop ]; then
  export WINEPREFIX="$5" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  "$3" wineboot -i >"$WINEPREFIX.boot.log" 2>&1 || { cat "$WINEPREFIX.boot.log" >&2; exit 1; }
  "$4" -w
  bash scripts/test-wine-shell.sh "$2" "$3" "$4" ${TARO_SHOTS_DIR:+"$TARO_SHOTS_DIR"}
  exit
fi

# On the desktop, in a fresh wine prefix: every program, each in its turn.
if [ "${1:-}" = --on-desktop ]; then
  build=$2 wine=$3 wineserver=$4
  export WINEPREFIX="$5" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if ! "$wine" wineboot -i >"$WINEPREFIX.boot.log" 2>&1; then
    echo "test-wine: wineboot failed" >&2
    cat "$WINEPREFIX.boot.log" >&2
    exit 1
  fi
  "$wineserver" -w
  failed=0
  for exe in "$build/tests/frontend_tests.exe" "$build/tests/game_tests.exe" \
             "$build/tests/win32/win32_tests.exe"; do
    if [ ! -f "$exe" ]; then
      echo "test-wine: $exe was not built" >&2
      failed=1
      continue
    fi
    echo "-- $(basename "$exe")"
    timeout 600 "$wine" "$exe" || failed=1
  done
  echo "-- yokeyoke.exe end to end"
  bash scripts/test-wine-e2e.sh "$build/yokeyoke.exe" "$wine" "$wineserver" || failed=1
  bash scripts/test-wine-completion.sh "$build" "$wine" "$wineserver" || failed=1
  # The .exe as Windows reads it: its manifest, version strings and icon images, read by
  # tools/exe_check from the file, and its header, imports and resource tree as objdump
  # lists them.
  echo "-- yokeyoke.exe's resources and header"
  check=$(dirname "$WINEPREFIX")/exe_check
  if ! c++ -std=c++20 -O1 -I. -o "$check" tools/exe_check/*.cpp; then
    echo "test-wine: cannot build tools/exe_check" >&2
    failed=1
  elif ! x86_64-w64-mingw32-objdump -p "$build/yokeyoke.exe" >"$check.objdump"; then
    echo "test-wine: objdump cannot read the .exe" >&2
    failed=1
  else
    "$check" "$build/yokeyoke.exe" LICENSE "$check.objdump" || failed=1
  fi
  # The prefix's DPI scaled: each logical pixel k x k.
  for dpi_k in "144 2" "192 2"; do
    read -r dpi k <<<"$dpi_k"
    echo "-- yokeyoke.exe end to end at $dpi dpi"
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    "$wineserver" -w
    bash scripts/test-wine-e2e.sh "$build/yokeyoke.exe" "$wine" "$wineserver" "$k" \
      "$build/tools/outline_catalogue/outline_catalogue.exe" || failed=1
  done
  "$wineserver" -k 2>/dev/null
  exit "$failed"
fi

build=${1:-build/win32}
cxx=x86_64-w64-mingw32-g++-posix
if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "test-wine: $cxx is not installed (Debian: g++-mingw-w64-x86-64-posix)" >&2
  exit 1
fi
source scripts/lib/wine.sh
if ! find_wine; then
  echo "test-wine: wine is not installed (Debian: wine64)" >&2
  exit 1
fi

echo "-- cross build in $build"
mkdir -p "$build"
if ! cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
     -DCMAKE_BUILD_TYPE=Release >"$build/configure.log" 2>&1; then
  cat "$build/configure.log" >&2
  exit 1
fi
if ! cmake --build "$build" -j"$(nproc)" >"$build/build.log" 2>&1; then
  cat "$build/build.log" >&2
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/test-wine.XXXXXX")
trap 'rm -rf "$work"' EXIT
bash scripts/with-desktop.sh bash "$0" --on-desktop "$(realpath "$build")" "$wine" "$wineserver" \
  "$work/prefix"
status=$?
# wine's shell desktop with its taskbar, in a prefix of its own: its 1280 x 800 desktop
# window needs a larger X screen than the default.
echo "-- yokeyoke.exe on wine's shell desktop"
TARO_DESKTOP_SIZE=1600x1024 bash scripts/with-desktop.sh bash "$0" --on-shell-desktop \
  "$(realpath "$build")" "$wine" "$wineserver" "$work/shell-prefix" || status=1
exit "$status"
