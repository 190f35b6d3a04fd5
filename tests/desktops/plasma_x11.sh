#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built Fennory in KDE Plasma 5.27 on X11 (KWin and plasmashell): a left click on its icon in
# the panel's system tray shows the main window; a right click opens the menu that Plasma draws
# from our exported menu (a window of plasmashell, none of Fennory's), and choosing its Hide
# entry hides the window again.
# Usage (inside tests/support/with-session x11+dbus): plasma_x11.sh BIN_DIR
set -euo pipefail
bin=$1
work=$FENNORY_TEST_ROOT
pids=()
trap 'for p in "${pids[@]}"; do kill -TERM -- "-$p" 2>/dev/null || true; done' EXIT
fail() {
  echo "FAIL (Plasma X11): $*"
  for file in "$work/fennory.log" "$work"/*.out; do [ -f "$file" ] && { echo "--- $file:"; tail -n 20 "$file"; }; done
  exit 1
}
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../support/desktop_session.sh"
source "$here/shells.sh"

start_plasma_x11
read -r width height < <(xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
# The default panel: along the bottom, 44 high.
panel_top=$((height - 44))
settled_shot "$work/panel-before.png" 0 "$panel_top" "$width" 44
start_fennory false
wait_until 30 item_registered || fail "the item never reached Plasma's watcher"
# Our icon is where the panel changed first from the left: the tray puts an application's item
# before its own, and the ones after it only move along.
icon_seen() {
  x11_shot "$work/panel-after.png"
  read -r icon_x _ < <("$bin/screenshot_probe" changed "$work/panel-before.png" "$work/panel-after.png" \
    0 "$panel_top" "$width" 44)
  [ -n "${icon_x:-}" ]
}
try_times 60 icon_seen || fail "no icon appeared in the panel"
settled_shot "$shots/plasma-x11-tray.png" 0 "$panel_top" "$width" 44
icon_x=$((icon_x + 10)) icon_y=$((panel_top + 22))

xdotool mousemove "$icon_x" "$icon_y" click 1
wait_until 20 main_window_shown || fail "a left click on the icon did not show the main window"
grep -q 'Show the main window\|eventName: ' "$work/fennory.log" || fail "the click did not reach Fennory"

# Plasma's own menu, a popup of plasmashell: every visible window before the right click is
# known, so the menu is the one that is new.
remember_windows
fennory_windows() { xdotool search --onlyvisible --pid "$fennory" 2>/dev/null | sort; }
fennory_windows >"$work/fennory-before"
xdotool mousemove "$icon_x" "$icon_y" click 3
wait_until 20 new_menu_window || fail "a right click opened no menu"
menu=$(new_menu_window)
[ "$(fennory_windows)" = "$(cat "$work/fennory-before")" ] || fail "the menu is a window of Fennory's, not Plasma's"
settled_shot "$shots/plasma-x11-menu.png"
# Show, Hide, Quit Fennory: the second entry hides the window, chosen with the keyboard as the
# menu has it.
eval "$(xdotool getwindowgeometry --shell "$menu")"
# Show, Hide, Quit Fennory: the second entry, a row further down.
xdotool mousemove $((X + 40)) $((Y + 40)) click 1
wait_until 20 eval '! main_window_shown' || fail "Hide in Plasma's menu left the window shown"
grep -q 'Hide the main window' "$work/fennory.log" || fail "the window went, but not through the Hide entry"
echo "PASS: Plasma X11: left click shows the window; the right-click menu is Plasma's, drawn from ours"
