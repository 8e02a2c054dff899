# Desktops whose bars the compositor draws, sourced by scripts/matrix/desktop.sh:
# start_compositor NAME starts NAME on $DISPLAY as start_desktop does, and exports
# TARO_EXPECT_TASKBAR ("X Y W H": the strip on the root whose top edge the start panel
# stands on, from the desktop's own configuration) and TARO_EXPECT_PRIMARY (the primary
# monitor) for the checks.
# dock-*: GNOME with its dock (the dash-to-dock extension), on X11 and as a nested Wayland
# compositor (wl-dock-*): on the left at full height, at the bottom, at the bottom hiding
# by itself when a window comes near. Nested mutter draws an XWayland window's new outline
# late (for some 100 ms of the rise the screen showed rows in the dock's strip that the
# outline no longer held), so there a sprite at the floor is sent the size of its part; it
# also keeps a window's outline cut to the size it had when last shaped, so a sprite that
# grows is shaped again as it is (the figure showed its first rows only, drawn-play 3 of 1024).
compositors_all=(kwin-wayland cinnamon dock-left dock-bottom dock-hide wl-dock-left wl-dock-bottom)
# Run by name only, for faults still open:
# - enlightenment: its shelf is neither a window nor a strut and no work area is published;
#   the game asks for the area it gives a maximised window, which leaves the shelf out, and
#   plays there. But its compositor shows a sprite's old outline for a frame: 3 px of a
#   particle over the shelf in 1 run of 7; sent the size of their part (as under XWayland),
#   14 px of the sinking figure in 1 run of 2.
# - wl-dock-hide: the hiding dock reserves nothing and the XWayland side has no trace of
#   it at all (no window, no work area, a maximised window fills the screen; the shell's
#   Eval, window list and screenshot calls are refused to other programs); the start
#   panel stands on the screen's bottom under the dock.
# - sway: the floor is right (its socket's usable area) and the first press starts a
#   game, but a sprite sinking behind the bar, sent a smaller size at each step, is seen
#   for a frame with its last rows in the bar's strip (64-87 px in 3 runs, a burst's 6:
#   the old size at the new place; 184 and 42 with the outline cut instead); after a
#   press its XWayland's pointer stands where its relative-pointer device was, so the
#   checks' look at what lies under the pointer names no window; the menu opens in some
#   runs only; and the override-redirect sprites stay over a full-screen window.
compositors_more=(sway enlightenment wl-dock-hide)

expect() {  # expect "X Y W H" "X Y W H": the taskbar's strip and the primary monitor
  export TARO_EXPECT_TASKBAR=$1 TARO_EXPECT_PRIMARY=$2
}

start_compositor() {
  case $1 in
    sway) sway_ ;;
    kwin-wayland) kwin_wayland_ ;;
    cinnamon) cinnamon_ ;;
    enlightenment) enlightenment_ ;;
    dock-*) gnome_dock x11 "${1#dock-}" ;;
    wl-dock-*) gnome_dock wayland "${1#wl-dock-}" ;;
    *) echo "unknown desktop $1" >&2; return 2 ;;
  esac
}

