#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built Fennory's main window as a screen reader and the keyboard alone reach it, under
# openbox on a private X server.
#   reader     the accessibility tree over the session's own AT-SPI bus: on both pages every
#              control's role, name and description, the sidebar a tab list with the shown
#              page's tab selected, a tab pressed through AT-SPI changing the page
#   keyboard   keys sent to the window: the arrow keys change the page; Tab moves the focus
#              indicator down the Settings page (pictures differ where the focused control is);
#              Space toggles the focused check box and the setting is stored in settings.ini;
#              Space opens the Add menu and the popup button, Escape closes them; Space on
#              Toggle Sidebar hides and shows the sidebar
# Usage (inside tests/support/with-session x11+dbus): window_access.sh BIN_DIR SCENARIO
set -euo pipefail
bin=$1 scenario=$2
here=$(dirname "${BASH_SOURCE[0]}")
test_name="window access: $scenario"
source "$here/shells.sh"

tree() { "$here/../support/accessible_texts.py" --tree Fennory 2>/dev/null; }
# has_object ROLE NAME [DESCRIPTION]: the tree holds such an object that is on screen, with
# that description when one is given.
has_object() {
  tree | awk -F '\t' -v role="$1" -v name="$2" -v description="${3-}" '
    $1 == role && $2 == name && (description == "" || $3 == description) && $4 ~ /showing/ {found = 1}
    END {exit !found}'
}
# tab_states NAME: the states of the sidebar's tab NAME.
tab_states() { tree | awk -F '\t' -v name="$1" '$1 == "page tab" && $2 == name {print $4; exit}'; }
tab_selected() { tab_states "$1" | grep -q selected; }
settings_file=$XDG_CONFIG_HOME/fennory/settings.ini

start_openbox
start_accessibility_bus
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_fennory true
wait_until 30 main_window_shown || fail "the main window did not show"
window=$(main_window)

case $scenario in
  reader)
    wait_until 30 has_object 'page tab list' Pages || fail "no tab list for the sidebar's pages: $(tree)"
    tab_selected About || fail "the About tab is not marked selected: [$(tab_states About)]"
    tab_selected Settings && fail "the Settings tab is marked selected on the About page"
    has_object 'page tab' Settings || fail "no Settings tab"
    about='Fennory is a lightweight app that removes any formatting or special characters from your copied text by hitting the copy-shortcut Ctrl + C twice (or what you set it too).'
    has_object label "$about" || fail "the About paragraph is not one sentence: $(tree | grep -i lightweight)"
    has_object image 'Fennory logo' || fail "the logo is not named: $(tree | grep image)"
    unnamed=$(tree | awk -F '\t' '$4 ~ /showing/ && $2 == "" && $1 == "image"')
    [ -z "$unnamed" ] || fail "images without a name: $unnamed"
    "$here/../support/accessible_texts.py" --press Fennory Settings || fail "the Settings tab offers no press action"
    wait_until 10 tab_selected Settings || fail "pressing the Settings tab did not select it"
    tab_selected About && fail "the About tab stays selected on the Settings page"
    tree >"$shots/../window-access-tree.txt"
    while IFS='|' read -r role name description; do
      has_object "$role" "$name" "$description" \
        || fail "no $role named [$name] described [$description]; the page has: $(tree | awk -F '\t' '$4 ~ /showing/')"
    done <<'ROWS'
