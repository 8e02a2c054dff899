#!/usr/bin/env bash
# The packages as a user gets them. Builds dist/ (scripts/package.sh), then: the Debian
# package through desktop-file-validate, appstreamcli and lintian (errors fail, warnings
# are listed); installed on a throw-away root with dpkg -x (a real dpkg -i, and dpkg -r
# after, when CI=true and root), its command line, and the installed game started on
# Xvfb until its start panel stands on the floor line; the Windows zip unpacked and its
# .exe checked the same way under wine. One line per check; the first failure ends it.
#
#   scripts/test-package.sh
set -uo pipefail
cd "$(dirname "$0")/.."

ok() { echo "ok   $*"; }
fail() { echo "FAIL $*" >&2; exit 1; }

# expect_cli NAME VERSION CMD...: --version prints "yokeyoke VERSION", --help exits 0,
# any other argument exits 2 with one line on standard error and nothing on output.
expect_cli() {
  local name=$1 version=$2 out err status; shift 2
  out=$("$@" --version 2>/dev/null) status=$?
  [ "$status" -eq 0 ] && [ "$out" = "yokeyoke $version" ] ||
    fail "$name --version: status $status, printed '$out'; want 'yokeyoke $version'"
  out=$("$@" --help 2>/dev/null) status=$?
  [ "$status" -eq 0 ] && [[ "$out" == "Usage: yokeyoke "* ]] ||
    fail "$name --help: status $status, printed '${out%%$'\n'*}'"
  err=$("$@" --frobnicate 2>&1 >/dev/null) status=$?
  out=$("$@" --frobnicate 2>/dev/null)
  [ "$status" -eq 2 ] && [ -z "$out" ] && [ "$(printf '%s\n' "$err" | grep -c .)" -eq 1 ] ||
    fail "$name --frobnicate: status $status, output '$out', errors '$err'; want 2, none, one line"
  ok "$name: --version prints 'yokeyoke $version', --help exits 0, a wrong argument exits 2"
}

# On the desktop: the installed game, then the .exe under wine, each until its panel shows.
if [ "${1:-}" = --on-desktop ]; then
  game=$2 exe=$3 wine=$4 wineserver=$5 probe=$6
  export WINEPREFIX=$7 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  read -r screen_w < <(xwininfo -root | awk '/Width:/ {print $2}')
  floor=$(xprop -root _NET_WORKAREA | sed -n 's/.*= *//p' | awk -F', *' '{print $2 + $4}')
  pid=''
  trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; "$wineserver" -k 2>/dev/null' EXIT

  # panel NAME SECONDS: the start panel of the program $pid, centred on the floor line.
  panel() {
    local out=''
    for _ in $(seq $(($2 * 10))); do
      out=$("$probe" 80x39 | head -n 1)
      [ -n "$out" ] && break
      kill -0 "$pid" 2>/dev/null || fail "$1 ended before its start panel appeared"
      sleep 0.1
    done
    [ -n "$out" ] || fail "$1: no start panel within $2 s"
    read -r px py pixels _ <<<"$out"
    [ "$px" -eq $(((screen_w - 80) / 2)) ] && [ $((py + 39)) -eq "$floor" ] &&
      [ "$pixels" -eq 1179 ] ||
      fail "$1: start panel at $px,$py of $pixels pixels; want centred, on y $floor, 1179"
    ok "$1: its start panel stands centred on the floor line, outline of $pixels pixels"
  }
  gone() {  # the panel's window is no more
    for _ in $(seq 100); do [ -z "$("$probe" 80x39)" ] && return 0; sleep 0.1; done
    fail "a start panel is still shown after its program ended"
  }

  "$game" >/dev/null 2>&1 &
  pid=$!
  panel "the installed game" 15
  kill "$pid"; wait "$pid" 2>/dev/null; pid=''
  gone

  "$wine" wineboot -i >/dev/null 2>&1 || fail "wineboot failed"
  "$wineserver" -w
  expect_cli "yokeyoke.exe under wine" "$(cat "$8")" "$wine" "$exe"
  "$wine" "$exe" >/dev/null 2>&1 &
  pid=$!
  panel "yokeyoke.exe under wine" 60
  "$wineserver" -k 2>/dev/null; wait "$pid" 2>/dev/null; pid=''
  exit 0
fi

for tool in lintian appstreamcli desktop-file-validate dpkg-deb identify Xvfb xprop xwininfo c++; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh test installs it)"
done
source scripts/lib/wine.sh
find_wine || fail "wine is not installed (Debian: wine64)"

