# shellcheck shell=bash
# What the game must show on a desktop, measured from the desktop itself (the monitors it
# was given, its bar's own window), so that the checks do not lean on the game's rules:
#   TARO_EXPECT_PRIMARY="X Y W H"  the primary monitor, on the root
#   TARO_EXPECT_TASKBAR="X Y W H"  the taskbar strip whose top edge the start panel stands on
# Sourced by scripts/matrix/desktop.sh; the starters export them once the bar is up.

expect_primary() { export TARO_EXPECT_PRIMARY="$1 $2 $3 $4"; }

# box_of ID: the window's outer box "X Y W H" on the root, its border included (xwininfo's
# corner is the border's already).
box_of() {
  xwininfo -id "$1" 2>/dev/null | awk '
    /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /Border width:/ { b = $3 } /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 }
    END { if (w) print x, y, w + 2 * b, h + 2 * b }'
}

# bottom_of_primary ID...: true, with TARO_EXPECT_TASKBAR set, for the first window whose
# bottom edge is the primary monitor's and which lies within that monitor's width.
bottom_of_primary() {
  local id px py pw ph x y w h
  read -r px py pw ph <<<"${TARO_EXPECT_PRIMARY:?}"
  for id in "$@"; do
    read -r x y w h < <(box_of "$id") || continue
    [ -n "$h" ] || continue
    if [ $((y + h)) -eq $((py + ph)) ] && [ "$x" -ge "$px" ] && [ $((x + w)) -le $((px + pw)) ]; then
      export TARO_EXPECT_TASKBAR="$x $y $w $h"
      return 0
    fi
  done
  return 1
}

# taskbar_of CLASS: the shown window of WM_CLASS CLASS along the primary's bottom edge.
# The same box twice, half a second apart: a panel grows while it fills in its launchers.
taskbar_of() {
  local first
  # shellcheck disable=SC2046
  bottom_of_primary $(xdotool search --onlyvisible --class "^$1\$" 2>/dev/null) || return 1
  first=$TARO_EXPECT_TASKBAR
  sleep 0.5
  # shellcheck disable=SC2046
  bottom_of_primary $(xdotool search --onlyvisible --class "^$1\$" 2>/dev/null) &&
    [ "$TARO_EXPECT_TASKBAR" = "$first" ]
}

# taskbar_unnamed: a shown top-level window with no WM_CLASS along the primary's bottom edge
# (fluxbox's toolbar names itself in no way).
taskbar_unnamed() {
  local id ids=()
  for id in $(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ { print $1 }'); do
    xwininfo -id "$id" 2>/dev/null | grep -q IsViewable || continue
    xprop -id "$id" WM_CLASS 2>/dev/null | grep -q 'not found' && ids+=("$id")
  done
  bottom_of_primary "${ids[@]}"
}

# keep_lower PX: the strip is only the bar's lower PX rows (a window drawn with a see-through
# shadow above its bar).
keep_lower() {
  local x y w h
  read -r x y w h <<<"${TARO_EXPECT_TASKBAR:?}"
  export TARO_EXPECT_TASKBAR="$x $((y + h - $1)) $w $1"
}
