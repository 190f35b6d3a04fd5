#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built Fennory in a German session (LANGUAGE=de) under headless sway: waybar's tray draws
# the menu Fennory exports, read over AT-SPI as a screen reader reads it, dunst shows the note
# that follows a cleaning, and the icon's tooltip says when cleaning is paused; all in German.
# Usage (inside tests/support/with-session wayland+dbus, with sway): german_session.sh BIN_DIR
set -euo pipefail
bin=$1
here=$(dirname "${BASH_SOURCE[0]}")
test_name="German session"
source "$here/shells.sh"
owner_dir=$bin
log=$work/fennory.log

# dunst keeps its notes until they are closed, so that the test reads the one shown.
printf '[urgency_low]\ntimeout = 0\n[urgency_normal]\ntimeout = 0\n[urgency_critical]\ntimeout = 0\n' >"$work/dunstrc"
in_background "$work/dunst.out" dunst -config "$work/dunstrc"
wait_until 20 bus_has org.freedesktop.Notifications || fail "dunst did not start"
start_accessibility_bus
start_waybar
start_virtual_pointer
mkdir -p "$XDG_CONFIG_HOME/fennory"
printf '[General]\nshow_main_window=false\nnotification=true\n' >"$XDG_CONFIG_HOME/fennory/settings.ini"
LANGUAGE=de start_fennory_program "$bin/Fennory" "$log"
grep -q 'texts in de' "$log" || fail "Fennory did not take German: $(grep 'languages asked for' "$log")"
wait_until 30 item_registered || fail "the item never reached waybar's watcher"

# The menu, as waybar draws it: a right click on the icon at the bar's left end.
menu_entries() {
  "$here/../support/accessible_texts.py" --places waybar 2>/dev/null | awk -F '\t' '$1 == "menu item" {print $2}'
}
menu_open() { menu_entries | grep -qx 'Fennory beenden'; }
right_click() { point_and_click 10 15 3; wait_until 5 menu_open; }
try_times 5 right_click || fail "no German menu in waybar: [$(menu_entries | tr '\n' '|')]"
labels=$(menu_entries | tr '\n' '|')
[ "$labels" = 'Anzeigen|Ausblenden|Zwischenablage jetzt bereinigen|Formatierung wiederherstellen|Bereinigung anhalten|Fennory beenden|' ] \
  || fail "waybar's menu holds [$labels]"
grim "$shots/german-waybar-menu.png" || fail "could not photograph the screen"
# Away from the menu: a click on the empty part of the screen closes it.
point_and_click 600 400 1
wait_until 10 eval '! menu_open' || fail "the menu stayed open"

# A cleaning, and the note dunst shows for it. The text is 14 characters long before trimming.
copy_twice_and_expect "$log" '  Hallo Welt  ' 'Hallo Welt'
dunst_call() {
  gdbus call --session --dest org.freedesktop.Notifications --object-path /org/freedesktop/Notifications \
    --method "org.dunstproject.cmd0.$1"
}
displayed() { gdbus call --session --dest org.freedesktop.Notifications --object-path /org/freedesktop/Notifications \
  --method org.freedesktop.DBus.Properties.Get org.dunstproject.cmd0 displayedLength | grep -q '<uint32 1>'; }
wait_until 10 displayed || fail "dunst shows no note after the cleaning"
grim "$shots/german-dunst-note.png" || fail "could not photograph the screen"
# Closed notes go to dunst's history, which can be read.
dunst_call NotificationCloseAll >/dev/null
history=$(dunst_call NotificationListHistory)
grep -q "'summary': <'Fennory aktiviert'>" <<<"$history" || fail "the note's title is not German: $history"
grep -q "'body': <'14 Zeichen bereinigt.'>" <<<"$history" || fail "the note's text is not German: $history"
grep -q "'appname': <'Fennory'>" <<<"$history" || fail "the note is not Fennory's: $history"
# Paused: a new icon whose tooltip says so, and a menu that offers to resume, both German.
"$bin/Fennory" --pause || fail "Fennory --pause did not reach the running Fennory"
wait_until 10 grep -q 'Cleaning paused.' "$log" || fail "the pause did not arrive"
tooltip() {
  local item service path=/StatusNotifierItem
  item=$(registered_items | head -n1)
  service=${item%%/*}
  [[ $item != */* ]] || path=/${item#*/}
  gdbus call --session --dest "$service" --object-path "$path" \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem ToolTip 2>/dev/null
}
wait_until 10 eval 'tooltip | grep -q "Fennory — angehalten"' || fail "the tooltip reads [$(tooltip)]"
resume_offered() { menu_entries | grep -qx 'Bereinigung fortsetzen'; }
right_click_for_resume() { point_and_click 10 15 3; wait_until 5 resume_offered; }
try_times 5 right_click_for_resume || fail "the menu of the paused icon holds [$(menu_entries | tr '\n' '|')]"
echo "PASS: German session: waybar's menu, the tooltip and dunst's note are German"
