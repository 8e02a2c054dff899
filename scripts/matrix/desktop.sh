# The one starter of desktops, sourced by scripts/with-desktop.sh and the desktop matrix.
# start_xvfb SIZE DPI LOG [ARG...] starts an X server on a free display and exports DISPLAY.
# start_desktop NAME starts the window manager, panel and compositor of NAME on $DISPLAY in
# the background (their configuration and logs go to $work) and returns once they are up:
# the window manager announced itself and, where a panel reserves space, the work area
# excludes it. False if not. The caller sets work, screen_w and screen_h, and probe (a
# built window_probe) for the compositors; it ends the pids in started.
source "$(dirname "${BASH_SOURCE[0]}")/../lib/until_ok.sh"
source "$(dirname "${BASH_SOURCE[0]}")/expect.sh"
source "$(dirname "${BASH_SOURCE[0]}")/monitors.sh"
source "$(dirname "${BASH_SOURCE[0]}")/desktop_envs.sh"
source "$(dirname "${BASH_SOURCE[0]}")/compositors.sh"

desktops_all=(icewm openbox-bottom openbox-top openbox-left metacity mutter xfwm4 picom
              xcompmgr gnome-shell kwin kwin-nocomp gnome-wayland gnome-headless
              dual-left dual-right dual-tall dual-both xfce mate mate-nocomp lxqt lxde budgie
              fluxbox i3 awesome "${compositors_all[@]}")
# Run by name only, for faults still open, so that the test command stays a verdict:
# - weston 10 with Debian's Xwayland 22, for faults of weston's that no client avoids. A
#   newly mapped override-redirect window is neither drawn nor found under the pointer
#   until the compositor repaints for another reason (the pointer's motion, a commit of a
#   window already shown): its first commit schedules no repaint, and Xwayland holds every
#   later one until the frame callback that only such a repaint sends. A bare test window,
#   plain or ARGB and shaped, stays unseen alike (0 of 6), and its own moves, restacks,
#   reshapes and remaps do not bring it up (0 of 6 each). A withdrawn window stays drawn
#   until Xwayland destroys its surface a second after the unmap: weston 10's window
#   manager leaves it up. So the start panel shows only once the pointer moves; after a
#   press the panel stays for most of a second while the rise goes unseen (play.png); and
#   the exit tile, clicked the moment the panel is back, is missed in about 4 runs of 10
#   (quit). The nested pointer itself is put right by window_probe.
desktops_more=(weston "${compositors_more[@]}")

started=()  # the pids this file started, ended by the caller
start_xvfb() {  # start_xvfb SIZE DPI LOG [ARG...]: Xvfb writes its display once it accepts
  local size=$1 dpi=$2 log=$3 num; shift 3
  rm -f "$work/displayfd"; mkfifo "$work/displayfd"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -dpi "$dpi" -nolisten tcp -noreset "$@" \
    3>"$work/displayfd" >"$log" 2>&1 &
  started+=($!)
  read -r -t 10 num <"$work/displayfd" && [ -n "$num" ] || return 1
  export DISPLAY=:$num
}
bg() {  # bg LOG CMD...: CMD in the background, its output in $work/LOG
  local log=$1; shift
  "$@" >"$work/$log" 2>&1 &
  started+=($!)
}

# tint2_at bottom|top|left [MONITOR]: a taskbar only, no clock, nothing that changes; on
# each monitor or on the MONITOR-th from the left
tint2_at() {
  local position size monitor=${2:-all}
  case $1 in
    bottom) position="bottom center horizontal" size="100% 30" ;;
    top) position="top center horizontal" size="100% 30" ;;
    left) position="center left vertical" size="100% 120" ;;
  esac
  cat >"$work/tint2rc" <<RC
rounded = 0
border_width = 0
background_color = #2E3440 100
border_color = #000000 0
rounded = 0
border_width = 1
background_color = #4C566A 100
border_color = #D8DEE9 60
panel_items = T
panel_size = $size
panel_margin = 0 0
panel_padding = 0 0 0
panel_position = $position
panel_layer = top
panel_dock = 0
panel_monitor = $monitor
panel_background_id = 1
wm_menu = 0
strut_policy = follow_size
autohide = 0
taskbar_mode = single_desktop
taskbar_padding = 2 2 2
taskbar_background_id = 0
task_text = 1
task_icon = 0
task_centered = 0
task_maximum_size = 160 26
task_font = sans 8
task_font_color = #ECEFF4 100
task_background_id = 2
task_active_background_id = 2
mouse_left = toggle_iconify
RC
  bg tint2.log tint2 -c "$work/tint2rc"
}

openbox_() { bg openbox.log openbox --sm-disable; }

