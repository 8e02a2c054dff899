# shellcheck shell=bash
# Two monitors on one X server: Xvfb with RandR 1.5 monitors. Qt 6.4 takes each monitor as a
# screen and the one holding Xvfb's only output as the primary; Xinerama reports them as
# heads, which is what openbox and tint2 read. Sourced by scripts/matrix/desktop.sh.

# screen_of NAME: the size of the X server the desktop NAME starts on.
screen_of() {
  case $1 in
    dual-tall) echo 3200x1440 ;;
    dual-*) echo 3200x1080 ;;
    *) echo 1280x800 ;;
  esac
}

# monitor NAME W H X Y [OUTPUT]: a monitor of W x H at X,Y (96 dpi); the one given Xvfb's
# output "screen" is the primary.
monitor() {
  xrandr --setmonitor "$1" "$2/$(($2 * 254 / 960))x$3/$(($3 * 254 / 960))+$4+$5" "${6:-none}"
}

# monitors_for NAME: the monitors of a two-monitor desktop, the primary exported.
#   dual-left   primary 1920x1080 on the left, a shorter 1280x1024 on its right
#   dual-right  a 1280x1080 of the same height on the left, the primary on its right
#   dual-tall   a taller 1280x1440 on the left, the primary on its right (the screen's
#               bottom rows below the primary are a dead area)
#   dual-both   as dual-left, with a taskbar on each monitor
monitors_for() {
  case $1 in
    dual-left|dual-both)
      monitor primary 1920 1080 0 0 screen && monitor side 1280 1024 1920 0 &&
        expect_primary 0 0 1920 1080 ;;
    dual-right)
      monitor side 1280 1080 0 0 && monitor primary 1920 1080 1280 0 screen &&
        expect_primary 1280 0 1920 1080 ;;
    dual-tall)
      monitor side 1280 1440 0 0 && monitor primary 1920 1080 1280 0 screen &&
        expect_primary 1280 0 1920 1080 ;;
    *) return 2 ;;
  esac && xrandr --output screen --primary
}
