#!/usr/bin/env bash
# Sets up, builds and runs every test: the core on the headless backend, the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, the Qt backend and the real game
# on Xvfb with icewm (at 96 dpi, and scaled: scripts/e2e-scaled.sh), the Windows build
# under wine, the packages, and the real game under every desktop of the desktop matrix
# (scripts/desktop-matrix.sh, a few desktops side by side).
#
# Every stage runs, and one that cannot run fails and says what is missing. A stage is
# left out only on purpose: TARO_SKIP="desktop windows" (any of core, sanitizers, desktop,
# windows, packages, matrix), and the last line then names what was skipped.
set -uo pipefail
cd "$(dirname "$0")/.."

stages=(core sanitizers desktop windows packages matrix)
skip=()
skip_list=${TARO_SKIP:-}
for s in ${skip_list//,/ }; do
  if [[ " ${stages[*]} " != *" $s "* ]]; then
    echo "test.sh: TARO_SKIP names no stage '$s' (stages: ${stages[*]})" >&2
    exit 2
  fi
  skip+=("$s")
done
skipped() { [[ " ${skip[*]} " == *" $1 "* ]]; }

bash scripts/setup.sh test || exit 1
jobs=$(nproc)
failed=()

stage() {  # stage KEY NAME CMD...
  local key=$1 name=$2; shift 2
  if skipped "$key"; then echo "== $name: SKIPPED (TARO_SKIP)"; return; fi
  echo "== $name"
  if "$@"; then echo "== $name: passed"; else echo "== $name: FAILED"; failed+=("$name"); fi
}

build() {  # build DIR CMAKE-ARGS...
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug "$@" >/dev/null && cmake --build "$dir" -j"$jobs" >/dev/null
}

# The desktop tests are built in the test build unless that stage is skipped.
desktop_tests=ON
skipped desktop && desktop_tests=OFF
core() {
  build build/test -DTARO_QT=ON -DTARO_DESKTOP_TESTS=$desktop_tests &&
    ctest --test-dir build/test -j"$jobs" --output-on-failure --no-tests=error -LE desktop
}
sanitized() {
  build build/asan -DTARO_SANITIZE=ON -DTARO_BENCH=OFF -DTARO_QT=ON -DTARO_DESKTOP_TESTS=OFF &&
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build/asan -j"$jobs" --output-on-failure --no-tests=error -LE desktop
}
desktop() {
  if skipped core; then build build/test -DTARO_QT=ON -DTARO_DESKTOP_TESTS=ON || return 1; fi
  local scripts=(scripts/e2e/*.sh)
  if [ ! -e "${scripts[0]}" ]; then
    echo "desktop: no end-to-end scripts in scripts/e2e" >&2
    return 1
  fi
  local t status=0
  for t in "${scripts[@]}"; do
    echo "-- $t"
    bash scripts/with-desktop.sh bash "$t" build/test || status=1
  done
  echo "-- scripts/e2e-scaled.sh (the game on scaled desktops)"
  bash scripts/e2e-scaled.sh build/test || status=1
  # Each test starts its own desktop (the test's command goes through with-desktop.sh).
  ctest --test-dir build/test --output-on-failure --no-tests=error -L desktop || status=1
  return "$status"
}
windows() { bash scripts/test-wine.sh; }
# Every desktop of the matrix, on the test build.
matrix() {
  if skipped core && skipped desktop; then build build/test -DTARO_QT=ON -DTARO_DESKTOP_TESTS=OFF || return 1; fi
  bash scripts/desktop-matrix.sh build/test
}

stage core "core tests" core
stage sanitizers "sanitizers" sanitized
stage desktop "desktop" desktop
stage windows "windows build under wine" windows
stage packages "packages" bash scripts/test-package.sh
stage matrix "desktop matrix" matrix

if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
if [ ${#skip[@]} -gt 0 ]; then
  echo "all tests passed that ran; skipped on purpose (TARO_SKIP): ${skip[*]}"
else
  echo "all tests passed"
fi