# sway 1.7 nested on the X server (its own X11 backend), swaybar at the bottom, 23 px:
# - it refuses to start as root (it could regain root after dropping it), so it runs as
#   nobody, in a runtime directory of nobody's;
# - its XWayland lets in only that user: the session's user is let in with xhost;
# - its XWayland takes the lowest free display and says so nowhere: a client it starts
#   writes its environment (DISPLAY, SWAYSOCK) down;
# - swaybar's tray, refused by the session's bus (another user's), takes the bar down.
sway_() {
  local run=$work/sway-runtime
  mkdir -p "$run" && chmod 700 "$run" && chown nobody:nogroup "$run" || return 1
  cat >"$run/config" <<CONF
xwayland force
output * mode ${screen_w}x$screen_h bg #5A7080 solid_color
default_border none
focus_follows_mouse no
bar {
  position bottom
  tray_output none
}
exec sh $run/announce
CONF
  cat >"$run/announce" <<SH
xhost +si:localuser:$(id -un) >/dev/null
env >"$run/env.part" && mv "$run/env.part" "$run/env"
SH
  chmod 644 "$run/config" "$run/announce"
  XDG_RUNTIME_DIR=$run HOME=$run WLR_BACKENDS=x11 WLR_RENDERER=pixman \
    bg sway.log setpriv --reuid=nobody --regid=nogroup --clear-groups sway -c "$run/config"
  until_ok 20 test -s "$run/env" || return 1
  export WINDOW_PROBE_OUTPUT=$DISPLAY
  DISPLAY=$(sed -n 's/^DISPLAY=//p' "$run/env")
  SWAYSOCK=$(sed -n 's/^SWAYSOCK=//p' "$run/env")
  export DISPLAY SWAYSOCK
  expect "0 $((screen_h - 23)) $screen_w 23" "0 0 $screen_w $screen_h"
  until_ok 20 wm_up && until_ok 20 sway_bar_up
}
sway_bar_up() {  # the shown workspace's usable area stops above the bar
  swaymsg -s "$SWAYSOCK" -t get_workspaces 2>/dev/null | grep -q "\"height\": $((screen_h - 23))"
}

# GNOME 43 with dash-to-dock 75, set by gsettings as a new user would, then turned on:
# - the extension named in enabled-extensions before the shell starts is loaded but left
#   off (state INITIALIZED) until it is enabled again over the shell's bus;
# - the shell starts in its overview, which with the dock stays over the start panel and
#   the terminal: it is closed over the shell's bus.
gnome_dock() {  # gnome_dock x11|wayland left|bottom|hide
  local schema=org.gnome.shell.extensions.dash-to-dock uuid=dash-to-dock@micxgx.gmail.com
  gsettings set org.gnome.shell enabled-extensions "['$uuid']"
  case $2 in
    left) gsettings set $schema dock-position LEFT; gsettings set $schema extend-height true
          gsettings set $schema dock-fixed true ;;
    bottom) gsettings set $schema dock-position BOTTOM; gsettings set $schema dock-fixed true ;;
    hide) gsettings set $schema dock-position BOTTOM; gsettings set $schema dock-fixed false
          gsettings set $schema intellihide true ;;
  esac
  if [ "$1" = x11 ]; then
    system_bus || return 1
    LIBGL_ALWAYS_SOFTWARE=1 bg gnome-shell.log gnome-shell --x11 --replace
    until_ok 60 wm_up && until_ok 60 area_excludes top || return 1
  else
    gnome_wayland || return 1
  fi
  until_ok 20 shell_extensions EnableExtension "$uuid" >/dev/null || return 1
  until_ok 20 dock_enabled "$uuid" && until_ok 20 overview_closed || return 1
  case $2 in
    left) until_ok 20 area_excludes left ;;
    bottom) until_ok 45 area_excludes bottom ;;  # about 20 s after it shows, here
    hide) sleep 1 ;;  # it slides in; nothing on the X side tells when it is done
  esac
  # A new user's dock holds the trash and the applications' button only: 150 px, centred.
  local x y w h dock_w=150 dock_x=$(( (screen_w - 150) / 2 ))
  IFS=, read -r x y w h <<<"$(area)"
  case $2 in
    left) expect "0 $screen_h $screen_w 0" "0 0 $screen_w $screen_h" ;;
    bottom) expect "$dock_x $((y + h)) $dock_w $((screen_h - y - h))" "0 0 $screen_w $screen_h" ;;
    hide) expect "$dock_x $((screen_h - 88)) $dock_w 88" "0 0 $screen_w $screen_h" ;;
  esac
}
shell_extensions() {  # shell_extensions METHOD UUID: the shell's own extension calls
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method "org.gnome.Shell.Extensions.$1" "$2" 2>/dev/null
}
overview_closed() {
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell --method \
    org.freedesktop.DBus.Properties.Set org.gnome.Shell OverviewActive '<false>' >/dev/null &&
    gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell --method \
      org.freedesktop.DBus.Properties.Get org.gnome.Shell OverviewActive | grep -q false
}
dock_enabled() { shell_extensions GetExtensionInfo "$1" | grep -q "'state': <1.0>"; }

