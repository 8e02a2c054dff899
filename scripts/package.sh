#!/usr/bin/env bash
# Builds the packages into dist/: the Debian package (yokeyoke_VERSION_amd64.deb, with
# Debian's hardening flags) and the Windows zip (yokeyoke-VERSION-win64.zip), each a
# release build made by cpack from the install rules.
#
#   scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh package
jobs=$(nproc)

# cpack writes its work folder beside the packages: they go to the build folder first.
pack() {  # pack BUILD-DIR EXTENSION
  (cd "$1" && cpack -B "$PWD/cpack" >cpack.log 2>&1) || { cat "$1/cpack.log" >&2; return 1; }
  cp "$1"/cpack/*."$2" dist/
}
configure() {  # configure BUILD-DIR CMAKE-ARGS...
  local dir=$1; shift
  mkdir -p "$dir"
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DTARO_TESTS=OFF -DTARO_BENCH=OFF \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "$@" >"$dir/configure.log" 2>&1 ||
    { cat "$dir/configure.log" >&2; return 1; }
}
build() {  # build BUILD-DIR TARGET...
  local dir=$1; shift
  cmake --build "$dir" -j"$jobs" --target "$@" >"$dir/build.log" 2>&1 ||
    { cat "$dir/build.log" >&2; return 1; }
}

rm -rf dist build/package/linux/cpack build/package/windows/cpack
mkdir -p dist

linux=build/package/linux
DEB_BUILD_MAINT_OPTIONS=hardening=+all
export DEB_BUILD_MAINT_OPTIONS
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  configure "$linux" -DCMAKE_INSTALL_PREFIX=/usr
build "$linux" yokeyoke program_icon package_files
pack "$linux" deb

windows=build/package/windows
configure "$windows" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
build "$windows" yokeyoke
pack "$windows" zip

for f in dist/*; do echo "wrote $f ($(stat -c %s "$f") bytes)"; done