bash scripts/package.sh || fail "scripts/package.sh failed"
version=$(sed -n 's/^project(yokeyoke VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb=dist/yokeyoke_${version}_amd64.deb zip=dist/yokeyoke-${version}-win64.zip
for f in "$deb" "$zip"; do [ -f "$f" ] || fail "scripts/package.sh wrote no $f"; done
ok "dist/ holds $(basename "$deb") and $(basename "$zip")"

work=$(mktemp -d "${TMPDIR:-/tmp}/test-package.XXXXXX")
installed=''
cleanup() {
  [ -n "$installed" ] && dpkg -r yokeyoke >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Version)" = "$version" ] && [ "$(field Section)" = games ] &&
  [[ "$(field Depends)" == *libqt6widgets6* ]] && [[ "$(field Recommends)" == *fonts-ipafont* ]] ||
  fail "the package's fields: Version $(field Version), Section $(field Section), Depends $(field Depends), Recommends $(field Recommends)"
ok "package fields: version $version, section games, Qt among the dependencies, the fonts recommended"

lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1
status=$?
sed -n 's/^\([EW]\): /     lintian \1: /p' "$work/lintian.txt"
[ "$status" -eq 0 ] || fail "lintian found errors in $deb"
ok "lintian: no errors, $(grep -c '^W: ' "$work/lintian.txt") warnings"

root=$work/root
dpkg -x "$deb" "$root" || fail "dpkg -x $deb failed"
desktop-file-validate "$root/usr/share/applications/yokeyoke.desktop" ||
  fail "desktop-file-validate rejects the desktop entry"
ok "desktop-file-validate: the desktop entry is valid"
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "${metainfo[@]}" >"$work/appstream.txt" 2>&1 ||
  { cat "$work/appstream.txt" >&2; fail "appstreamcli rejects ${metainfo[*]##*/}"; }
grep -q "<release version=\"$version\"" "${metainfo[@]}" || fail "the AppStream data lacks release $version"
ok "appstreamcli: ${metainfo[*]##*/} is valid, with release $version"
for size in 16 22 24 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x$size/apps/yokeyoke.png
  [ "$(identify -format '%wx%h' "$png" 2>/dev/null)" = "${size}x$size" ] ||
    fail "no ${size}x$size icon at ${png#"$root"}"
done
ok "icons: 16 to 256 pixels in the hicolor theme"
[ -s "$root/usr/share/man/man6/yokeyoke.6.gz" ] || fail "no manual page in section 6"
grep -q "Permission is hereby granted" "$root/usr/share/doc/yokeyoke/copyright" ||
  fail "the copyright file lacks the licence"
ok "manual page in section 6; the licence in the copyright file"

game=$root/usr/games/yokeyoke
if [ "${CI:-}" = true ] && [ "$(id -u)" -eq 0 ]; then
  dpkg -i "$deb" >/dev/null || fail "dpkg -i $deb failed"
  installed=1 game=/usr/games/yokeyoke
  ok "installed with dpkg -i"
fi
[ -x "$game" ] || fail "the package has no $game"
expect_cli "the installed game" "$version" "$game"

cmake -E chdir "$work" cmake -E tar xf "$(realpath "$zip")" || fail "cannot unpack $zip"
exe=$work/yokeyoke-$version-win64/yokeyoke.exe
for f in "$exe" "${exe%/*}/README.txt" "${exe%/*}/LICENSE.txt"; do
  [ -s "$f" ] || fail "the zip has no ${f#"$work"/}"
done
ok "the zip holds yokeyoke.exe, README.txt and LICENSE.txt"

c++ -std=c++20 -O1 -o "$work/shape_probe" tools/shape_probe/shape_probe.cpp -lX11 -lXext ||
  fail "cannot build the shape probe (needs libx11-dev and libxext-dev)"
echo "$version" >"$work/version"
bash scripts/with-desktop.sh bash "$0" --on-desktop "$game" "$exe" "$wine" "$wineserver" \
  "$work/shape_probe" "$work/prefix" "$work/version" || exit 1

if [ -n "$installed" ]; then
  dpkg -r yokeyoke >/dev/null || fail "dpkg -r yokeyoke failed"
  installed=''
  [ ! -e /usr/games/yokeyoke ] || fail "/usr/games/yokeyoke is still there after dpkg -r"
  ok "removed with dpkg -r"
fi
echo "packages passed"
