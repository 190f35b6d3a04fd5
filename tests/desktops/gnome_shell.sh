#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built Fennory in GNOME Shell 43 with the AppIndicator extension: the item registers, the
# extension takes it into the top bar (it does so only for an item with a menu, and drops one
# without), the menu the shell draws from our exported menu holds our entries, choosing Pause
# Cleaning in it turns the entry into Resume Cleaning (and the setting on, and the button's
# accessible name into the paused tooltip), and choosing Quit
# Fennory in it ends Fennory. The shell's own menu is opened and clicked
# through its Eval method, as a pointer click on it would.
# Usage (inside tests/support/with-session dbus): gnome_shell.sh BIN_DIR
set -euo pipefail
bin=$1
here=$(dirname "${BASH_SOURCE[0]}")
test_name="GNOME Shell"
source "$here/shells.sh"

start_gnome_shell
start_fennory false
wait_until 30 item_registered || fail "the item never reached the extension's watcher"

# Our button in the top bar: the extension adds an item's button only once the item is ready,
# which for it means an Id and a menu.
indicator="Object.entries(imports.ui.main.panel.statusArea)
  .filter(([key, button]) => key.startsWith('appindicator-') && button && button._indicator
          && button._indicator.title === 'Fennory').map(([, button]) => button)[0]"
on_top_bar() { [ "$(gnome_eval "!!($indicator)")" = true ]; }
wait_until 30 on_top_bar || fail "the extension never put the item on the top bar"

# A pointer of the shell's own seat, moved and clicked at an actor's centre.
gnome_eval "const {Clutter} = imports.gi;
  global.fennoryPointer = Clutter.get_default_backend().get_default_seat()
    .create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE); true" >/dev/null \
  || fail "no virtual pointer in the shell"
click() {
  gnome_eval "const {Clutter, GLib} = imports.gi;
    const actor = $1;
    const [x, y] = actor.get_transformed_position();
    const [width, height] = actor.get_transformed_size();
    const time = GLib.get_monotonic_time();
    global.fennoryPointer.notify_absolute_motion(time, x + width / 2, y + height / 2);
    global.fennoryPointer.notify_button(time + 1000, Clutter.BUTTON_PRIMARY, Clutter.ButtonState.PRESSED);
    global.fennoryPointer.notify_button(time + 2000, Clutter.BUTTON_PRIMARY, Clutter.ButtonState.RELEASED);
    true" >/dev/null || fail "could not click"
}

menu_open() { [ "$(gnome_eval "($indicator).menu.isOpen")" = true ]; }
# The menu's entries as the shell shows them, one a line; separators as empty lines.
menu_labels() {
  gnome_eval "($indicator).menu._getMenuItems().filter(item => item.visible)
    .map(item => item.label ? item.label.text : '').join('|')" | tr -d '"' | tr '|' '\n'
}
menu_built() { menu_labels | grep -qx 'Quit Fennory'; }

# The extension drops an item it fails to set up ("While initalizing proxy ...") and then draws
# no menu for it; it did so in about half the starts under load while the item registered by its
# bus name.
proxy_failed() { grep -aq 'While initalizing proxy' "$work/gnome-shell.out"; }
# open_menu: clicks the item until its menu is open, as a person clicks again. The shell loses a
# click that comes while it replaces the item's icon, which it does for a while after the icon
# changed (on a loaded machine even after it holds the new pixels).
open_menu() {
  for _ in $(seq 10); do
    menu_open || click "$indicator"
    wait_until 2 menu_open && return 0
  done
  return 1
}
open_menu || fail "a click on the item opened no menu"
proxy_failed && fail "the extension failed to set up its proxy for the item"
wait_until 20 menu_built || fail "the shell's menu holds [$(menu_labels | tr '\n' ' ')]"
gnome_shot "$shots/gnome-shell-menu.png"
labels=$(menu_labels | grep . | tr '\n' ' ')
[ "$labels" = 'Show Hide Clean Clipboard Now Restore Formatting Pause Cleaning Quit Fennory ' ] || fail "the shell's menu holds [$labels]"
# Still there, well past the moment the extension drops an item it cannot use.
item_registered || fail "the item left the watcher"

entry() { echo "($indicator).menu._getMenuItems().find(item => item.label && item.label.text === '$1')"; }
# Pausing from the shell's menu: the entry the shell draws next follows the layout we export.
# The icon's pixels as the shell holds them.
icon_checksum() {
  gnome_eval "const {GLib} = imports.gi; GLib.compute_checksum_for_bytes(GLib.ChecksumType.MD5,
    ($indicator)._indicator._proxy.get_cached_property('IconPixmap').get_data_as_bytes())"
}
unpaused_icon=$(icon_checksum)
# The name a screen reader gives the item's button: the item's tooltip.
accessible_name_is() { [ "$(gnome_eval "($indicator).accessible_name")" = "\"$1\"" ]; }
accessible_name_is 'Fennory' || fail "the item's button is named [$(gnome_eval "($indicator).accessible_name")]"
click "$(entry 'Pause Cleaning')"
paused_stored() { grep -qx 'paused=true' "$XDG_CONFIG_HOME/fennory/settings.ini" 2>/dev/null; }
wait_until 20 paused_stored || fail "choosing Pause Cleaning in the shell's menu did not pause Fennory"
# The icon wears the pause badge; the click waits for the new icon, since one made while the
# shell replaces it is lost.
icon_badged() { [ "$(icon_checksum)" != "$unpaused_icon" ]; }
wait_until 20 icon_badged || fail "the shell's icon did not change when Fennory paused"
wait_until 20 accessible_name_is 'Fennory — paused' \
  || fail "after pausing, the item's button is named [$(gnome_eval "($indicator).accessible_name")]"
open_menu || fail "a click on the item opened no menu after pausing"
offers_resume() { menu_labels | grep -qx 'Resume Cleaning'; }
wait_until 20 offers_resume || fail "after pausing, the shell's menu holds [$(menu_labels | tr '\n' ' ')]"
gnome_shot "$shots/gnome-shell-menu-paused.png"

click "$(entry 'Quit Fennory')"
wait_until 20 eval '! fennory_runs' || fail "choosing Quit Fennory in the shell's menu left Fennory running"
grep -q 'Quit the application.' "$work/fennory.log" || fail "Fennory ended, but not through its Quit entry"
echo "PASS: GNOME Shell shows the item with its menu; Pause Cleaning turns into Resume Cleaning; Quit ends Fennory"