xfce_panel() {
  local dir="$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
  mkdir -p "$dir"
  cat >"$dir/xfce4-panel.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=8;x=640;y=785"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="30"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="tasklist"/>
  </property>
</channel>
XML
  bg xfce4-panel.log xfce4-panel --disable-wm-check
}

icewm_() {  # icewm_ 0|1: its taskbar at the bottom or the top, nothing that pops up
  mkdir -p "$work/icewm"
  cat >"$work/icewm/preferences" <<PREFS
ShowTaskBar=1
TaskBarAtTop=$1
TaskBarAutoHide=0
ShowWelcome=0
ShowWorkspaceStatus=0
TaskBarShowWorkspaces=0
TaskBarShowTray=0
TaskBarShowMailboxStatus=0
TaskBarShowCPUStatus=0
TaskBarShowNetStatus=0
TaskBarShowMEMStatus=0
TaskBarShowApm=0
TaskBarShowClock=0
DesktopBackgroundColor=""
PREFS
  ICEWM_PRIVCFG="$work/icewm" bg icewm.log icewm
}

# A second bus for the system's services: gnome-shell stops at its login manager without one.
system_bus() {
  local out
  out=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 --nopidfile) || return 1
  export DBUS_SYSTEM_BUS_ADDRESS=$(echo "$out" | sed -n 1p)
  started+=("$(echo "$out" | sed -n 2p)")
}

wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
area() { xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= *//p' | cut -d, -f1-4 | tr -d ' '; }
# The work area leaves out a panel: WHICH is bottom, top or left.
area_excludes() {
  local a x y w h
  a=$(area); [ -n "$a" ] || return 1
  IFS=, read -r x y w h <<<"$a"
  case $1 in
    bottom) [ "$y" -eq 0 ] && [ $((y + h)) -lt "$screen_h" ] ;;
    top) [ "$y" -gt 0 ] ;;
    left) [ "$x" -gt 0 ] ;;
  esac
}

# expect_taskbar bottom|top|left THICKNESS: the taskbar's strip as the desktop's own
# configuration puts it, across the screen (down it for left), for the checks to hold the
# game to (TARO_EXPECT_TASKBAR, root coordinates); the checks take the primary monitor from
# TARO_EXPECT_PRIMARY, the whole root when unset.
expect_taskbar() {
  case $1 in
    bottom) TARO_EXPECT_TASKBAR="0 $((screen_h - $2)) $screen_w $2" ;;
    top) TARO_EXPECT_TASKBAR="0 0 $screen_w $2" ;;
    left) TARO_EXPECT_TASKBAR="0 0 $2 $screen_h" ;;
  esac
  export TARO_EXPECT_TASKBAR
}

# The thicknesses the checks expect: tint2's panel_size (tint2_at), icewm's taskbar in its
# default theme (26), xfce4-panel's size 30 and the 1 px border it draws on its inner edge,
# plasmashell's default panel (40) and gnome-shell's top bar (32), at 96 dpi.
start_desktop() {
  case $1 in
    icewm) expect_taskbar bottom 26; icewm_ 0; until_ok 20 wm_up && until_ok 20 area_excludes bottom ;;
    icewm-top) expect_taskbar top 26; icewm_ 1; until_ok 20 wm_up && until_ok 20 area_excludes top ;;
    openbox-bottom|openbox-top|openbox-left)
      expect_taskbar "${1#openbox-}" "$([ "$1" = openbox-left ] && echo 120 || echo 30)"
      openbox_; until_ok 20 wm_up && { tint2_at "${1#openbox-}"; until_ok 20 area_excludes "${1#openbox-}"; } ;;
    picom)
      expect_taskbar bottom 30; openbox_; until_ok 20 wm_up && { tint2_at bottom; until_ok 20 area_excludes bottom; } &&
        { bg picom.log picom --shadow --backend xrender; until_ok 20 cm_up; } ;;
    xcompmgr)
      expect_taskbar bottom 30; openbox_; until_ok 20 wm_up && { tint2_at bottom; until_ok 20 area_excludes bottom; } &&
        { bg xcompmgr.log xcompmgr -c; until_ok 20 cm_up; } ;;
    metacity)
      expect_taskbar bottom 30; bg metacity.log metacity --replace; until_ok 20 wm_up && { tint2_at bottom; until_ok 20 area_excludes bottom; } ;;
    mutter)
      expect_taskbar bottom 30; bg mutter.log mutter --x11 --replace; until_ok 30 wm_up && { tint2_at bottom; until_ok 20 area_excludes bottom; } ;;
    xfwm4)
      expect_taskbar bottom 31; bg xfwm4.log xfwm4 --replace; until_ok 20 wm_up && { xfce_panel; until_ok 30 area_excludes bottom; } ;;
    gnome-shell)
      expect_taskbar top 32; system_bus || return 1
      LIBGL_ALWAYS_SOFTWARE=1 bg gnome-shell.log gnome-shell --x11 --replace
      until_ok 60 wm_up && until_ok 60 area_excludes top ;;
    kwin|kwin-nocomp)
      if [ "$1" = kwin-nocomp ]; then export KWIN_COMPOSE=N; fi
      expect_taskbar bottom 40
      LIBGL_ALWAYS_SOFTWARE=1 bg kwin.log kwin_x11 --replace
      until_ok 30 wm_up && { plasma_panel; until_ok 60 area_excludes bottom; } ;;
    dual-*) dual_ "$1" ;;
    xfce|mate|mate-nocomp|lxqt|lxde|budgie|fluxbox|i3|awesome)
      expect_primary 0 0 "$screen_w" "$screen_h"
      case $1 in
        xfce) xfce_default ;;
        mate) mate_ ;;
        mate-nocomp) mate_ --no-composite ;;
        *) "${1}_" ;;
      esac ;;
    weston) weston_ ;;
    gnome-wayland) expect_taskbar top 32; gnome_wayland ;;
    gnome-headless) expect_taskbar top 32; gnome_headless ;;
    *) start_compositor "$1" ;;  # scripts/matrix/compositors.sh, or unknown
  esac
}

