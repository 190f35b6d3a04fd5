#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End to end: the built Fennory started or ended in ways a desktop session does not usually do
# it: without a home folder, with a relative one, on a session bus that never answers, hung up
# on by its terminal.
# Usage (inside tests/support/with-session x11+dbus): hostile_start.sh BIN_DIR SCENARIO
set -euo pipefail
bin=$1 scenario=$2
owner_dir=$bin
work=$FENNORY_TEST_ROOT
log=$work/fennory.log
pids=()
trap 'end_groups TERM "${pids[@]}"' EXIT

fail() { echo "FAIL ($scenario): $*"; echo "--- Fennory's log:"; cat "$log" 2>/dev/null || true; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/../support/desktop_session.sh"

lines() { grep -c -F -- "$1" "$log" || true; }

# start_with_environment ENV-ARGS...: Fennory under `env ENV-ARGS`, from the work folder.
start_with_environment() {
  local launcher=$work/launch-fennory
  printf '#!/bin/sh\ncd "%s" && exec env %s "%s"\n' "$work" "$*" "$bin/Fennory" >"$launcher"
  chmod +x "$launcher"
  start_fennory_program "$launcher" "$log"
}

# Cleaning goes on without a usable home; each feature that needs files says once that it
# runs without them, and nothing is written anywhere else instead.
expect_run_without_files() {
  copy_twice_and_expect "$log" ' homeless ' 'homeless'
  for feature in analytics 'cloud installation' 'crash reporting' 'remote configuration'; do
    [ "$(lines "$feature runs without its files")" = 1 ] || fail "no single line saying that $feature runs without files"
  done
  [ "$(lines 'settings are kept for this run only')" = 1 ] || fail "no single line about the settings"
  [ "$(lines 'No file name specified')" = 0 ] || fail "an empty path was opened"
  kill -0 "$fennory" 2>/dev/null || fail "Fennory ended"
  local strays
  strays=$(find "$work" -mindepth 1 \( -path "$HOME" -o -path "$XDG_RUNTIME_DIR" \) -prune -o -iname '*fennory*' \
    ! -name fennory.log ! -name launch-fennory -print)
  [ -z "$strays" ] || fail "files were written outside a home: $strays"
}

no_home=(-u HOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME)

case $scenario in
  no_home)
    start_with_environment "${no_home[@]}"
    expect_run_without_files
    ;;
  relative_home)
    start_with_environment "${no_home[@]}" HOME=relative/home
    expect_run_without_files
    ;;
  quit_on_hangup)
    start_fennory_program "$bin/Fennory" "$log"
    copy_twice_and_expect "$log" ' kept ' 'kept'
    kill -HUP "$fennory"
    wait_until 5 bash -c "! kill -0 $fennory 2>/dev/null" || fail "Fennory did not quit on SIGHUP"
    wait "$fennory" || fail "Fennory exited with status $?"
    [ ! -e "$XDG_RUNTIME_DIR/org.fennory.Fennory.sock" ] || fail "the socket was left behind"
    [ ! -e "$XDG_RUNTIME_DIR/org.fennory.Fennory.lock" ] || fail "the lock was left behind"
    ;;
  silent_session_bus)
    setsid "$bin/silent-listener" "$work/silent-bus" >"$work/listener.out" 2>&1 &
    track pids $!
    wait_until 10 grep -q ready "$work/listener.out" || fail "the silent listener did not start"
    # Start-up waited for such a bus for good.
    start_with_environment DBUS_SESSION_BUS_ADDRESS=unix:path="$work/silent-bus"
    [ "$(lines 'the session bus does not answer')" = 1 ] || fail "no single line about the silent bus"
    copy_twice_and_expect "$log" ' unbussed ' 'unbussed'
    ;;
  *)
    fail "unknown scenario"
    ;;
esac
echo "PASS ($scenario)"
