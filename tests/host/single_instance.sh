#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One Fennory per user, end to end: the built program on a private X server and bus, its window
# looked for with xdotool, closed the way a window manager does it, and the clipboard driven by
# clipboard-owner and read back with xclip.
# The channel itself is also attacked from outside: idle connections by the thousand under a
# desktop's limit of open files, an endless request line, a long temporary folder, and another
# local user (made here with useradd, so these scenarios need root) squatting its folder or
# answering in its place.
# Usage (inside tests/support/with-session x11+dbus):
#   single_instance.sh FENNORY CLIPBOARD_OWNER CLOSE_WINDOW SCENARIO
set -euo pipefail
fennory_bin=$1 owner_bin=$2 close_window=$3 scenario=$4
owner_dir=$(dirname "$owner_bin")
work=$FENNORY_TEST_ROOT
settings=$XDG_CONFIG_HOME/fennory/settings.ini
peer=$(dirname "${BASH_SOURCE[0]}")/channel_peer.py
socket=$XDG_RUNTIME_DIR/org.fennory.Fennory.sock
pids=()
other_user=
cleanup() {
  end_groups KILL "${pids[@]}"
  [ -z "$other_user" ] || userdel "$other_user" 2>/dev/null || true
}
trap cleanup EXIT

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

# launch_asks OPTION LOG WORD: `Fennory OPTION` is answered (status 0) by the instance logging to
# LOG, which says it was asked to WORD.
launch_asks() {
  local status=0
  timeout 20 "$fennory_bin" "$1" >"$work/ask.out" 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "$1 ended with status $status: $(cat "$work/ask.out")"
  wait_until 5 grep -q "another launch asked to $3" "$2" || fail "the running instance was not asked to $3"
}

# The channel answers and hands over: --pause, then a second launch that brings the window back.
channel_works() {
  launch_asks --pause "$1" pause
  second_launch "$work/fennory-second.log"
  grep -q 'another launch asked to reopen the window' "$1" || fail "the running instance was not asked to reopen"
  alive "$fennory" || fail "the running instance ended"
}

# peer_in_background NAME ARGS...: channel_peer.py in the background, its standard input held open
# on file descriptor 3 until `exec 3>&-`; its output in $work/NAME.out.
peer_in_background() {
  local name=$1; shift
  rm -f "$work/$name.in"; mkfifo "$work/$name.in"
  setsid python3 "$peer" "$@" <"$work/$name.in" >"$work/$name.out" 2>&1 &
  track pids $!
  exec 3>"$work/$name.in"
}

# settled PID: PID's numbers of descriptors and threads stayed the same for a second.
settled() {
  local before now
  before=$(ls "/proc/$1/fd" "/proc/$1/task" | wc -l)
  for _ in $(seq 10); do
    sleep 0.1
    now=$(ls "/proc/$1/fd" "/proc/$1/task" | wc -l)
    [ "$now" = "$before" ] || return 1
  done
}

resident_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

# make_other_user: a second local user, removed when the test ends; its name in other_user.
make_other_user() {
  # 77: ctest reports the scenario as skipped.
  [ "$(id -u)" -eq 0 ] || { echo "SKIP ($scenario): making a second user needs root"; exit 77; }
  local name=fennory-other-$$
  for _ in $(seq 20); do
    useradd --system --no-create-home --shell /usr/sbin/nologin "$name" 2>"$work/useradd.err" && break
    sleep 0.2   # another program holds the user database's lock
  done
  id "$name" >/dev/null 2>&1 || fail "useradd failed: $(cat "$work/useradd.err")"
  other_user=$name
  # The other user reaches the folders made for it inside this test's own.
  chmod 711 "$work"
}
as_other() { setpriv --reuid="$other_user" --regid="$other_user" --clear-groups -- "$@"; }
# The system's Python, which the other user can run.
python=/usr/bin/python3

