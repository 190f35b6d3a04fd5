#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One Fennory per user, end to end: the built program on a private X server and bus, its window
# looked for with xdotool, closed the way a window manager does it, and the clipboard driven by
# clipboard-owner and read back with xclip.
# Usage (inside tests/support/with-session x11+dbus):
#   single_instance.sh FENNORY CLIPBOARD_OWNER CLOSE_WINDOW SCENARIO
set -euo pipefail
fennory_bin=$1 owner_bin=$2 close_window=$3 scenario=$4
owner_dir=$(dirname "$owner_bin")
work=$FENNORY_TEST_ROOT
settings=$XDG_CONFIG_HOME/fennory/settings.ini
pids=()
trap 'end_groups KILL "${pids[@]}"' EXIT

fail() {
  echo "FAIL ($scenario): $*"
  for log in "$work"/fennory*.log; do [ -f "$log" ] && { echo "--- $log:"; cat "$log"; }; done
  exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/../support/desktop_session.sh"

setting() { mkdir -p "$(dirname "$settings")"; printf '[General]\nshow_main_window=%s\n' "$1" >"$settings"; }
window_id() { xdotool search --onlyvisible --name '^Fennory' 2>/dev/null | head -n1; }
window_shows() { [ -n "$(window_id)" ]; }
window_hidden() { ! window_shows; }
alive() { kill -0 "$1" 2>/dev/null; }

# start_fennory LOG: the first instance, in the background.
start_fennory() { start_fennory_program "$fennory_bin" "$1"; }

# second_launch LOG: a launch in the foreground, which must hand over and end with status 0.
second_launch() {
  local status=0
  timeout 20 "$fennory_bin" >"$1" 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "the second launch ended with status $status"
  ! grep -q 'watching the clipboard' "$1" || fail "the second launch started a second cleaner"
}

close_main_window() {
  local id
  id=$(window_id)
  [ -n "$id" ] || fail "no window to close"
  "$close_window" "$id"
  wait_until 10 window_hidden || fail "the window did not close"
}


case $scenario in
  second_launch_reopens)
    setting true
    start_fennory "$work/fennory.log"
    wait_until 10 window_shows || fail "the application did not show its window"
    close_main_window
    second_launch "$work/fennory-second.log"
    wait_until 10 window_shows || fail "the second launch did not bring the window back"
    grep -q 'another launch asked to reopen the window' "$work/fennory.log" || fail "the first instance was not asked"
    alive "$fennory" || fail "the first instance ended"
    ;;
  close_keeps_cleaning)
    setting true
    start_fennory "$work/fennory.log"
    wait_until 10 window_shows || fail "the application did not show its window"
    close_main_window
    alive "$fennory" || fail "closing the window ended the program"
    copy_twice_and_expect "$work/fennory.log" ' after closing ' 'after closing'
    alive "$fennory" || fail "the program ended"
    ;;
  total_after_second_launch)
    # The window's texts as a screen reader reads them: over AT-SPI, on a bus of its own.
    setsid /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/at-spi.out" 2>&1 &
    track pids $!
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    total_line() { "$(dirname "${BASH_SOURCE[0]}")/../support/accessible_texts.py" Fennory 2>/dev/null | grep "^We've cleaned about"; }
    setting true
    start_fennory "$work/fennory.log"
    wait_until 10 window_shows || fail "the application did not show its window"
    # Each look through AT-SPI takes about a second: 40 of them at most.
    wait_until 2 eval 'total_line | grep -q "about 0 characters"' || fail "About shows [$(total_line)] at the start"
    copy_twice_and_expect "$work/fennory.log" ' twelve chars ' 'twelve chars'
    grep -qx 'total_chars=14' "$settings" || fail "the settings hold $(grep total_chars "$settings")"
    close_main_window
    second_launch "$work/fennory-second.log"
    wait_until 10 window_shows || fail "the second launch did not bring the window back"
    wait_until 2 eval 'total_line | grep -q "about 14 characters"' || fail "About shows [$(total_line)] after the second launch"
    ;;
  stale_after_kill)
    setting false
    start_fennory "$work/fennory-killed.log"
    kill -KILL "$fennory"
    wait "$fennory" 2>/dev/null || true
    # The point of the scenario: what the killed instance left behind is still there.
    [ -S "$XDG_RUNTIME_DIR/org.fennory.Fennory.sock" ] || fail "the killed instance left no socket"
    [ -f "$XDG_RUNTIME_DIR/org.fennory.Fennory.lock" ] || fail "the killed instance left no lock"
    start_fennory "$work/fennory.log"
    # The new instance owns the channel: a further launch reaches it.
    second_launch "$work/fennory-second.log"
    grep -q 'another launch asked to reopen the window' "$work/fennory.log" || fail "the new instance was not asked"
    ;;
  *)
    fail "unknown scenario"
    ;;
esac
echo "PASS ($scenario)"
