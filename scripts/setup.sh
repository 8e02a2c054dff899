#!/usr/bin/env bash
# Installs the Debian packages the project needs that are not installed yet.
# Usage: scripts/setup.sh [play|windows|package|test]
#   play: building and running the game; windows: cross-building the .exe; package: the
#   Debian package and the Windows zip (scripts/package.sh); test: everything
set -euo pipefail

play=(build-essential cmake pkg-config qt6-base-dev qt6-base-private-dev libx11-dev libxcb-xinput-dev
      zlib1g-dev
      fonts-ipafont-gothic fonts-ipafont-mincho fonts-liberation)
test=(libgtest-dev libgmock-dev libbenchmark-dev xvfb icewm xdotool x11-utils x11-apps
      x11-xserver-utils libxcb-shape0-dev libxcb-xtest0-dev libxcb-res0-dev imagemagick valgrind
      g++-mingw-w64-x86-64-posix
      wine64 oneko strace xtrace lintian appstream desktop-file-utils man-db
      # the desktop matrix: window managers, panels, compositors and a plain terminal
      openbox tint2 metacity mutter xfwm4 xfce4-panel picom xcompmgr gnome-shell kwin-x11
      plasma-desktop xterm dbus-daemon dbus-bin weston xwayland libglib2.0-bin
      libxcb-composite0-dev
      # the matrix's full desktops and tiling window managers
      marco mate-panel mate-settings-daemon lxqt-panel lxpanel budgie-desktop fluxbox i3-wm
      awesome xfce4-settings
      # a settings manager the scale's checks drive
      xsettingsd
      # the compositors that draw their own bars (scripts/matrix/compositors.sh)
      sway cinnamon enlightenment gnome-shell-extension-dashtodock kwin-wayland
      plasma-workspace kactivitymanagerd qtwayland5)

windows=(build-essential cmake zlib1g-dev g++-mingw-w64-x86-64-posix)
package=(dpkg-dev file)

case "${1:-test}" in
  play) want=("${play[@]}") ;;
  windows) want=("${windows[@]}") ;;
  package) want=("${play[@]}" "${windows[@]}" "${package[@]}") ;;
  test) want=("${play[@]}" "${test[@]}" "${package[@]}" libxext-dev) ;;
  *) echo "usage: $0 [play|windows|package|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