cm_up() {  # a compositing manager owns _NET_WM_CM_S0
  [ -n "$("$probe" cm 2>/dev/null)" ]
}

plasma_panel() { bg plasmashell.log plasmashell; }

# Wayland compositors with XWayland, their output a window on the X server they were
# started on, which gives them their input too: under a headless backend there is no seat,
# and XWayland crashes on the first synthetic pointer motion. The game and the probes then
# talk to XWayland, the pictures and the pointer go through the outer display
# (WINDOW_PROBE_OUTPUT).
weston_() {
  bg weston.log weston --backend=x11-backend.so --use-pixman --width="$screen_w" \
    --height="$screen_h" --xwayland --idle-time=0 --socket=wayland-matrix
  until_ok 20 grep -q 'xserver listening on display' "$work/weston.log" || return 1
  export WINDOW_PROBE_OUTPUT=$DISPLAY
  DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" | tail -1)
  export DISPLAY
  until_ok 20 wm_up
}

# gnome-shell as a Wayland compositor, nested on the X server (pictures and input from
# there) or headless on a virtual monitor (its own virtual input; no picture of the screen
# for the checks to read). Its XWayland asks for the authority it writes.
gnome_wayland() {
  system_bus || return 1
  MUTTER_DEBUG_DUMMY_MODE_SPECS=${screen_w}x$screen_h LIBGL_ALWAYS_SOFTWARE=1 \
    bg gnome-shell.log gnome-shell --nested --wayland-display=wayland-matrix
  export WINDOW_PROBE_OUTPUT=$DISPLAY
  gnome_xwayland
}
gnome_headless() {
  system_bus || return 1
  LIBGL_ALWAYS_SOFTWARE=1 bg gnome-shell.log env -u DISPLAY gnome-shell --wayland --headless \
    --virtual-monitor "${screen_w}x$screen_h" --wayland-display=wayland-matrix
  gnome_xwayland
}
xwayland_auth() { ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -1 | grep .; }
gnome_xwayland() {
  until_ok 60 grep -q 'Using public X11 display' "$work/gnome-shell.log" || return 1
  DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$work/gnome-shell.log" | tail -1)
  export DISPLAY
  until_ok 20 xwayland_auth || return 1
  export XAUTHORITY=$(xwayland_auth)
  until_ok 60 wm_up && until_ok 60 area_excludes top
}

# Desktops side by side, each in its own process group, so that an interrupt, or the end
# of the run, ends all they started: `side_by_side JOBS CMD ARG...` runs CMD ARG in the
# background once fewer than JOBS of them run; `side_by_side_wait` waits for them all.
side_pids=()
stop_side_by_side() {
  local p
  for p in "${side_pids[@]}"; do kill -- -"$p" 2>/dev/null; done
  wait 2>/dev/null
}
side_by_side() {
  local jobs=$1
  shift
  if [ ${#side_pids[@]} -eq 0 ]; then
    trap stop_side_by_side EXIT
    trap 'exit 130' INT TERM
    set -m
  fi
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n 2>/dev/null || true; done
  "$@" &
  side_pids+=($!)
}
side_by_side_wait() {
  wait
  set +m
  trap - EXIT
}
