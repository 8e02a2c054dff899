# shellcheck shell=bash
# The full desktops and the tiling window managers of the matrix, each started as a new
# user's Debian 12 shows it: no configuration of its own but where it will not start or
# would stop at a first-run prompt without one (said at each). Each returns once its bar is
# up and exports what the game must show (scripts/matrix/expect.sh). Sourced by
# scripts/matrix/desktop.sh, which holds bg, wm_up, area_excludes and system_bus.

# Two monitors, openbox and tint2 along the primary's bottom edge (on both in dual-both).
dual_() {
  monitors_for "$1" || return 1
  openbox_; until_ok 20 wm_up || return 1
  # tint2's "primary" takes the left monitor on Xvfb's monitors, whichever is primary: the
  # primary is named by its place among them, counted from the left.
  local at=1
  case $1 in dual-right|dual-tall) at=2 ;; dual-both) at=all ;; esac
  tint2_at bottom "$at"
  until_ok 20 taskbar_of tint2
}

# xfwm4 and xfce4-panel with Debian's default panels: a top panel with a strut and a bottom
# dock of launchers with intelligent autohide and no strut, the strip the game stands on;
# xfsettingsd first, as xfce4-session starts it: the desktop's settings manager.
xfce_default() {
  bg xfsettingsd.log xfsettingsd --no-daemon
  bg xfwm4.log xfwm4 --replace; until_ok 20 wm_up || return 1
  bg xfce4-panel.log xfce4-panel
  until_ok 30 area_excludes top && until_ok 30 taskbar_of xfce4-panel
}

# marco and mate-panel (a top and a bottom panel), with mate-settings-daemon as
# mate-session starts it: the panels take their theme and fonts from it. Debian's marco
# composites unless told not to.
mate_() {
  bg mate-settings-daemon.log mate-settings-daemon
  bg marco.log marco --replace "$@"; until_ok 20 wm_up || return 1
  bg mate-panel.log mate-panel
  until_ok 30 area_excludes top && until_ok 30 taskbar_of mate-panel
}

# lxqt-panel under openbox, as LXQt's session pairs them; one panel at the bottom.
lxqt_() {
  openbox_; until_ok 20 wm_up || return 1
  bg lxqt-panel.log lxqt-panel
  until_ok 30 area_excludes bottom && until_ok 30 taskbar_of lxqt-panel
}

# lxpanel's default profile under openbox; one panel at the bottom.
lxde_() {
  openbox_; until_ok 20 wm_up || return 1
  bg lxpanel.log lxpanel
  until_ok 30 area_excludes bottom && until_ok 30 taskbar_of lxpanel
}

# budgie-wm and budgie-panel in an X11 session named as budgie-desktop names it.
# budgie-panel ends at once without a system bus (it asks UPower there). Its panel window
# carries a see-through shadow above the bar: the bar is the 36 px it reserves.
budgie_() {
  system_bus || return 1
  export XDG_CURRENT_DESKTOP=Budgie:GNOME XDG_SESSION_TYPE=x11
  LIBGL_ALWAYS_SOFTWARE=1 bg budgie-wm.log budgie-wm --x11 --replace
  until_ok 30 wm_up || return 1
  bg budgie-panel.log budgie-panel --replace
  until_ok 30 area_excludes bottom && until_ok 30 taskbar_of budgie-panel && keep_lower 36
}

# fluxbox writes its configuration into the home at first start: a home of its own. Debian's
# style sets a wallpaper with fbsetbg, which fails on a bare X server and says so in a
# window; the overlay a new user would write keeps the root as it is. Debian's toolbar
# shows a clock with seconds next to where the bombs fly, which the pictures would count as
# the game's: its init without the clock.
fluxbox_() {
  export HOME=$work/home
  mkdir -p "$HOME/.fluxbox"
  echo 'background: none' >"$HOME/.fluxbox/overlay"
  sed '/^session.screen0.toolbar.tools:/s/ clock,//' /etc/X11/fluxbox/init >"$HOME/.fluxbox/init"
  grep -q 'toolbar.tools:.*clock' "$HOME/.fluxbox/init" && return 1
  bg fluxbox.log fluxbox; until_ok 20 wm_up && until_ok 20 area_excludes bottom &&
    until_ok 20 taskbar_unnamed
}

# i3 with Debian's config, bar at the bottom, as i3-config-wizard writes it for a new user
# (without a config i3 opens the wizard's window): the "# i3 config file (v4)" header kept,
# or i3 reads the file as an older format. Its exec lines (the wizard, dex's autostart,
# xss-lock, nm-applet) are left out: they start the machine's own services, not i3. So is the
# bar's i3status, whose time, load and addresses change beside the start panel every few
# seconds, which the pictures would count as the game's.
i3_() {
  mkdir -p "$XDG_CONFIG_HOME/i3"
  sed -e '/^exec /d' -e '/^ *status_command i3status$/d' /etc/i3/config \
    >"$XDG_CONFIG_HOME/i3/config"
  head -1 "$XDG_CONFIG_HOME/i3/config" | grep -q '^# i3 config file (v4)' || return 1
  bg i3.log i3; until_ok 20 wm_up && until_ok 20 taskbar_of i3bar
}

# awesome with Debian's rc.lua, its wibar moved to the bottom (one word of the file; it is at
# the top by default). The wibar is an override-redirect window.
awesome_() {
  export HOME=$work/home
  mkdir -p "$XDG_CONFIG_HOME/awesome" "$HOME"
  sed 's/awful.wibar({ position = "top"/awful.wibar({ position = "bottom"/' \
    /etc/xdg/awesome/rc.lua >"$XDG_CONFIG_HOME/awesome/rc.lua"
  grep -q 'position = "bottom"' "$XDG_CONFIG_HOME/awesome/rc.lua" || return 1
  bg awesome.log awesome; until_ok 20 wm_up && until_ok 20 taskbar_of awesome
}
