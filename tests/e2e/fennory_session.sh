#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End to end: the built Fennory on a private X server (or headless sway) and bus, driven from
# outside the way a user's programs would: clipboard-owner (data-control-owner) copies HTML and
# text together, xclip (wl-paste) reads the result.
# Usage (inside tests/support/with-session x11+dbus or wayland+dbus): fennory_session.sh BIN_DIR SCENARIO
set -euo pipefail
bin=$1 scenario=$2
owner_dir=$bin
work=$FENNORY_TEST_ROOT
settings=$XDG_CONFIG_HOME/fennory/settings.ini
log=$work/fennory.log
pids=()
trap 'end_groups TERM "${pids[@]}"' EXIT

fail() { echo "FAIL ($scenario): $*"; echo "--- Fennory's log:"; cat "$log" 2>/dev/null || true; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/../support/desktop_session.sh"

# focused-copier, a Wayland application with a focused window, takes its commands on fd 7.
start_focused_copier() {
  mkfifo "$work/copier.in"
  setsid "$bin/focused-copier" <"$work/copier.in" >"$work/copier.out" 2>&1 &
  track pids $!
  exec 7>"$work/copier.in"
  wait_until 10 grep -q ready "$work/copier.out" || fail "focused-copier got no focus: $(cat "$work/copier.out")"
}
# copies_more_than N: focused-copier has said "copied" more than N times; asked anew each time.
copies_more_than() { [ "$(grep -c copied "$work/copier.out" || true)" -gt "$1" ]; }
# focused_copy TEXT: focused-copier copies TEXT (and <b>TEXT</b> as HTML).
focused_copy() {
  local before
  before=$(grep -c copied "$work/copier.out" || true)
  echo "copy $1" >&7
  wait_until 5 copies_more_than "$before" || fail "focused-copier did not copy"
}

# A recording notification server; what it is sent goes to $work/notifications.jsonl.
start_notification_server() {
  setsid "$bin/fake_notification_server" "$work/notifications.jsonl" >"$work/server.out" 2>&1 &
  track pids $!
  wait_until 10 grep -q ready "$work/server.out" || fail "notification server did not start"
}

# left_alone MESSAGE: a moment later the copy still has its HTML and nothing was cleaned.
left_alone() {
  sleep 0.5
  has_html || fail "$1"
  ! grep -q 'Cleaning clipboard' "$log" || fail "$1"
}

# show_named_window APP_ID: a window of that application, which the compositor makes the active one.
show_named_window() {
  setsid env QT_QPA_PLATFORM=wayland "$bin/named_window" "$1" >"$work/$1.out" 2>&1 &
  track pids $!
  wait_until 10 grep -q ready "$work/$1.out" || fail "the window of $1 did not come up: $(cat "$work/$1.out")"
}
# logged_at_least COUNT TEXT: Fennory's log holds TEXT on at least COUNT lines; read anew each time.
logged_at_least() { [ "$(grep -c "$2" "$log" || true)" -ge "$1" ]; }
setting() { mkdir -p "$(dirname "$settings")"; printf '[General]\n%s\n' "$*" | tr ' ' '\n' >"$settings"; }
stored() { sed -n "s/^$1=//p" "$settings"; }
# stored_is KEY VALUE: the settings file holds VALUE for KEY; read anew each time.
stored_is() { [ "$(stored "$1")" = "$2" ]; }
start_fennory() { start_fennory_program "$bin/Fennory" "$log"; }
# copy TEXT HTML
copy() { copy_with_owner "$bin/$clipboard_owner" "$1" "$2"; }

# own TEXT HTML OPTIONS...: clipboard-owner with options that make it a troublesome owner.
own() {
  printf '%s' "$1" >"$work/own.txt"
  printf '%s' "$2" >"$work/own.html"
  local out=$work/owner.$RANDOM
  setsid "$bin/clipboard-owner" --text "$work/own.txt" --html "$work/own.html" "${@:3}" >"$out" 2>&1 &
  track pids $!
  wait_until 10 grep -q ready "$out" || fail "clipboard-owner did not take the clipboard"
}

# second_launch_answered: another `Fennory` is answered by the running instance, which logs the
# request, and exits 0.
second_launch_answered() {
  local asked status=0 line='another launch asked to reopen the window'
  asked=$(grep -c "$line" "$log" || true)
  timeout 20 "$bin/Fennory" >"$work/second.log" 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "the second launch ended with status $status"
  wait_until 5 logged_at_least $((asked + 1)) "$line" || fail "the running instance did not log the second launch"
  kill -0 "$fennory" || fail "the running instance ended on a second launch"
}
resident_kib() { awk -v field="$1:" '$1 == field {print $2}' "/proc/$fennory/status"; }
# resident_peak_within IDLE_KIB: Fennory's resident memory never grew 64 MiB beyond IDLE_KIB.
# Not under AddressSanitizer (scripts/test --sanitize), which keeps freed memory in quarantine.
resident_peak_within() {
  local peak_kib
  peak_kib=$(resident_kib VmHWM)
  echo "resident memory: idle $(($1 / 1024)) MiB, peak $((peak_kib / 1024)) MiB"
  [ -z "${ASAN_OPTIONS:-}" ] || return 0
  ((peak_kib - $1 < 64 * 1024)) || fail "resident memory grew from $1 KiB to $peak_kib KiB"
}

# The clipboard's HTML, as the session's other programs read it.
clipboard_html() {
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then wl-paste --no-newline --type text/html; else xclip -selection clipboard -o -t text/html; fi
}
# holds_exactly TEXT HTML: the clipboard offers TEXT and HTML, byte for byte.
holds_exactly() {
  has_html || return 1
  clipboard_text >"$work/held.txt" && clipboard_html >"$work/held.html" || return 1
  cmp -s "$work/held.txt" <(printf '%s' "$1") && cmp -s "$work/held.html" <(printf '%s' "$2")
}
# restore_answered COUNT: `Fennory --restore` exits 0 and the running instance has taken COUNT
# restore requests by then.
restore_answered() {
  "$bin/Fennory" --restore >"$work/restore.out" 2>&1 || fail "--restore ended with status $?: $(cat "$work/restore.out")"
  wait_until 5 logged_at_least "$1" 'another launch asked to restore' || fail "the running instance did not take the request"
}

# The exported menu as a status bar reads it over D-Bus, from the item the watcher was given.
menu_bus() { sed -n 's|^registered \([^/]*\)/.*|\1|p' "$work/watcher.out" | tail -n1; }
menu_layout() {
  gdbus call --session --dest "$(menu_bus)" --object-path /MenuBar --method com.canonical.dbusmenu.GetLayout -- 0 -1 '[]'
}
# The entry "Restore Formatting": its id and properties, as one piece of the layout.
restore_entry() { menu_layout | grep -o "([0-9]*, {[^}]*'label': <'Restore Formatting'>[^}]*}"; }
restore_enabled_is() { restore_entry | grep -q "'enabled': <$1>"; }
# click_restore_entry: the entry picked as a status bar sends it.
click_restore_entry() {
  local id
  id=$(restore_entry | sed -n 's/^(\([0-9]*\),.*/\1/p')
  [ -n "$id" ] || fail "no Restore Formatting entry in the menu: $(menu_layout)"
  gdbus call --session --dest "$(menu_bus)" --object-path /MenuBar --method com.canonical.dbusmenu.Event \
    "$id" clicked '<"">' 0 >/dev/null || fail "the menu did not take the click"
}

case $scenario in
  restore_menu)
    # The status-bar menu's "Restore Formatting", read and clicked as a status bar does: enabled
    # only while the clipboard holds what the latest cleaning wrote.
    setting show_main_window=false show_tray_menu=true
    setsid "$bin/fake_status_notifier_watcher" >"$work/watcher.out" 2>&1 &
    track pids $!
    wait_until 10 grep -q ready "$work/watcher.out" || fail "the status-bar watcher did not start"
    start_fennory
    wait_until 10 grep -q '^registered ' "$work/watcher.out" || fail "no status-bar icon was registered"
    wait_until 10 restore_enabled_is false || fail "before any cleaning the entry reads: $(restore_entry)"
    copy_twice_and_expect "$log" ' menu ' 'menu'
    wait_until 5 restore_enabled_is true || fail "after a cleaning the entry reads: $(restore_entry)"
    click_restore_entry
    wait_until 5 holds_exactly ' menu ' '<b> menu </b>' || fail "the clipboard holds [$(clipboard_text)], [$(clipboard_html)]"
    wait_until 5 restore_enabled_is false || fail "after the restore the entry reads: $(restore_entry)"
    copy_twice_and_expect "$log" ' menu ' 'menu'
    wait_until 5 restore_enabled_is true || fail "after the second cleaning the entry reads: $(restore_entry)"
    copy ' newer ' '<i>newer</i>'
    wait_until 5 restore_enabled_is false || fail "after a newer copy the entry reads: $(restore_entry)"
    ;;
  restore_from_notification)
    # dunst shows the cleaning's note with its "Restore Formatting" action; chosen from dunst's
    # context menu (a stand-in for dmenu picks it), the copy is put back.
    setting show_main_window=false notification=true
    printf '#!/bin/sh\ngrep -m1 "Restore Formatting"\n' >"$work/choose-restore"
    chmod +x "$work/choose-restore"
    printf '[global]\ndmenu = %s\n[urgency_normal]\ntimeout = 0\n' "$work/choose-restore" >"$work/dunstrc"
    setsid dunst -config "$work/dunstrc" >"$work/dunst.out" 2>&1 &
    track pids $!
    dunst_up() { dbus-send --session --print-reply --dest=org.freedesktop.Notifications /org/freedesktop/Notifications \
      org.dunstproject.cmd0.Ping >/dev/null 2>&1; }
    wait_until 10 dunst_up || fail "dunst did not start: $(cat "$work/dunst.out")"
    start_fennory
    copy_twice_and_expect "$log" ' noted ' 'noted'
    # The note comes a moment after the cleaning: until it is shown, the menu offers nothing.
    choose_in_dunst() {
      dbus-send --session --print-reply --dest=org.freedesktop.Notifications /org/freedesktop/Notifications \
        org.dunstproject.cmd0.ContextMenuCall >/dev/null 2>&1 || return 1
      wait_until 1 grep -q 'Restoring clipboard' "$log"
    }
    wait_until 10 choose_in_dunst || fail "choosing the action in dunst's menu restored nothing: $(cat "$work/dunst.out")"
    wait_until 5 holds_exactly ' noted ' '<b> noted </b>' || fail "the clipboard holds [$(clipboard_text)], [$(clipboard_html)]"
    grep -q "the notification's action was chosen" "$log" || fail "the restore did not come from the notification"
    ;;
  restore)
    # A double copy cleaned, then put back as it was offered: its untrimmed text and its HTML,
    # byte for byte, neither cleaned again nor counted. Asked again, or after a newer copy,
    # there is nothing to put back; a double copy after a restore cleans again.
    setting show_main_window=false
    start_fennory
    text=$'  Hello \n' html=$'<b>  Hello \n</b>'
    copy_twice_and_expect "$log" "$text" 'Hello'
    wait_until 5 stored_is total_chars 9 || fail "total_chars is [$(stored total_chars)], expected 9"
    restore_answered 1
    wait_until 5 holds_exactly "$text" "$html" \
      || fail "the clipboard offers [$(targets | tr '\n' ' ')] and holds [$(clipboard_text)], [$(clipboard_html)]"
    wait_until 5 grep -q 'Restoring clipboard' "$log" || fail "no restoring line"
    # The report of the restored copy is examined as our own write's, after the cleaning's own.
    wait_until 5 logged_at_least 2 'Clipboard just cleaned' || fail "the restored copy's report was not seen"
    holds_exactly "$text" "$html" || fail "the restored copy was cleaned again"
    [ "$(grep -c 'Cleaning clipboard' "$log")" -eq 1 ] || fail "the restored copy was cleaned"
    stored_is total_chars 9 || fail "the restore was counted: total_chars=$(stored total_chars)"
    restore_answered 2
    wait_until 5 grep -q 'Nothing to restore' "$log" || fail "the second restore was not answered in the log"
    holds_exactly "$text" "$html" || fail "a second restore changed the clipboard"
    copy_twice_and_expect "$log" "$text" 'Hello'
    wait_until 5 stored_is total_chars 18 || fail "total_chars is [$(stored total_chars)], expected 18"
    # A newer copy: nothing is put back over it.
    copy ' newer ' '<i>newer</i>'
    wait_until 10 logged_at_least 3 'New Clipboard' || fail "the newer copy was not examined"
    restore_answered 3
    wait_until 5 logged_at_least 2 'Nothing to restore' || fail "the restore after a newer copy was not answered"
    holds_exactly ' newer ' '<i>newer</i>' || fail "the restore after a newer copy changed the clipboard"
    ;;
  white_space_alone)
    # White space alone, and an empty text, each with HTML and copied twice: the clipboard keeps
    # what the application offered, and nothing is counted or notified.
    setting show_main_window=false notification=true
    start_notification_server
    start_fennory
    seen=0
    for text in $'   \n  ' ''; do
      copy "$text" '<p>   </p>'
      wait_until 10 logged_at_least $((seen + 1)) 'white space alone' || fail "the first copy of [$text] was not examined"
      copy "$text" '<p>   </p>'
      wait_until 10 logged_at_least $((seen + 2)) 'white space alone' || fail "the second copy of [$text] was not examined"
      seen=$((seen + 2))
      holds_exactly "$text" '<p>   </p>' || fail "the clipboard offers [$(targets | tr '\n' ' ')] after [$text] twice"
    done
    ! grep -q 'Cleaning clipboard' "$log" || fail "white space was cleaned"
    [ -z "$(stored total_chars)" ] || fail "white space was counted: total_chars=$(stored total_chars)"
    ! grep -q 'characters cleaned' "$work/notifications.jsonl" 2>/dev/null || fail "white space was notified"
    ;;
  html_twice)
    setting show_main_window=false
    start_fennory
    copy_twice_and_expect "$log" $'  Hello \n' 'Hello'
    wait_until 5 stored_is total_chars 9 || fail "total_chars is [$(stored total_chars)], expected 9"
    grep -qF '>>> ---- Cleaning clipboard ---- from: 16 ---- to: 9   ' "$log" || fail "no cleaning line"
    grep -qF '!!! Clipboard just cleaned, ignoring this setData()' "$log" || fail "our own write was not recognised"
    ;;
  a_then_b)
    setting show_main_window=false
    start_fennory
    copy_twice_and_expect "$log" ' first ' 'first'
    # The echo of the first clean must not swallow a real copy of the next text.
    copy_twice_and_expect "$log" ' second ' 'second'
    wait_until 5 stored_is total_chars 15 || fail "total_chars is [$(stored total_chars)], expected 15"
    ;;
  three_tries)
    setting show_main_window=false copy_tries=3
    start_fennory
    copy ' thrice ' '<b>thrice</b>'
    wait_until 10 examined_more_than "$log" 0 || fail "the first copy was not seen"
    copy ' thrice ' '<b>thrice</b>'
    wait_until 5 grep -c 'Same clipboard' "$log" >/dev/null || fail "the second copy was not seen"
    has_html || fail "two copies were cleaned although three are needed"
    copy ' thrice ' '<b>thrice</b>'
    wait_until 5 plain_only || fail "the third copy was not cleaned"
    ;;
  notification)
    setting show_main_window=false notification=true
    start_notification_server
    start_fennory
    copy_twice_and_expect "$log" ' noted ' 'noted'
    wait_until 5 grep -q '7 characters cleaned.' "$work/notifications.jsonl" || fail "no notification was posted"
    grep -q 'Fennory Activated' "$work/notifications.jsonl" || fail "wrong notification title"
    ;;
  orderly_quit)
    # Quitting in order hands the cleaned text to the clipboard manager, which keeps it.
    setting show_main_window=false
    setsid "$bin/clipboard-owner" --manager >"$work/manager.out" 2>&1 &
    track pids $!
    wait_until 10 grep -q ready "$work/manager.out" || fail "the clipboard manager did not start"
    start_fennory
    copy_twice_and_expect "$log" ' kept ' 'kept'
    kill -TERM "$fennory"
    wait_until 5 bash -c "! kill -0 $fennory 2>/dev/null" || fail "Fennory did not quit on SIGTERM"
    wait "$fennory" || fail "Fennory exited with status $?"
    grep -qx 'saved 4' "$work/manager.out" || fail "the clipboard manager was not handed the text"
    [ "$(clipboard_text)" = kept ] || fail "after quitting the clipboard holds [$(clipboard_text)]"
    ;;
  hung_owner)
    # A program that never answers holds nothing up: the next double copy is cleaned at once.
    setting show_main_window=false
    start_fennory
    own ' frozen ' '<b>frozen</b>' --hang
    copy_twice_and_expect "$log" ' thawed ' 'thawed'
    ;;
  second_launch_while_hung)
    # With a read that could wait a minute, a second launch is still answered and the next
    # owner is read: the hung read is given up, never timed out.
    setting show_main_window=false
    export FENNORY_CLIPBOARD_READ_DEADLINE_MS=60000
    start_fennory
    own ' frozen ' '<b>frozen</b>' --hang
    second_launch_answered
    copy_twice_and_expect "$log" ' thawed ' 'thawed'
    ! grep -q 'did not answer' "$log" || fail "a read ran out of time instead of being given up"
    ;;
  one_copy_each)
    # Two programs copy different texts right after each other: neither is a double copy.
    setting show_main_window=false
    start_fennory
    copy ' first ' '<b>first</b>'
    copy ' second ' '<b>second</b>'
    copy ' third ' '<b>third</b>'
    wait_until 5 grep -q 'New Clipboard' "$log" || fail "no copy was examined"
    left_alone "a single copy was cleaned"
    ;;
  slow_owner)
    # A program that answers each request 1.6 s late, copied twice 0.4 s apart: a double copy.
    setting show_main_window=false
    start_fennory
    own ' slow ' '<b>slow</b>' --delay-ms 1600 --repeat 2 --interval-ms 400 --stay
    # Asking the slow owner for its targets would take turns of 1.6 s: the log says when.
    wait_until 15 grep -q 'Cleaning clipboard' "$log" || fail "the slow double copy was not cleaned"
    wait_until 5 plain_only || fail "the clipboard still offers: $(targets | tr '\n' ' ')"
    [ "$(clipboard_text)" = slow ] || fail "clipboard holds [$(clipboard_text)]"
    ;;
  newer_copy_during_read)
    # A program copies the same text twice, then another text while its second copy is still
    # being read (it sends one byte per 100 ms): the clipboard holds the newer copy by the time
    # that read ends, and the double copy's cleaning must not overwrite it.
    setting show_main_window=false
    start_fennory
    printf '%s' ' newer ' >"$work/then.txt"
    own ' slow ' '<b>slow</b>' --incr-above 1 --drip-ms 100 --repeat 3 --interval-ms 600 --stay \
      --then-text "$work/then.txt"
    wait_until 20 grep -q 'Clipboard changed while it was read, not cleaning it' "$log" \
      || fail "the double copy was not given up for the newer copy"
    wait_until 20 examined_more_than "$log" 2 || fail "the newer copy was not examined"
    left_alone "the double copy was cleaned over the newer copy"
    [ "$(clipboard_text)" = ' newer ' ] || fail "clipboard holds [$(clipboard_text)]"
    ;;
  main_window)
    start_fennory
    wait_until 10 xdotool search --onlyvisible --name '^Fennory - Clean Formatting$' >/dev/null \
      || fail "the main window did not come up with its title"
    events=$XDG_STATE_HOME/fennory/analytics.jsonl
    wait_until 5 grep -q '"distribution_dmg"' "$events" || fail "the home content was not logged as built"
    ;;
  window_light|window_dark)
    # The desktop says which appearance it wants through the portal; the window follows it.
    scheme=2 && [ "$scenario" = window_dark ] && scheme=1
    setsid "$bin/fake_portal" "$scheme" >"$work/portal.out" 2>&1 &
    track pids $!
    wait_until 10 grep -q ready "$work/portal.out" || fail "the portal did not start"
    start_fennory
    wait_until 10 xdotool search --onlyvisible --name '^Fennory - Clean Formatting$' >"$work/window" \
      || fail "the main window did not come up"
    shots=$bin/../screenshots
    mkdir -p "$shots"
    # Gives the window a moment to draw before it is photographed.
    sleep 1
    grab=$("$bin/window_grab" "$(head -1 "$work/window")" "$shots/$scenario.png") || fail "could not grab the window"
    echo "$scenario: $grab"
    lightness=${grab##* }
    if [ "$scenario" = window_dark ]; then
      ((lightness < 100)) || fail "the window is not dark: $grab"
    else
      ((lightness > 170)) || fail "the window is not light: $grab"
    fi
    ;;
  replaced_at_once_1ms|replaced_at_once_2ms)
    # One program takes the clipboard twice a moment apart, the second time with another text,
    # and answers every request with its newest: one copy, the newer, never a double copy.
    setting show_main_window=false
    start_fennory
    interval=${scenario#replaced_at_once_}
    printf '%s' ' newer ' >"$work/then.txt"
    # Both copies made while Fennory stands still, as on a loaded machine: its reads of them
    # come only after the program has replaced the first.
    kill -STOP "$fennory"
    own ' older ' '<b>older</b>' --repeat 2 --interval-ms "${interval%ms}" --stay --then-text "$work/then.txt" \
      --log "$work/owner.log"
    wait_until 5 bash -c "[ \$(grep -c owned '$work/owner.log') -eq 2 ]" || { kill -CONT "$fennory"; fail "the owner did not copy twice"; }
    kill -CONT "$fennory"
    wait_until 10 grep -q 'Clipboard changed again before it was read' "$log" || fail "the replaced copy was read as a copy"
    wait_until 10 examined_more_than "$log" 0 || fail "the newer copy was not examined"
    has_html || fail "a copy made once was cleaned"
    ! grep -q 'Cleaning clipboard' "$log" || fail "a copy made once was cleaned"
    [ "$(examined "$log")" -eq 1 ] || fail "the replaced copy was examined as a copy"
    ;;
  window_switch)
    # The desktop switches between light and dark while the window is shown: the portal
    # announces each change, and the window's colours follow without a restart.
    mkfifo "$work/portal.in"
    setsid sh -c 'exec "$0" 2 <"$1"' "$bin/fake_portal" "$work/portal.in" >"$work/portal.out" 2>&1 &
    track pids $!
    exec {portal_commands}>"$work/portal.in"
    wait_until 10 grep -q ready "$work/portal.out" || fail "the portal did not start"
    start_fennory
    wait_until 10 xdotool search --onlyvisible --name '^Fennory - Clean Formatting$' >"$work/window" \
      || fail "the main window did not come up"
    shots=$bin/../screenshots
    mkdir -p "$shots"
    lightness() { "$bin/window_grab" "$(head -1 "$work/window")" "$shots/window-switch-$1.png" | sed 's/.* //'; }
    is_light() { (($(lightness light) > 170)); }
    is_dark() { (($(lightness dark) < 100)); }
    wait_until 10 is_light || fail "the window did not open light: $(lightness light)"
    for round in 1 2 3; do
      echo 1 >&"$portal_commands"
      wait_until 10 is_dark || fail "round $round: the window stayed light after the switch to dark: $(lightness dark); portal: $(cat "$work/portal.out")"
      echo 2 >&"$portal_commands"
      wait_until 10 is_light || fail "round $round: the window stayed dark after the switch to light: $(lightness light); portal: $(cat "$work/portal.out")"
    done
    [ "$(grep -c announced "$work/portal.out")" = 6 ] || fail "the portal announced: $(cat "$work/portal.out")"
    ;;
  quick_copies_5ms|quick_copies_12ms)
    # One program copying the same text twice a few milliseconds apart (a macro key, xdotool
    # key ctrl+c ctrl+c): a double copy, on an X server that never announces one copy twice.
    setting show_main_window=false
    start_fennory
    interval=${scenario#quick_copies_}
    own ' macro ' '<b>macro</b>' --repeat 2 --interval-ms "${interval%ms}" --stay
    wait_until 10 plain_only || fail "the clipboard still offers: $(targets | tr '\n' ' ')"
    [ "$(clipboard_text)" = macro ] || fail "clipboard holds [$(clipboard_text)]"
    ;;
  copy_after_large_cleaning_0ms|copy_after_large_cleaning_20ms|copy_after_large_cleaning_50ms)
    # A copy made just after the cleaning of a 64 MiB double copy began is what the clipboard
    # keeps: the cleaning's write gives way to it (or, written first, is replaced by it).
    setting show_main_window=false
    start_fennory
    delay=${scenario#copy_after_large_cleaning_}
    delay=${delay%ms}
    printf '%s' '<b>large</b>' >"$work/large.html"
    if [ "$clipboard_owner" = clipboard-owner ]; then
      own '' '<b>large</b>' --fill $((64 << 20)) --repeat 2 --interval-ms 300 --stay
    else
      # The text is --fill's alone (--text would offer a text of its own beside it).
      copy_large() {
        setsid "$bin/$clipboard_owner" --fill $((64 << 20)) --html "$work/large.html" >"$work/large.$1" 2>&1 &
        track pids $!
        wait_until 10 grep -q ready "$work/large.$1" || fail "data-control-owner did not take the clipboard"
      }
      copy_large 1
      wait_until 60 examined_more_than "$log" 0 || fail "the first large copy was not examined"
      copy_large 2
    fi
    # Looked for without pausing, then the copy made while Fennory stands still: as if its
    # trimming and encoding took that long on a loaded machine.
    deadline=$((SECONDS + 60))
    until grep -q "Cleaning clipboard.* to: $((64 << 20)) " "$log"; do ((SECONDS < deadline)) || fail "the large double copy was not cleaned"; done
    sleep "$(printf '0.%03d' "$delay")"
    kill -STOP "$fennory"
    seen=$(examined "$log")
    copy ' newer ' '<b>newer</b>'
    kill -CONT "$fennory"
    wait_until 30 grep -q -e 'did not take effect' -e 'Clipboard just cleaned' "$log" || fail "the cleaning did not end"
    wait_until 30 examined_more_than "$log" "$seen" || fail "the newer copy was not examined"
    sleep 1
    [ "$(clipboard_text)" = ' newer ' ] || fail "the newer copy is gone: the clipboard holds $(clipboard_text | head -c 40)"
    has_html || fail "the newer copy lost its HTML"
    ;;
  empty_property)
    # A program that says it answered and writes nothing, copied twice: a failed read, never an
    # empty text written back.
    setting show_main_window=false
    start_fennory
    own ' lies ' '<b>lies</b>' --no-property --repeat 2 --interval-ms 300 --stay
    wait_until 10 logged_at_least 2 'announced an answer it never wrote' || fail "the empty answers were not noticed"
    has_html || fail "the clipboard was rewritten"
    ! grep -q 'Cleaning clipboard' "$log" || fail "a failed read was cleaned"
    ;;
  stalled_loop)
    # Two copies 100 ms apart while Fennory's loop stands still for longer (a loaded machine):
    # both reports are handled in the same moment afterwards, and still make a double copy.
    setting show_main_window=false
    start_fennory
    kill -STOP "$fennory"
    own ' stalled ' '<b>stalled</b>' --repeat 2 --interval-ms 100 --stay --log "$work/owner.log"
    wait_until 5 bash -c "[ \$(grep -c owned '$work/owner.log') -eq 2 ]" || { kill -CONT "$fennory"; fail "the owner did not copy twice"; }
    sleep 0.3
    kill -CONT "$fennory"
    wait_until 10 plain_only || fail "the clipboard still offers: $(targets | tr '\n' ' ')"
    [ "$(clipboard_text)" = stalled ] || fail "clipboard holds [$(clipboard_text)]"
    ;;
  refused_a_then_b|refused_same_twice)
    # A program that refuses requests older than its latest copy (as Qt does) copies twice
    # while Fennory stands still: the first copy's report is superseded by the second, so A then
    # B is no double copy of anything, and the same text twice counts once.
    setting show_main_window=false
    start_fennory
    second=' second '
    [ "$scenario" = refused_same_twice ] && second=' first '
    printf '%s' "$second" >"$work/then.txt"
    kill -STOP "$fennory"
    own ' first ' '<b>first</b>' --refuse-older --repeat 2 --interval-ms 100 --stay --then-text "$work/then.txt" \
      --log "$work/owner.log"
    wait_until 5 bash -c "[ \$(grep -c owned '$work/owner.log') -eq 2 ]" || { kill -CONT "$fennory"; fail "the owner did not copy twice"; }
    kill -CONT "$fennory"
    wait_until 10 grep -q 'taken as superseded by its newer copy' "$log" || fail "the refused copy was not taken as superseded"
    wait_until 10 examined_more_than "$log" 0 || fail "the second copy was not examined"
    left_alone "a copy made once was cleaned"
    [ "$(examined "$log")" -eq 1 ] || fail "the refused copy was examined as a copy"
    ;;
  hostile_owner)
    # A program taking the clipboard 20,000 times without ever answering: memory stays
    # bounded, a second launch is answered meanwhile, and a double copy afterwards is cleaned.
    setting show_main_window=false
    start_fennory
    idle_kib=$(resident_kib VmRSS)
    own ' hostile ' '' --hang --repeat 20000 --interval-ms 1 --stay --log "$work/owner.log"
    wait_until 10 bash -c "[ \$(grep -c owned '$work/owner.log') -ge 2000 ]" || fail "the hostile owner did not get going"
    second_launch_answered
    wait_until 60 bash -c "[ \$(grep -c owned '$work/owner.log') -eq 20000 ]" || fail "the hostile owner did not finish"
    resident_peak_within "$idle_kib"
    copy_twice_and_expect "$log" ' thawed ' 'thawed'
    ;;
  hostile_requestor)
    # While Fennory serves a cleaned 2 MiB text, a program asks in one MULTIPLE request for
    # 30,000 STRING conversions and takes none: a few are served, memory stays bounded, a
    # second launch is answered meanwhile, and a double copy afterwards is cleaned.
    setting show_main_window=false
    start_fennory
    own '' '<b>large</b>' --fill $((2 << 20)) --repeat 2 --interval-ms 300 --stay
    wait_until 20 plain_only || fail "the large double copy was not cleaned"
    # STRING comes by INCR, piece by piece: the same text as UTF8_STRING, which is ASCII here.
    cmp -s <(xclip -selection clipboard -o -t STRING) <(clipboard_text) || fail "STRING differs from UTF8_STRING"
    idle_kib=$(resident_kib VmRSS)
    setsid "$bin/hostile-requestor" 30000 >"$work/requestor.out" 2>&1 &
    track pids $!
    wait_until 30 grep -q '^answered' "$work/requestor.out" || fail "the requestor got no answer: $(cat "$work/requestor.out")"
    served=$(awk '$1 == "answered" {print $2}' "$work/requestor.out")
    ((served >= 1 && served <= 16)) || fail "$served of the 30,000 conversions were served"
    # The requestor holds its transfers open, taking nothing.
    second_launch_answered
    resident_peak_within "$idle_kib"
    copy_twice_and_expect "$log" ' thawed ' 'thawed'
    ;;
  xwayland_route|xwayland_route_as_set)
    # No data-control but Xwayland (GNOME): Qt goes to xcb with the clipboard, unless the user
    # named a platform.
    if [ "$scenario" = xwayland_route ]; then
      line='since the Wayland compositor offers no data-control; Qt runs on xcb so that the window and tray go through Xwayland as well'
    else
      export QT_QPA_PLATFORM=wayland
      line='since the Wayland compositor offers no data-control; Qt stays on the platform QT_QPA_PLATFORM names'
    fi
    start_fennory
    grep -qF "clipboard route: X11, $line" "$log" || fail "no route line ending [$line]"
    if [ "$scenario" = xwayland_route ]; then
      wait_until 10 xdotool search --onlyvisible --name '^Fennory - Clean Formatting$' >/dev/null \
        || fail "the main window did not come up through Xwayland"
    fi
    copy_twice_and_expect "$log" ' routed ' 'routed'
    ;;
  one_copy_later)
    # A focused Wayland application copies the same text again 4 s later: no double copy,
    # although Mutter announces the re-copy twice (its saved copy of the old text, then the new).
    setting show_main_window=false
    start_fennory
    start_focused_copier
    focused_copy ' later '
    wait_until 20 examined_more_than "$log" 0 || fail "the first copy was not examined"
    sleep 4
    seen=$(examined "$log")
    focused_copy ' later '
    wait_until 10 examined_more_than "$log" "$seen" || fail "the second copy was not examined"
    left_alone "a copy 4 s after the first was cleaned"
    ;;
  copier_quits)
    # A focused Wayland application copies once and quits at once: GNOME then offers its saved
    # copy of the text, which is no second copy.
    setting show_main_window=false
    start_fennory
    start_focused_copier
    focused_copy ' once '
    wait_until 20 examined_more_than "$log" 0 || fail "the copy was not examined"
    # A moment later, as a person quits: a saved copy offered within 25 ms of the copy (a quit
    # as soon as Fennory has read it, on a fast machine) is taken as its repeat instead.
    sleep 0.1
    echo quit >&7
    wait_until 10 grep -q 'saved copy of a program that quit' "$log" || fail "the saved copy was not told apart"
    ! grep -q 'Cleaning clipboard' "$log" || fail "a single copy was cleaned when its program quit"
    ;;
  two_copies_quickly)
    # The same, 150 ms apart: a double copy. A copy made in a native Wayland program reaches
    # X11 as the compositor's own (the owner window's process is mutter, gnome-shell in a GNOME
    # session), which names no application: with those names left alone, it is still cleaned.
    setting show_main_window=false never_clean_from=mutter,gnome-shell
    start_fennory
    start_focused_copier
    focused_copy ' quick '
    sleep 0.15
    focused_copy ' quick '
    wait_until 10 plain_only || fail "the clipboard still offers: $(targets | tr '\n' ' ')"
    [ "$(clipboard_text)" = quick ] || fail "clipboard holds [$(clipboard_text)]"
    ;;
  desktop)
    # The rest of the program on Qt's Wayland platform: the tray over StatusNotifierItem, the
    # cleaning note, a second launch answered by the running instance, and SIGTERM.
    setting show_main_window=false show_tray_menu=true notification=true
    setsid "$bin/fake_status_notifier_watcher" >"$work/watcher.out" 2>&1 &
    track pids $!
    wait_until 10 grep -q ready "$work/watcher.out" || fail "the status-bar watcher did not start"
    start_notification_server
    start_fennory
    wait_until 10 grep -q '^registered ' "$work/watcher.out" || fail "no status-bar icon was registered"
    copy_twice_and_expect "$log" ' noted ' 'noted'
    wait_until 5 grep -q '7 characters cleaned.' "$work/notifications.jsonl" || fail "no notification was posted"
    second_launch_answered
    kill -TERM "$fennory"
    wait_until 5 bash -c "! kill -0 $fennory 2>/dev/null" || fail "Fennory did not quit on SIGTERM"
    wait "$fennory" || fail "Fennory exited with status $?"
    ;;
  many_types)
    # A copy offering ten thousand types, its text and HTML after all of them: the compositor
    # sends them all at once, far more than a socket holds. Every type reaches Fennory, which
    # says what it dropped, and the clipboard is still followed: the next double copy is cleaned.
    setting show_main_window=false
    start_fennory
    copy_with_owner "$bin/data-control-owner" ' wide ' '<b>wide</b>' --extra-types 10000
    wait_until 20 grep -qF 'the copy offers 10004 types; kept the first 1000 and the ones read, dropped the other 9000' "$log" \
      || fail "the types of the copy did not all arrive"
    copy_twice_and_expect "$log" ' after ' 'after'
    ;;
  many_types_while_stopped)
    # The same copy sent while Fennory is stopped: its side of the socket fills, and the
    # compositor stops sending to it without a word. Once it runs again the loss is noticed and
    # said, the connection is made again, the copy it missed is examined, and the next double
    # copy is cleaned.
    setting show_main_window=false
    start_fennory
    before=$(examined "$log")
    kill -STOP "$fennory"
    copy_with_owner "$bin/data-control-owner" ' wide ' '<b>wide</b>' --extra-types 10000
    kill -CONT "$fennory"
    wait_until 10 grep -qF 'lost the Wayland compositor' "$log" || fail "the compositor's silence was not noticed"
    wait_until 10 grep -qF 'reconnected to the Wayland compositor' "$log" || fail "no new connection was made"
    wait_until 10 examined_more_than "$log" "$before" || fail "the copy missed was not examined"
    copy_twice_and_expect "$log" ' after ' 'after'
    ;;
  primary_types_while_stopped)
    # A copy is examined; then, while Fennory is stopped, the mouse selection takes ten thousand
    # types, and the compositor gives up on the connection in the middle of them. The clipboard
    # the new connection finds is that copy still: it is not counted a second time.
    setting show_main_window=false
    start_fennory
    before=$(examined "$log")
    copy ' once ' '<b>once</b>'
    wait_until 20 examined_more_than "$log" "$before" || fail "the copy was not examined"
    kill -STOP "$fennory"
    printf 'selected' >"$work/selected.txt"
    setsid "$bin/data-control-owner" --primary --text "$work/selected.txt" --extra-types 10000 >"$work/primary.out" 2>&1 &
    track pids $!
    wait_until 10 grep -q ready "$work/primary.out" || fail "the mouse selection was not taken: $(cat "$work/primary.out")"
    kill -CONT "$fennory"
    wait_until 10 grep -qF 'reconnected to the Wayland compositor' "$log" || fail "no new connection was made"
    # The copy found again is told apart from a new one (logged as taken as that copy); the
    # copier may itself have been given up on with the selection's types, leaving nothing to find.
    wait_until 2 grep -qF 'taken as that copy' "$log" || true
    [ "$(examined "$log")" -eq $((before + 1)) ] || fail "the copy found again was examined again"
    ! grep -q 'Cleaning clipboard' "$log" || fail "the copy found again was counted twice"
    ;;
  retaking_program)
    # Another program puts the clipboard back, as plain text alone, after every change. A double
    # copy of text that needs no trimming: one count, and the rewrites end after one round.
    setting show_main_window=false
    start_fennory
    printf 'kept' >"$work/kept.txt"
    setsid "$bin/data-control-owner" --retake --text "$work/kept.txt" >"$work/retaker.out" 2>&1 &
    track pids $!
    wait_until 10 grep -q ready "$work/retaker.out" || fail "the re-taking program did not start"
    copy_twice_and_expect "$log" 'Hello' 'Hello'
    wait_until 5 stored_is total_chars 5 || fail "total_chars is [$(stored total_chars)], expected 5"
    # Quiet within a second: nothing is cleaned or taken back over the next one.
    sleep 1
    cleanings=$(grep -c 'Cleaning clipboard' "$log")
    retakes=$(grep -c retook "$work/retaker.out")
    sleep 1
    [ "$(grep -c 'Cleaning clipboard' "$log")" -eq "$cleanings" ] || fail "Fennory still rewrites the clipboard"
    [ "$(grep -c retook "$work/retaker.out")" -eq "$retakes" ] || fail "the other program still takes it back"
    stored_is total_chars 5 || fail "total_chars grew to [$(stored total_chars)]"
    grep -qF '!!! Clipboard already holds the plain text, not rewriting it.' "$log" || fail "no write was left out"
    ;;
  no_clipboard_access)
    # Neither data-control nor X11: said once, in the log and as a notification, and the
    # program goes on running.
    setting show_main_window=false notification=true
    start_notification_server
    start_fennory
    grep -qF 'clipboard route: Qt, since the Wayland compositor offers no data-control and no X11 display is reachable: this desktop gives background programs no clipboard access' "$log" \
      || fail "no line saying the clipboard cannot be reached"
    wait_until 10 grep -q 'This desktop gives background programs no clipboard access' "$work/notifications.jsonl" \
      || fail "no notification saying the clipboard cannot be reached"
    second_launch_answered
    [ "$(grep -c 'no clipboard access' "$work/notifications.jsonl")" -eq 1 ] || fail "the notification came more than once"
    kill -TERM "$fennory"
    wait_until 5 bash -c "! kill -0 $fennory 2>/dev/null" || fail "Fennory did not quit on SIGTERM"
    wait "$fennory" || fail "Fennory exited with status $?"
    ;;
  pause_resume)
    # Paused from the command line: a double copy stays as it is and is not counted, until resumed.
    setting show_main_window=false
    start_fennory
    "$bin/Fennory" --pause >"$work/pause.out" 2>&1 || fail "--pause ended with status $?: $(cat "$work/pause.out")"
    wait_until 5 stored_is paused true || fail "the pause was not stored"
    copy ' held ' '<b>held</b>'
    wait_until 10 grep -q 'Cleaning is paused' "$log" || fail "the first copy was not seen"
    copy ' held ' '<b>held</b>'
    wait_until 5 logged_at_least 2 'Cleaning is paused' || fail "the second copy was not seen"
    left_alone "a double copy was cleaned while paused"
    [ -z "$(stored total_chars)" ] || fail "a paused copy was counted: total_chars=$(stored total_chars)"
    "$bin/Fennory" --resume >"$work/resume.out" 2>&1 || fail "--resume ended with status $?"
    wait_until 5 stored_is paused false || fail "the resume was not stored"
    copy_twice_and_expect "$log" ' held ' 'held'
    wait_until 5 stored_is total_chars 6 || fail "total_chars is [$(stored total_chars)], expected 6"
    ;;
  control_without_instance)
    # Nothing runs to answer: each request says so and fails.
    for option in --pause --resume --clean --restore; do
      status=0
      "$bin/Fennory" "$option" >"$work/out" 2>&1 || status=$?
      [ "$status" -eq 1 ] || fail "$option without a running Fennory ended with status $status"
      grep -qx 'Fennory is not running' "$work/out" || fail "$option said: $(cat "$work/out")"
    done
    ;;
  clean_now)
    # One rich copy, cleaned on request and counted; asked again, there is nothing left to clean.
    setting show_main_window=false
    start_fennory
    copy ' once only ' '<i>once only</i>'
    wait_until 10 examined_more_than "$log" 0 || fail "the copy was not examined"
    has_html || fail "a single copy was cleaned"
    "$bin/Fennory" --clean >"$work/clean.out" 2>&1 || fail "--clean ended with status $?"
    wait_until 5 plain_only || fail "the clipboard still offers: $(targets | tr '\n' ' ')"
    [ "$(clipboard_text)" = 'once only' ] || fail "clipboard holds [$(clipboard_text)]"
    wait_until 5 stored_is total_chars 11 || fail "total_chars is [$(stored total_chars)], expected 11"
    "$bin/Fennory" --clean >"$work/clean.out" 2>&1 || fail "the second --clean ended with status $?"
    wait_until 5 grep -q 'Nothing to clean' "$log" || fail "the second request was not answered in the log"
    stored_is total_chars 11 || fail "cleaning plain text again was counted"
    ;;
  excluded_application)
    # Copies made while the excluded application is the one in use are left alone; the usual
    # copier's are cleaned. X11 knows the copier by the desktop entry that starts its
    # executable, so there the same program under another name, installed with an entry of the
    # excluded name, copies; wlroots compositors name the active window's application, so there
    # a window of that name is active while the session's copier copies.
    setting show_main_window=false never_clean_from=excluded-copier
    if [ -z "${WAYLAND_DISPLAY:-}" ]; then
      mkdir -p "$XDG_DATA_HOME/applications"
      cp "$bin/$clipboard_owner" "$work/copier-build-7"
      printf '[Desktop Entry]\nType=Application\nName=Excluded Copier\nExec="%s" --copy %%U\n' \
        "$work/copier-build-7" >"$XDG_DATA_HOME/applications/excluded-copier.desktop"
    fi
    start_fennory
    if [ -n "${WAYLAND_DISPLAY:-}" ]; then
      excluded=(copy_with_owner "$bin/$clipboard_owner")
      show_named_window excluded-copier
    else
      excluded=(copy_with_owner "$work/copier-build-7")
    fi
    "${excluded[@]}" ' kept rich ' '<b>kept rich</b>'
    wait_until 10 grep -q 'Copied from excluded-copier' "$log" || fail "the excluded copy was not recognised"
    "${excluded[@]}" ' kept rich ' '<b>kept rich</b>'
    wait_until 5 logged_at_least 2 'Copied from excluded-copier' || fail "the second copy was not seen"
    left_alone "a copy from an excluded application was cleaned"
    [ -z "${WAYLAND_DISPLAY:-}" ] || show_named_window other-editor
    copy_twice_and_expect "$log" ' kept rich ' 'kept rich'
    wait_until 5 stored_is total_chars 11 || fail "total_chars is [$(stored total_chars)], expected 11"
    ;;
  total_at_sigterm)
    # Ended right after a cleaning: the count is on disk.
    setting show_main_window=false
    start_fennory
    copy_twice_and_expect "$log" ' counted ' 'counted'
    kill -TERM "$fennory"
    wait "$fennory" || fail "Fennory exited with status $?"
    stored_is total_chars 9 || fail "total_chars is [$(stored total_chars)] after SIGTERM, expected 9"
    ;;
  settings_fifo|settings_folder)
    # Something other than a file where the settings belong: moved aside, defaults, and cleaning works.
    mkdir -p "$(dirname "$settings")"
    if [ "$scenario" = settings_fifo ]; then mkfifo "$settings"; else mkdir -p "$settings/inside"; fi
    start_fennory
    # Fennory may say it watches the clipboard before it first reads its settings.
    moved_aside() { compgen -G "$settings.unreadable-*" >/dev/null; }
    wait_until 10 moved_aside || fail "nothing was moved aside"
    aside=$(compgen -G "$settings.unreadable-*" | head -1)
    [ -p "$aside" ] || [ -d "$aside" ] || fail "what was moved aside is not what was there"
    copy_twice_and_expect "$log" ' works ' 'works'
    wait_until 5 stored_is total_chars 7 || fail "total_chars is [$(stored total_chars)], expected 7"
    ;;
  settings_swapped_large|settings_swapped_fifo)
    # While Fennory runs, another program renames a 64 MiB settings file (or puts a FIFO) where
    # ours was. The next double copy is cleaned, memory stays small, the log says what was
    # moved aside, and the user's values (copy_tries=2, not the intruder's 3) are put back.
    setting show_main_window=false copy_tries=2
    start_fennory
    copy_twice_and_expect "$log" ' before ' 'before'
    wait_until 5 stored_is total_chars 8 || fail "total_chars is [$(stored total_chars)], expected 8"
    idle_kib=$(resident_kib VmRSS)
    if [ "$scenario" = settings_swapped_large ]; then
      { printf '[General]\ncopy_tries=3\n'; head -c $((64 << 20)) < <(seq -f 'key_%.0f=a value in a settings file far too large to be ours' 2000000); } \
        >"$settings.incoming"
      mv "$settings.incoming" "$settings"
    else
      rm "$settings" && mkfifo "$settings"
    fi
    copy_twice_and_expect "$log" ' after ' 'after'
    wait_until 5 stored_is total_chars 15 || fail "total_chars is [$(stored total_chars)], expected 15"
    stored_is copy_tries 2 || fail "copy_tries is [$(stored copy_tries)] after the swap, expected the user's 2"
    [ "$(grep -c 'moved it to .* and put back the values last read' "$log")" = 1 ] || fail "no single line about the swapped file"
    aside=$(compgen -G "$settings.unreadable-*" | head -1)
    if [ "$scenario" = settings_swapped_large ]; then
      [ "$(stat -c %s "$aside")" -gt $((64 << 20)) ] || fail "the large file was not kept aside whole"
    else
      [ -p "$aside" ] || fail "the FIFO was not moved aside"
    fi
    resident_peak_within "$idle_kib"
    ;;
  large_cloud_files)
    # Remote values and kept usage events of 300 MiB each (sparse) at start: neither is read
    # whole, each is named in the log, and cleaning works.
    mkdir -p "$XDG_DATA_HOME/fennory" "$XDG_STATE_HOME/fennory"
    truncate -s 300M "$XDG_DATA_HOME/fennory/remote_config.json" "$XDG_STATE_HOME/fennory/analytics.jsonl"
    setting show_main_window=false
    start_fennory
    copy_twice_and_expect "$log" ' light ' 'light'
    for file in remote_config.json analytics.jsonl; do
      [ "$(grep -c "$file is larger than" "$log")" = 1 ] || fail "no single line about the large $file"
    done
    peak_kib=$(resident_kib VmHWM)
    echo "resident memory: peak $((peak_kib / 1024)) MiB"
    [ -n "${ASAN_OPTIONS:-}" ] || ((peak_kib < 200 * 1024)) || fail "resident memory reached $peak_kib KiB"
    ;;
  *)
    fail "unknown scenario"
    ;;
esac
echo "PASS ($scenario)"
