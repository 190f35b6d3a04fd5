#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built Fennory on Wayland under headless sway with waybar's tray: a right click on the icon
# opens the menu waybar draws from our exported menu, a popup of the bar, so no new toplevel
# window appears (a menu of our own would open as a window of its own, floating or tiled); a left
# click shows the main window. Clicks come from sway's seat commands (the headless seat has no
# pointer device).
# Usage (inside tests/support/with-session wayland+dbus, with sway): sway_waybar.sh BIN_DIR
set -euo pipefail
bin=$1
work=$FENNORY_TEST_ROOT
pids=()
trap 'for p in "${pids[@]}"; do kill -TERM -- "-$p" 2>/dev/null || true; done' EXIT
fail() {
  echo "FAIL (sway and waybar): $*"
  for file in "$work/fennory.log" "$work"/*.out; do [ -f "$file" ] && { echo "--- $file:"; tail -n 20 "$file"; }; done
  exit 1
}
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../support/desktop_session.sh"
source "$here/shells.sh"

start_waybar
start_fennory false
wait_until 30 item_registered || fail "the item never reached waybar's watcher"
shot() { grim "$1" || fail "could not photograph the screen"; }

# The bar runs along the top, 30 high, with only our icon at its left end.
sway_windows >"$work/windows-before"
[ ! -s "$work/windows-before" ] || fail "windows before any click: $(cat "$work/windows-before")"
read -r width height < <(sway_ipc -t get_outputs | python3 -c 'import json,sys; r=json.load(sys.stdin)[0]["rect"]; print(r["width"], r["height"])')
grim "$work/before.png" || fail "could not photograph the screen"
sway_click 14 15 3
# waybar's popup opens under the bar: that part of the screen changes.
popup_seen() {
  grim "$work/after.png" || return 1
  read -r px py pw ph < <("$bin/screenshot_probe" changed "$work/before.png" "$work/after.png" 0 30 "$width" $((height - 30)))
  [ -n "${px:-}" ]
}
try_times 40 popup_seen || fail "a right click on the icon opened no menu"
grim "$shots/sway-waybar-menu.png" || fail "could not photograph the screen"
sway_windows >"$work/windows-menu"
cmp -s "$work/windows-before" "$work/windows-menu" \
  || fail "the menu opened a window: $(comm -13 "$work/windows-before" "$work/windows-menu")"

# Its first entry, Show, shows the main window.
sway_click $((px + pw / 2)) $((py + 14)) 1
main_window_in_sway() { sway_windows | grep -q 'Fennory - Clean Formatting'; }
wait_until 20 main_window_in_sway || fail "Show in waybar's menu showed no window"
grep -q 'Show the main window' "$work/fennory.log" || fail "the window came, but not through the Show entry"
echo "PASS: sway and waybar: the menu is waybar's popup, no new window; Show shows the main window"