push button|Toggle Sidebar|
combo box|Number of copy-actions (Ctrl+C)|Minimum times you have to copy before we clean formatting.
check box|Show notification|Show a notification each time Fennory is activated.
check box|Show main window on start|Show the main window when the application start up.
check box|Show system tray menu|Show or hide the system tray menu.
check box|Autostart|Automatically start Fennory when you log in.
check box|Only formatted copies|Leave copies that carry nothing but plain text alone, such as code copied from a terminal.
list|Never clean copies from|Copies from these applications are never cleaned or counted.
push button|Add|
push button|Remove|
ROWS
    # Nothing a screen reader would announce as a bare role.
    unnamed=$(tree | awk -F '\t' '$4 ~ /showing/ && $2 == "" && ($1 ~ /button|check box|combo box|list$|page tab$/)')
    [ -z "$unnamed" ] || fail "controls without a name: $unnamed"
    echo "PASS: window access: every control named and described on both pages; the sidebar a tab list, its tab pressed through AT-SPI"
    ;;
  keyboard)
    # focused: "ROLE<tab>NAME<tab>X Y WIDTH HEIGHT" of the object on screen with the keyboard
    # focus, the innermost one where a group hands its focus to a control inside it.
    # A list's current entry says focused whether or not the list has the focus (a closed
    # popup's list does so too): entries do not count, the lists themselves do.
    focused() { tree | awk -F '\t' '$4 ~ /focused/ && $4 ~ /showing/ && $1 != "list item" {last = $1 "\t" $2 "\t" $5} END {print last}'; }
    focused_is() { [ "$(focused | cut -f1,2)" = "$1"$'\t'"$2" ]; }
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"
    wait_until 20 focused_is 'page tab' About || fail "the window opened with the focus on [$(focused)], not the About tab"

    xdotool key Down
    wait_until 10 tab_selected Settings || fail "Down on the About tab did not select Settings"
    focused_is 'page tab' Settings || fail "the focus did not follow to the Settings tab: [$(focused)]"
    xdotool key Up
    wait_until 10 tab_selected About || fail "Up on the Settings tab did not select About"
    xdotool key Right
    wait_until 10 tab_selected Settings || fail "Right on the About tab did not select Settings"
    wait_until 10 has_object 'check box' 'Show notification' || fail "Settings page not shown after the arrow key"

    # Tab, from the selected tab down the page, one control at a time. Each press changes the
    # picture where the newly focused control is, the ring around it included.
    expected=('push button|Toggle Sidebar' 'combo box|Number of copy-actions (Ctrl+C)' 'check box|Show notification'
      'check box|Show main window on start' 'check box|Show system tray menu' 'check box|Autostart'
      'check box|Only formatted copies' 'list|Never clean copies from' 'push button|Add')
    sleep 0.5
    x11_shot "$work/focus-0.png"
    step=0
    for wanted in "${expected[@]}"; do
      step=$((step + 1))
      xdotool key Tab
      wait_until 10 focused_is "${wanted%%|*}" "${wanted#*|}" \
        || fail "Tab $step focused [$(focused)], not [$wanted]"
      read -r cx cy cw ch <<<"$(focused | cut -f3)"
      # The picture is taken until the ring has been drawn.
      changed_at_control() {
        x11_shot "$work/focus-$step.png"
        read -r dx dy dw dh < <("$bin/screenshot_probe" changed "$work/focus-$((step - 1)).png" "$work/focus-$step.png") || return 1
        # The change reaches into the control's place, the ring's width around it.
        local margin=6
        [ "$dx" -le $((cx + cw + margin)) ] && [ $((dx + dw)) -ge $((cx - margin)) ] \
          && [ "$dy" -le $((cy + ch + margin)) ] && [ $((dy + dh)) -ge $((cy - margin)) ]
      }
      try_times 20 changed_at_control \
        || fail "Tab $step onto [$wanted] at $cx,$cy ${cw}x$ch changed the picture at [${dx:-} ${dy:-} ${dw:-} ${dh:-}]"
      [ "$step" != 3 ] || cp "$work/focus-$step.png" "$shots/window-keyboard-focus.png"
    done

    # Back to "Only formatted copies" and Space: the box is checked, stored, and keeps the focus.
    xdotool key shift+Tab shift+Tab
    wait_until 10 focused_is 'check box' 'Only formatted copies' || fail "Shift+Tab focused [$(focused)]"
    grep -q 'only_formatted_copies=true' "$settings_file" && fail "only formatted copies was stored on before Space"
    xdotool key space
    wait_until 10 grep -q 'only_formatted_copies=true' "$settings_file" \
      || fail "Space on the check box stored nothing: $(cat "$settings_file")"
    checked() { tree | awk -F '\t' '$1 == "check box" && $2 == "Only formatted copies" {print $4}' | grep -q checked; }
    wait_until 10 checked || fail "the check box does not show checked after Space"
    wait_until 10 focused_is 'check box' 'Only formatted copies' || fail "the focus left the check box after Space: [$(focused)]"

    # Pop-ups open from the keyboard and Escape closes them: the Add menu and the popup button.
    fennory_windows() { xdotool search --onlyvisible --pid "$fennory" 2>/dev/null | wc -l; }
    windows_before=$(fennory_windows)
    # focus_back_to ROLE NAME: Shift+Tab until that control has the focus.
    focus_back_to() {
      for _ in $(seq 12); do
        focused_is "$1" "$2" && return 0
        xdotool key shift+Tab
        sleep 0.2
      done
      focused_is "$1" "$2"
    }
    xdotool key Tab Tab
    wait_until 10 focused_is 'push button' Add || fail "Tab from the list focused [$(focused)], not Add"
    for control in 'push button|Add' 'combo box|Number of copy-actions (Ctrl+C)'; do
      focus_back_to "${control%%|*}" "${control#*|}" || fail "Shift+Tab never reached [$control]: [$(focused)]"
      xdotool key space
      wait_until 10 eval '[ "$(fennory_windows)" -gt "$windows_before" ]' || fail "Space on [$control] opened nothing"
      xdotool key Escape
      wait_until 10 eval '[ "$(fennory_windows)" = "$windows_before" ]' || fail "Escape left the pop-up of [$control] open"
      # The control itself is asked: the closed popup's list is inside it in the tree.
      has_focus() { tree | awk -F '\t' -v role="$1" -v name="$2" '$1 == role && $2 == name && $4 ~ /focused/ {found = 1} END {exit !found}'; }
      wait_until 10 has_focus "${control%%|*}" "${control#*|}" || fail "after Escape [$control] lost the focus: $(tree | grep focused)"
    done

    # The sidebar's toggle, from the keyboard: Space hides the sidebar and shows it again.
    focus_back_to 'push button' 'Toggle Sidebar' || fail "Shift+Tab never reached Toggle Sidebar: [$(focused)]"
    tab_shown() { tab_states Settings | grep -q showing; }
    xdotool key space
    wait_until 10 eval '! tab_shown' || fail "Space on Toggle Sidebar left the sidebar shown"
    xdotool key space
    wait_until 10 tab_shown || fail "Space on Toggle Sidebar again did not bring the sidebar back"
    echo "PASS: window access: arrow keys change the page; Tab moves the focus ring down the page in order; Space toggles and stores; Escape closes the pop-ups Space opened; Space toggles the sidebar"
    ;;
  *)
    fail "unknown scenario"
    ;;
esac
