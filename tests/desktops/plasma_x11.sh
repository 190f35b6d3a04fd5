#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built Fennory in KDE Plasma 5.27 on X11 (KWin and plasmashell): its item appears in the
# panel's system tray; a left click on it shows the main window; a right click opens the menu
# that Plasma draws from our exported menu (a menu of plasmashell's with our entries, and no
# ContextMenu call to us); Hide chosen there hides the window, Quit Fennory ends Fennory. The
# tray's button is found where Plasma drew it, through AT-SPI.
# Usage (inside tests/support/with-session x11+dbus): plasma_x11.sh BIN_DIR
set -euo pipefail
bin=$1
here=$(dirname "${BASH_SOURCE[0]}")
test_name="Plasma X11"
source "$here/shells.sh"

start_plasma_x11
start_fennory false
wait_until 30 item_registered || fail "the item never reached Plasma's watcher"
# The tray's button for the item, named after its title. Each look through AT-SPI takes a
# moment: a few dozen at most.
icon_place() { accessible_place plasmashell 'push button' Fennory; }
try_times 60 icon_place >/dev/null || fail "no button for Fennory in Plasma's tray"
x11_shot "$shots/plasma-x11-tray.png"

click_at "$(icon_place)" 1
wait_until 20 main_window_shown || fail "a left click on the icon did not show the main window"
grep -q 'eventName: click' "$work/fennory.log" || fail "the left click did not reach Fennory as Activate"

# Plasma's menu: a popup menu of plasmashell's. Plasma puts no accessible object of its popups
# in the tree that AT-SPI walks, so the entries are chosen where they are in our menu (Show,
# Hide, Clean Clipboard Now, Restore Formatting, Pause Cleaning, Quit Fennory, with two separators).
shown_menu() { local menu; menu=$(popup_menus | head -n1); [ -n "$menu" ] && echo "$menu"; }
open_menu() {
  click_at "$(icon_place)" 3
  wait_until 10 shown_menu >/dev/null
}
fennory_windows() { xdotool search --onlyvisible --pid "$fennory" 2>/dev/null | sort; }
fennory_windows >"$work/fennory-before"
try_times 3 open_menu || fail "a right click opened no menu"
menu=$(shown_menu)
[ "$(xdotool getwindowpid "$menu" 2>/dev/null)" != "$fennory" ] || fail "the menu is Fennory's own, not Plasma's"
[ "$(fennory_windows)" = "$(cat "$work/fennory-before")" ] || fail "the right click opened a window of Fennory's"
grep -q 'eventName: right-click' "$work/fennory.log" && fail "Plasma sent ContextMenu instead of drawing the exported menu"
# Eight rows make a menu taller than a short one of Plasma's own would be.
eval "$(xdotool getwindowgeometry --shell "$menu")"
[ "$HEIGHT" -ge 100 ] || fail "Plasma's menu is only $HEIGHT high"
x11_shot "$shots/plasma-x11-menu.png"

# Hide, the second entry, chosen with the keyboard as the menu has it.
xdotool key Down Down Return
wait_until 20 eval '! main_window_shown' || fail "Hide in Plasma's menu left the window shown"
grep -q 'Hide the main window' "$work/fennory.log" || fail "the window went, but not through the Hide entry"
wait_until 10 eval '[ -z "$(popup_menus)" ]' || fail "Plasma's menu stayed open after choosing Hide"

# Quit Fennory, the last entry, clicked at the bottom of the menu.
try_times 3 open_menu || fail "a second right click opened no menu"
eval "$(xdotool getwindowgeometry --shell "$(shown_menu)")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 18)) click 1
wait_until 20 eval '! fennory_runs' || fail "Quit Fennory in Plasma's menu left Fennory running"
grep -q 'Quit the application.' "$work/fennory.log" || fail "Fennory ended, but not through its Quit entry"
echo "PASS: Plasma X11: the item is in the tray; left click shows the window; the right-click menu is Plasma's, drawn from ours; Hide and Quit Fennory work from it"
