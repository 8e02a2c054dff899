#!/usr/bin/env bash
# Sets up, builds and runs every test: the core on the headless backend, the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, the Qt backend and the real game
# on Xvfb with icewm, and the Windows build under wine. TARO_MATRIX=1 adds the desktop
# matrix (scripts/desktop-matrix.sh).
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test || exit 1
jobs=$(nproc)
failed=()

stage() {  # stage NAME CMD...
  local name=$1; shift
  echo "== $name"
  if "$@"; then echo "== $name: passed"; else echo "== $name: FAILED"; failed+=("$name"); fi
}

build() {  # build DIR CMAKE-ARGS...
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug "$@" >/dev/null && cmake --build "$dir" -j"$jobs" >/dev/null
}

core() { build build/test && ctest --test-dir build/test -j"$jobs" --output-on-failure -LE desktop; }
sanitized() {
  build build/asan -DTARO_SANITIZE=ON -DTARO_BENCH=OFF &&
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build/asan -j"$jobs" --output-on-failure -LE desktop
}
desktop() {
  for t in scripts/e2e/*.sh; do
    [ -e "$t" ] || continue
    echo "-- $t"
    bash scripts/with-desktop.sh bash "$t" build/test || return 1
  done
  if ctest --test-dir build/test -N -L desktop | grep -q "Test #"; then
    bash scripts/with-desktop.sh ctest --test-dir build/test --output-on-failure -L desktop || return 1
  fi
}
windows() { bash scripts/test-wine.sh; }
# Every desktop of the matrix; for now only when TARO_MATRIX=1 is set.
matrix() { bash scripts/desktop-matrix.sh build/test; }

stage "core tests" core
stage "sanitizers" sanitized
[ -x scripts/with-desktop.sh ] || [ -f scripts/with-desktop.sh ] && stage "desktop" desktop
[ -f scripts/test-wine.sh ] && stage "windows build under wine" windows
[ "${TARO_MATRIX:-0}" = 1 ] && stage "desktop matrix" matrix

if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all tests passed"
