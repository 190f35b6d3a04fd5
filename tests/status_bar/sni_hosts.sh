#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built Fennory in real StatusNotifier hosts on a private X server and bus, under openbox:
# xfce4-panel's status tray (with its own watcher and xfconfd) and gtk-sni-tray-standalone. The
# host starts after Fennory, as at a login where the autostart entry runs before the panel; the
# icon must appear, a left click must show the main window, and a right click must open the menu
# the host draws from the one Fennory exports, photographed into build/screenshots/.
# Usage (inside tests/support/with-session x11+dbus): sni_hosts.sh BIN_DIR HOST
set -euo pipefail
bin=$1 host=$2
here=$(dirname "${BASH_SOURCE[0]}")
test_name=$host
source "$here/../desktops/shells.sh"
log=$work/fennory.log
# Every mapped top-level window that shows something (not GTK's input-only grab window), one
# id a line.
viewable_windows() {
  local id info
  for id in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    if grep -q 'Map State: IsViewable' <<<"$info" && grep -q 'Class: InputOutput' <<<"$info"; then echo "$((id))"; fi
  done | sort
}
start_openbox
start_fennory false

case $host in
  xfce4_panel)
    # One panel along the top holding only the status tray.
    channel=$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml
    mkdir -p "$channel"
    cat >"$channel/xfce4-panel.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="30"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
XML
    xfconfd=$(find /usr/lib -path '*xfconf/xfconfd' -type f | head -n1)
    [ -n "$xfconfd" ] || fail "no xfconfd"
    in_background "$work/xfconfd.out" "$xfconfd"
    in_background "$work/panel.out" xfce4-panel
    ;;
  gtk_sni_tray)
    in_background "$work/tray.out" gtk-sni-tray-standalone --watcher --top --beginning --size 30
    ;;
  *)
    fail "unknown host"
    ;;
esac

# The item reaches the host's watcher although the host came second. Waits are generous: the
# hosts (GTK, Haskell) start slowly on a loaded machine.
wait_until 45 registered_items >/dev/null || fail "the item never reached the host's watcher"
grep -q 'eventName' "$log" && fail "an event arrived before any click"
# Both bars run along the top, 30 high, with our icon first. The host may place the icon a
# moment after taking the item, so a click that finds nothing is tried again.
click_until() {
  local button=$1; shift
  for _ in $(seq 15); do
    xdotool mousemove 12 15 click "$button"
    wait_until 2 "$@" && return 0
  done
  return 1
}
window_shown() { [ -n "$(main_window)" ]; }
click_until 1 window_shown || fail "a left click did not show the main window"
grep -q 'eventName: click' "$log" || fail "the left click did not reach Fennory"
xdotool windowunmap --sync "$(main_window)"

# The host's menu: a window that was not there before the right click, not one of ours.
before=$(viewable_windows)
new_window() {
  local id
  for id in $(comm -13 <(echo "$before") <(viewable_windows)); do
    [ "$(xdotool getwindowpid "$id" 2>/dev/null)" != "$fennory" ] && { echo "$id"; return 0; }
  done
  return 1
}
click_until 3 new_window >/dev/null || fail "a right click opened no menu of the host"
menu=$(new_window)
grep -q 'eventName: right-click' "$log" && fail "the host sent ContextMenu instead of drawing the exported menu"
"$bin/window_grab" "$menu" "$shots/tray-menu-$host.png" >/dev/null || fail "could not photograph the menu"
# Eight entries (Show, Hide, Clean Clipboard Now, Restore Formatting, Pause Cleaning, Quit Fennory and two
# separators) make a menu taller than three would.
height=$(xdotool getwindowgeometry "$menu" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
[ "$height" -ge 50 ] || fail "the menu is only $height high"
echo "PASS ($host)"
