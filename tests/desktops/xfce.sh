#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built Fennory in Xfce 4.18 (xfwm4 and xfce4-panel with its status tray): a right click on
# the icon opens our menu, drawn by the panel from our exported menu (the panel sends no
# ContextMenu, so without an exported menu it showed its own), and choosing Show there shows
# the main window.
# Usage (inside tests/support/with-session x11+dbus): xfce.sh BIN_DIR
set -euo pipefail
bin=$1
work=$FENNORY_TEST_ROOT
pids=()
trap 'for p in "${pids[@]}"; do kill -TERM -- "-$p" 2>/dev/null || true; done' EXIT
fail() {
  echo "FAIL (Xfce): $*"
  for file in "$work/fennory.log" "$work"/*.out; do [ -f "$file" ] && { echo "--- $file:"; tail -n 20 "$file"; }; done
  exit 1
}
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../support/desktop_session.sh"
source "$here/shells.sh"

start_xfce
start_fennory false
wait_until 30 item_registered || fail "the item never reached the panel's watcher"

# The panel runs along the top, 30 high, with our icon first. The panel may place the icon a
# moment after taking the item, so a click that opens nothing is tried again.
fennory_windows() { xdotool search --onlyvisible --pid "$fennory" 2>/dev/null | sort; }
remember_windows
right_click_until_menu() {
  for _ in $(seq 15); do
    xdotool mousemove 12 15 click 3
    wait_until 2 new_menu_window && return 0
  done
  return 1
}
right_click_until_menu || fail "a right click opened no menu"
menu=$(new_menu_window)
[ -z "$(fennory_windows)" ] || fail "the menu is a window of Fennory's, not the panel's"
grep -q 'eventName: ' "$work/fennory.log" && fail "the right click reached Fennory as a click of its own"
settled_shot "$shots/xfce-menu.png"
# The first entry, Show, clicked where the panel drew it (the panel's own menu of Properties,
# Remove, ... has no entry that shows our window).
eval "$(xdotool getwindowgeometry --shell "$menu")"
xdotool mousemove $((X + 40)) $((Y + 16)) click 1
wait_until 20 main_window_shown || fail "Show in the panel's menu did not show the window"
grep -q 'Show the main window' "$work/fennory.log" || fail "the window came, but not through the Show entry"
echo "PASS: Xfce: the right-click menu is ours, drawn by the panel; Show shows the window"
