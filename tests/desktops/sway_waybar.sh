#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built Fennory on Wayland under headless sway with waybar's tray: a right click on the icon
# opens the menu waybar draws from our exported menu (a popup of the bar holding our entries),
# and no new toplevel window appears in sway's tree (a menu of our own would open as a window of
# its own, floating or tiled); Show chosen in that menu shows the main window. The headless seat
# has no pointer: tools/virtual-pointer gives it one. waybar describes its menu over AT-SPI,
# which names the entries and places them within the popup.
# Usage (inside tests/support/with-session wayland+dbus, with sway): sway_waybar.sh BIN_DIR
set -euo pipefail
bin=$1
here=$(dirname "${BASH_SOURCE[0]}")
test_name="sway and waybar"
source "$here/shells.sh"

start_accessibility_bus
start_waybar
start_virtual_pointer
start_fennory false
wait_until 30 item_registered || fail "the item never reached waybar's watcher"
shot() { grim "$1" || fail "could not photograph the screen"; }

# The bar runs along the top, 30 high, with only our icon at its left end.
icon_x=10 icon_y=15
menu_entries() {
  "$here/../support/accessible_texts.py" --places waybar 2>/dev/null | awk -F '\t' '$1 == "menu item" {print $2}'
}
sway_windows >"$work/windows-before"
[ ! -s "$work/windows-before" ] || fail "windows before any click: $(cat "$work/windows-before")"
# waybar may show the icon a moment after taking the item: a click that opens nothing is tried
# again.
menu_open() { menu_entries | grep -qx 'Quit Fennory'; }
right_click() { point_and_click "$icon_x" "$icon_y" 3; wait_until 5 menu_open; }
try_times 5 right_click || fail "a right click on the icon opened no menu of waybar's"
labels=$(menu_entries | tr '\n' '|')
[ "$labels" = 'Show|Hide|Clean Clipboard Now|Restore Formatting|Pause Cleaning|Quit Fennory|' ] || fail "waybar's menu holds [$labels]"
grep -q 'eventName: right-click' "$work/fennory.log" && fail "waybar sent ContextMenu instead of drawing the exported menu"
sway_windows >"$work/windows-menu"
cmp -s "$work/windows-before" "$work/windows-menu" \
  || fail "the menu opened a window: $(comm -13 "$work/windows-before" "$work/windows-menu")"

shot "$shots/sway-waybar-menu.png"
# waybar opens the menu at the pointer: the menu's top left corner (the popup's shadow aside)
# is where the right click was. AT-SPI places the entries within the popup.
places=$("$here/../support/accessible_texts.py" --places waybar)
read -r mx my _ < <(awk -F '\t' '$1 == "menu" {print $3; exit}' <<<"$places")
read -r sx sy sw sh < <(awk -F '\t' '$1 == "menu item" && $2 == "Show" {print $3; exit}' <<<"$places")
point_and_click $((icon_x + sx - mx + sw / 2)) $((icon_y + sy - my + sh / 2)) 1
main_window_in_sway() { sway_windows | grep -q 'Fennory - Clean Formatting'; }
wait_until 20 main_window_in_sway || fail "Show in waybar's menu showed no window"
grep -q 'Show the main window' "$work/fennory.log" \
  || fail "the window came, but not through the Show entry: $(grep 'the main window' "$work/fennory.log")"
shot "$shots/sway-waybar-window.png"
echo "PASS: sway and waybar: the menu is waybar's popup with our entries, no new window; Show shows the main window"