# kwin_wayland 5.27 nested on the X server with plasmashell's default panel at the bottom:
# - Debian gives the binary a file capability (cap_sys_resource) that a container without
#   it refuses to run ("Operation not permitted"): a copy, which has none, runs;
# - its XWayland's display is known only to the session it starts, which writes it down
#   and then starts the shell;
# - plasmashell gives up unless the activity manager runs, which the bus, started before
#   the compositor, cannot start with the compositor's displays: the session starts it.
kwin_wayland_() {
  cp "$(command -v kwin_wayland)" "$work/kwin_wayland" || return 1
  cat >"$work/kwin-session" <<SH
#!/bin/bash
env >"$work/kwin.env.part" && mv "$work/kwin.env.part" "$work/kwin.env"
/usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd &
QT_QPA_PLATFORM=wayland exec plasmashell >"$work/plasmashell.log" 2>&1
SH
  chmod +x "$work/kwin-session"
  LIBGL_ALWAYS_SOFTWARE=1 bg kwin_wayland.log "$work/kwin_wayland" --x11-display "$DISPLAY" \
    --width "$screen_w" --height "$screen_h" --xwayland --socket wayland-matrix \
    --exit-with-session "$work/kwin-session"
  until_ok 30 test -s "$work/kwin.env" || return 1
  export WINDOW_PROBE_OUTPUT=$DISPLAY
  DISPLAY=$(sed -n 's/^DISPLAY=//p' "$work/kwin.env")
  export DISPLAY
  if grep -q '^XAUTHORITY=' "$work/kwin.env"; then
    XAUTHORITY=$(sed -n 's/^XAUTHORITY=//p' "$work/kwin.env"); export XAUTHORITY
  fi
  until_ok 30 wm_up && until_ok 60 area_excludes bottom || return 1
  local x y w h
  IFS=, read -r x y w h <<<"$(area)"
  expect "0 $((y + h)) $screen_w $((screen_h - y - h))" "0 0 $screen_w $screen_h"
}

# Cinnamon 5.6 (muffin) on X11 with its default bottom panel: its shell stops at the
# login manager without a system bus, like gnome-shell's.
cinnamon_() {
  system_bus || return 1
  LIBGL_ALWAYS_SOFTWARE=1 bg cinnamon.log cinnamon --replace
  until_ok 60 wm_up && until_ok 60 area_excludes bottom || return 1
  local x y w h
  IFS=, read -r x y w h <<<"$(area)"
  expect "0 $((y + h)) $screen_w $((screen_h - y - h))" "0 0 $screen_w $screen_h"
}

# Enlightenment 0.25 on X11 with its standard profile's bottom shelf (40 px high, centred,
# 864 px wide at 1280): its first-run wizard is passed by giving it that profile
# (E_CONF_PROFILE, with the profile's files copied to its configuration), and the battery
# module's dialog that then says acpid is not running is closed. A maximised window stops
# at the shelf's top edge (also with the shelf's "overlap" set), and fills the screen
# when the shelf hides by itself ("autohide").
enlightenment_() {
  local home=$work/e-home
  mkdir -p "$home/.e/e/config"
  cp -r /usr/share/enlightenment/data/config/standard "$home/.e/e/config/" || return 1
  HOME=$home E_CONF_PROFILE=standard LIBGL_ALWAYS_SOFTWARE=1 bg enlightenment.log \
    enlightenment_start
  until_ok 60 wm_up || return 1
  until_ok 20 xdotool search --name 'ACPI Error' >/dev/null && \
    xdotool search --name 'ACPI Error' windowclose
  local w=$(( screen_w * 864 / 1280 ))
  expect "$(( (screen_w - w) / 2 )) $((screen_h - 40)) $w 40" "0 0 $screen_w $screen_h"
}
