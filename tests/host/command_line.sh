#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built program's command line and its quit key, from outside: --help, --version, --quit
# with and without a running instance, unknown options, Qt's own options, no display at all,
# Qt's offscreen platform, and Ctrl+Q in the window under openbox.
# Usage (inside tests/support/with-session x11+dbus): command_line.sh FENNORY SCENARIO
set -euo pipefail
fennory_bin=$1 scenario=$2
work=$FENNORY_TEST_ROOT
settings=$XDG_CONFIG_HOME/fennory/settings.ini
log=$work/fennory.log
pids=()
trap 'end_groups KILL "${pids[@]}"' EXIT

fail() {
  echo "FAIL ($scenario): $*"
  for file in "$work"/*.out "$work"/*.err "$log"; do [ -f "$file" ] && { echo "--- $file:"; cat "$file"; }; done
  exit 1
}
source "$(dirname "${BASH_SOURCE[0]}")/../support/desktop_session.sh"

setting() { mkdir -p "$(dirname "$settings")"; printf '[General]\nshow_main_window=%s\n' "$1" >"$settings"; }
# fennory_says ARGS...: runs Fennory in the foreground; its status in `status`, output in out/err.
fennory_says() {
  status=0
  timeout 20 "$fennory_bin" "$@" >"$work/fennory.out" 2>"$work/fennory.err" || status=$?
}
ended() { ! kill -0 "$fennory" 2>/dev/null; }

case $scenario in
  help)
    # Answered without a display.
    DISPLAY= fennory_says --help
    [ "$status" -eq 0 ] || fail "--help ended with $status"
    grep -q '^Usage: .*Fennory \[options\]' "$work/fennory.out" || fail "no usage line"
    for option in --help --version --quit; do
      grep -q -- "$option" "$work/fennory.out" || fail "the help does not name $option"
    done
    # Qt's options are read by Qt after this command line, which does not take them.
    ! grep -q -- --help-all "$work/fennory.out" || fail "the help offers --help-all"
    ;;
  version)
    DISPLAY= fennory_says --version
    [ "$status" -eq 0 ] || fail "--version ended with $status"
    grep -qx 'Fennory [0-9][0-9.]* (build [0-9][0-9]*)' "$work/fennory.out" || fail "no version and build"
    ;;
  unknown_option)
    # Refused before any display is opened, each with its own message.
    while IFS='|' read -r arguments message; do
      DISPLAY= fennory_says $arguments
      [ "$status" -eq 1 ] || fail "'$arguments' ended with $status"
      [ "$(cat "$work/fennory.err")" = "Fennory: $message; see Fennory --help" ] || fail "'$arguments': unexpected message"
    done <<'CASES'
--bogus|unknown option --bogus
-frobnicate|unknown option -frobnicate
-reverse=yes|unknown option -reverse=yes
-session|the option -session needs a value
-platform xcb stray|unexpected argument stray
CASES
    ;;
  qt_options)
    # Qt's own options reach Qt: a session manager's -session, the platform and the display
    # named on the command line, in either spelling. The display named wins over DISPLAY.
    setting false
    real_display=$DISPLAY
    while IFS='|' read -r display arguments; do
      DISPLAY=$display setsid "$fennory_bin" $arguments >"$log" 2>&1 &
      track pids $!
      fennory=$!
      wait_until 10 grep -q 'watching the clipboard' "$log" || fail "'$arguments' did not start"
      grep -q 'clipboard route: X11' "$log" || fail "'$arguments' did not reach the X11 clipboard"
      kill -TERM "$fennory"
      wait_until 5 ended || fail "'$arguments': Fennory did not quit on SIGTERM"
      wait "$fennory" || fail "'$arguments': Fennory exited with status $?"
    done <<CASES
$real_display|-session 1234abcd-restored
$real_display|-platform xcb
$real_display|--platform xcb --session x
:9999|-display $real_display
$real_display|-style=Fusion -reverse -qwindowtitle Fennory
CASES
    ;;
  quit_none)
    fennory_says --quit
    [ "$status" -eq 1 ] || fail "--quit with nothing running ended with $status"
    [ "$(cat "$work/fennory.err")" = "Fennory is not running" ] || fail "unexpected message"
    ;;
  quit_running)
    setting false
    start_fennory_program "$fennory_bin" "$log"
    fennory_says --quit
    [ "$status" -eq 0 ] || fail "--quit ended with $status"
    wait_until 10 ended || fail "the running Fennory did not end"
    wait "$fennory" || fail "the running Fennory ended with status $?"
    grep -q 'another launch asked Fennory to quit' "$log" || fail "the running instance was not asked"
    fennory_says --quit
    [ "$status" -eq 1 ] || fail "a second --quit found Fennory still running"
    ;;
  offscreen)
    # Qt's offscreen platform needs no display: the program runs, window and all, and quits in
    # order.
    setting true
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen setsid "$fennory_bin" >"$log" 2>&1 &
    track pids $!
    fennory=$!
    wait_until 10 grep -q 'watching the clipboard' "$log" || fail "Fennory did not start on the offscreen platform"
    kill -TERM "$fennory"
    wait_until 5 ended || fail "Fennory did not quit on SIGTERM"
    wait "$fennory" || fail "Fennory exited with status $?"
    ;;
  no_display)
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$fennory_bin" >"$work/fennory.out" 2>"$work/fennory.err" || status=$?
    [ "$status" -eq 1 ] || fail "without a display Fennory ended with $status"
    [ "$(wc -l <"$work/fennory.err")" -eq 1 ] || fail "expected one line on standard error"
    grep -q 'no display' "$work/fennory.err" || fail "the line does not say why"
    # A display that is named but cannot be reached.
    status=0
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:9999 "$fennory_bin" >"$work/fennory.out" 2>"$work/fennory.err" || status=$?
    [ "$status" -eq 1 ] || fail "with an unreachable display Fennory ended with $status"
    [ "$(wc -l <"$work/fennory.err")" -eq 1 ] || fail "expected one line on standard error"
    grep -q 'cannot open the display :9999' "$work/fennory.err" || fail "the line does not name the display"
    ;;
  ctrl_q)
    setsid openbox --sm-disable >"$work/openbox.out" 2>&1 &
    track pids $!
    wait_until 10 xdotool get_num_desktops >/dev/null || fail "openbox did not start"
    setting true
    start_fennory_program "$fennory_bin" "$log"
    wait_until 10 xdotool search --onlyvisible --name '^Fennory' >"$work/window.out" || fail "no window"
    window=$(head -n1 "$work/window.out")
    # WM_CLASS is what the desktop entry's StartupWMClass names, so docks tie the two together.
    xdotool search --onlyvisible --class '^Fennory$' | grep -qx "$window" || fail "the window's WM_CLASS is not Fennory"
    xdotool windowactivate --sync "$window"
    xdotool key --clearmodifiers ctrl+q
    wait_until 10 ended || fail "Ctrl+Q did not end Fennory"
    wait "$fennory" || fail "Fennory ended with status $?"
    # Not the status-bar menu's quit: neither its log line nor its event.
    ! grep -q 'Quit the application.' "$log" || fail "the tray's log line was written"
    ! grep -qs 'quit_from_tray' "$XDG_STATE_HOME/fennory/analytics.jsonl" || fail "the tray's quit event was logged"
    ;;
  *)
    fail "unknown scenario"
    ;;
esac
echo "PASS ($scenario)"
