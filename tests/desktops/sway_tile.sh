#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built Fennory tiled by sway into a tile narrower than its minimum size, as tiling
# compositors do: 318 pixels wide, at scale 1 and at scale 2. The Settings page (chosen while
# the tile is wide, as the narrow window shows no sidebar) then scrolls sideways, and the tool
# bar's Toggle Sidebar button lies whole inside the window; read over AT-SPI.
# Usage (inside tests/support/with-session wayland+dbus, with sway): sway_tile.sh BIN_DIR SCALE
set -euo pipefail
bin=$1 scale=$2
here=$(dirname "${BASH_SOURCE[0]}")
test_name="sway tile at scale $scale"
source "$here/shells.sh"

tile=318
logical=$((tile / scale))
sway_ipc "output HEADLESS-1 scale $scale" >/dev/null || fail "sway did not take the scale"
start_accessibility_bus
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# What sway hands the programs of its session.
SWAYSOCK=$(ls "$FENNORY_COMPOSITOR_DIR"/run/sway-ipc.*.sock | head -n1)
export SWAYSOCK
# Another window beside Fennory's, so that Fennory's tile can be narrowed.
in_background "$work/beside.out" "$bin/named_window" beside
wait_until 20 grep -q ready "$work/beside.out" || fail "the window beside did not show"
start_fennory true
fennory_tiled() { sway_windows | grep -q 'Fennory - Clean Formatting'; }
wait_until 30 fennory_tiled || fail "the main window was not tiled"
tree() { "$here/../support/accessible_texts.py" --tree Fennory 2>/dev/null; }
settings_shown() { tree | awk -F '\t' '$1 == "check box" && $2 == "Show notification" && $4 ~ /showing/ {f = 1} END {exit !f}'; }
# The Settings page, chosen in the sidebar while the tile is still wide enough to show it (the
# keys that change the page are the keyboard test's).
press_settings() { "$here/../support/accessible_texts.py" --press Fennory Settings 2>/dev/null; }
wait_until 20 press_settings || fail "the Settings tab could not be pressed"
wait_until 20 settings_shown || fail "pressing the Settings tab did not show the Settings page"
sway_ipc '[title="^Fennory - Clean Formatting$"] focus, resize set width '"$logical"' px' >/dev/null \
  || fail "sway did not resize the tile"
# tile_width: the window's width as sway lays it out, in logical pixels.
tile_width() {
  sway_ipc -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("name") == "Fennory - Clean Formatting":
        print(node["rect"]["width"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}
narrow() { [ "$(tile_width)" -le "$logical" ]; }
wait_until 20 narrow || fail "the tile is $(tile_width) wide, not $logical"
grep -q 'Tiled by sway' "$work/fennory.log" || fail "Fennory did not see it is tiled: $(cat "$work/fennory.log")"

wait_until 20 settings_shown || fail "the Settings page is not shown in the narrow tile"
# Sizes are the compositor's logical pixels, places relative to the window.
horizontal_bar() { tree | awk -F '\t' '$1 == "scroll bar" && $4 ~ /showing/ {split($5, p, " "); if (p[3] > p[4]) f = 1} END {exit !f}'; }
wait_until 10 horizontal_bar || fail "no horizontal scroll bar: $(tree | grep 'scroll bar')"
read -r bx _ bw _ < <(tree | awk -F '\t' '$1 == "push button" && $2 == "Toggle Sidebar" {print $5; exit}')
[ -n "${bx:-}" ] && [ $((bx + bw)) -le "$(tile_width)" ] \
  || fail "Toggle Sidebar at ${bx:-?}, ${bw:-?} wide, in a window $(tile_width) wide"
grim "$shots/sway-tile-$tile-scale-$scale.png" || fail "could not photograph the screen"
echo "PASS: sway tile $tile px at scale $scale: the Settings page scrolls sideways and Toggle Sidebar lies inside"