# A shared temporary folder like /tmp, for the scenarios without a runtime folder.
shared_temp() { mkdir -p "$work/tmp"; chmod 1777 "$work/tmp"; echo "$work/tmp"; }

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
  idle_connections)
    # A desktop's usual limit of open files, and more idle connections than it allows.
    setting false
    start_fennory_program "$fennory_bin" "$work/fennory.log" prlimit --nofile=1024
    peer_in_background hold hold "$socket" 1100
    wait_until 60 grep -q '^held' "$work/hold.out" || fail "the connections were not made: $(cat "$work/hold.out")"
    wait_until 10 grep -q 'sent no request within' "$work/fennory.log" || fail "no idle connection was closed"
    # While the other side still holds them all.
    channel_works "$work/fennory.log"
    exec 3>&-
    launch_asks --resume "$work/fennory.log" resume
    ;;
  copies_during_idle_connections)
    # The same on Wayland, where each read of a copy takes a pipe: a double copy made while the
    # connections are held is cleaned.
    setting false
    start_fennory_program "$fennory_bin" "$work/fennory.log" prlimit --nofile=1024
    peer_in_background hold hold "$socket" 1100
    wait_until 60 grep -q '^held' "$work/hold.out" || fail "the connections were not made: $(cat "$work/hold.out")"
    copy_twice_and_expect "$work/fennory.log" ' while they are held ' 'while they are held'
    exec 3>&-
    ;;
  descriptors_run_out)
    # The process runs out of descriptors for other reasons; accepting fails until some are free.
    setting false
    start_fennory_program "$fennory_bin" "$work/fennory.log"
    # Its threads still start after it watches the clipboard, each with descriptors of its own;
    # one that found none would end the process.
    wait_until 20 settled "$fennory" || fail "Fennory kept opening descriptors"
    open=$(ls "/proc/$fennory/fd" | wc -l)
    prlimit --pid "$fennory" --nofile=$((open + 2)):
    peer_in_background hold hold "$socket" 40
    wait_until 30 grep -q '^held' "$work/hold.out" || fail "the connections were not made"
    wait_until 10 grep -q 'too many open files' "$work/fennory.log" || fail "running out of descriptors was not logged"
    prlimit --pid "$fennory" --nofile=1024:
    exec 3>&-
    channel_works "$work/fennory.log"
    ;;
  endless_line)
    setting false
    start_fennory_program "$fennory_bin" "$work/fennory.log"
    before=$(resident_kib "$fennory")
    peer_in_background endless endless "$socket" $((256 << 20))
    wait_until 60 grep -q '^sent' "$work/endless.out" || fail "the line was not sent: $(cat "$work/endless.out")"
    after=$(resident_kib "$fennory")
    echo "resident before ${before} KiB, after ${after} KiB; $(cat "$work/endless.out") bytes"
    # Not under AddressSanitizer (scripts/test --sanitize), whose shadow and quarantine grow
    # with any work.
    [ -n "${ASAN_OPTIONS:-}" ] || [ $((after - before)) -lt $((16 << 10)) ] ||
      fail "the endless line grew the process by $((after - before)) KiB"
    wait_until 5 grep -q 'request longer than' "$work/fennory.log" || fail "the long line was not refused"
    exec 3>&-
    channel_works "$work/fennory.log"
    ;;
  long_temporary_folder)
    # A temporary folder as long as a Mac's, with no runtime folder: a socket path there would
    # not fit into a socket address.
    long=$work/$(printf 't%.0s' $(seq $((90 - ${#work} - 1))))
    mkdir -p "$long"
    [ ${#long} -eq 90 ] || fail "the temporary folder is ${#long} characters"
    export TMPDIR=$long
    unset XDG_RUNTIME_DIR
    setting false
    start_fennory_program "$fennory_bin" "$work/fennory.log"
    channel_works "$work/fennory.log"
    grep -q 'over the limit of' "$work/fennory.log" || fail "the reason for another folder was not logged"
    ;;
  other_user_folder|other_user_link)
    # Another user made Fennory's folder in the shared temporary folder first (or a link there to
    # a folder of their own).
    make_other_user
    export TMPDIR=$(shared_temp)
    unset XDG_RUNTIME_DIR
    squatted=$TMPDIR/org.fennory.Fennory-$(id -u)
    if [ "$scenario" = other_user_folder ]; then
      as_other mkdir -m 700 "$squatted"
      planted=$squatted
    else
      as_other mkdir -m 777 "$TMPDIR/theirs"
      as_other ln -s "$TMPDIR/theirs" "$squatted"
      planted=$TMPDIR/theirs
    fi
    setting false
    start_fennory_program "$fennory_bin" "$work/fennory.log"
    grep -q "$squatted is not a private folder of this user" "$work/fennory.log" || fail "the squatted folder was not refused"
    channel_works "$work/fennory.log"
    [ -z "$(ls -A "$planted")" ] || fail "Fennory put its channel into the other user's folder: $(ls -A "$planted")"
    ;;
  other_user_runtime_folder)
    # A runtime folder shared with everyone (mode 1777, a misconfiguration) in which another user
    # holds a lock naming a live process of theirs and answers "ok" to every request.
    make_other_user
    shared=$work/shared-run
    mkdir -m 1777 "$shared"
    : >"$work/impostor.record"
    chmod 666 "$work/impostor.record"
    export XDG_RUNTIME_DIR=$shared TMPDIR=$(shared_temp)
    setsid setpriv --reuid="$other_user" --regid="$other_user" --clear-groups -- "$python" "$peer" impostor \
      "$shared/org.fennory.Fennory.sock" "$shared/org.fennory.Fennory.lock" "$work/impostor.record" >"$work/impostor.out" 2>&1 &
    track pids $!
    wait_until 10 grep -q ready "$work/impostor.out" || fail "the impostor did not start: $(cat "$work/impostor.out")"
    setting false
    start_fennory_program "$fennory_bin" "$work/fennory.log"
    grep -q "$shared is open to other users" "$work/fennory.log" || fail "the shared runtime folder was not refused"
    channel_works "$work/fennory.log"
    [ ! -s "$work/impostor.record" ] || fail "the impostor was asked: $(cat "$work/impostor.record")"
    ;;
  other_user_connects)
    # Where socket modes are not enforced, another user reaches the socket: it is not obeyed.
    make_other_user
    setting false
    start_fennory_program "$fennory_bin" "$work/fennory.log"
    chmod 711 "$XDG_RUNTIME_DIR"
    chmod 777 "$socket"
    [ "$(as_other "$python" "$peer" ask "$socket" quit)" = none ] || fail "another user's quit was answered"
    wait_until 5 grep -q "refused a connection from user id $(id -u "$other_user")" "$work/fennory.log" || fail "the other user was not refused"
    alive "$fennory" || fail "another user's quit ended Fennory"
    channel_works "$work/fennory.log"
    ;;
  other_user_answers)
    # A socket of another user's, moved into this user's folder where Fennory's would be: it is
    # not asked.
    make_other_user
    mkdir -m 700 "$work/theirs"; chown "$other_user:" "$work/theirs"
    : >"$work/impostor.record"; chmod 666 "$work/impostor.record"
    setsid setpriv --reuid="$other_user" --regid="$other_user" --clear-groups -- "$python" "$peer" impostor \
      "$work/theirs/sock" "$work/theirs/lock" "$work/impostor.record" >"$work/impostor.out" 2>&1 &
    track pids $!
    wait_until 10 grep -q ready "$work/impostor.out" || fail "the impostor did not start"
    mv "$work/theirs/sock" "$socket"
    status=0
    timeout 20 "$fennory_bin" --pause >"$work/ask.out" 2>&1 || status=$?
    [ "$status" -eq 1 ] || fail "--pause to another user's socket ended with status $status: $(cat "$work/ask.out")"
    grep -q 'served by user id' "$work/ask.out" || fail "the other user's socket was not named: $(cat "$work/ask.out")"
    [ ! -s "$work/impostor.record" ] || fail "the impostor was asked: $(cat "$work/impostor.record")"
    ;;
  *)
    fail "unknown scenario"
    ;;
esac
echo "PASS ($scenario)"
