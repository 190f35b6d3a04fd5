# SPDX-License-Identifier: MIT
# Shell helpers for tests that drive the built Fennory from outside on a private display.
# The sourcing script defines `fail MESSAGE`, the array `pids` (ended in its trap with
# end_groups), `work` and `owner_dir`, the folder of the clipboard owners.
source "$(dirname "${BASH_SOURCE[0]}")/process_groups.sh"

# wait_until SECONDS COMMAND...: runs COMMAND until it succeeds.
wait_until() {
  local limit=$1; shift
  for _ in $(seq $((limit * 20))); do "$@" && return 0; sleep 0.05; done
  return 1
}

# The clipboard as the session's other programs see it: wl-paste and data-control-owner on
# Wayland, xclip and clipboard-owner on X11. Where the compositor offers no data-control but
# Xwayland (GNOME), HTML and text together come from an X11 program and wl-paste reads.
if [ -n "${WAYLAND_DISPLAY:-}" ]; then
  clipboard_owner=data-control-owner
  [ -z "${DISPLAY:-}" ] || clipboard_owner=clipboard-owner
  targets() { wl-paste --list-types 2>/dev/null; }
  clipboard_text() { wl-paste --no-newline --type 'text/plain;charset=utf-8'; }
else
  clipboard_owner=clipboard-owner
  targets() { xclip -selection clipboard -o -t TARGETS 2>/dev/null; }
  clipboard_text() { xclip -selection clipboard -o -t UTF8_STRING; }
fi
has_html() { targets | grep -qx 'text/html'; }
plain_only() { targets | grep -q . && ! has_html; }

# start_fennory_program PROGRAM LOG [WRAPPER...]: Fennory in the background (run by WRAPPER, which
# must exec it, when given), its process id in `fennory`; waits until it watches the clipboard.
start_fennory_program() {
  setsid "${@:3}" "$1" >"$2" 2>&1 &
  track pids $!
  fennory=$!
  wait_until 10 grep -q 'watching the clipboard' "$2" || fail "Fennory did not start watching the clipboard"
}

# copy_with_owner OWNER TEXT HTML [OPTION...]: another program takes the clipboard with both
# representations.
copy_with_owner() {
  printf '%s' "$2" >"$work/copy.txt"
  printf '%s' "$3" >"$work/copy.html"
  local out=$work/owner.$RANDOM
  setsid "$1" --text "$work/copy.txt" --html "$work/copy.html" "${@:4}" >"$out" 2>&1 &
  track pids $!
  wait_until 10 grep -q ready "$out" || fail "clipboard-owner did not take the clipboard: $(cat "$out")"
}

# examined LOG: how many copies Fennory has examined so far, by its log.
examined() { grep -c -e 'New Clipboard' -e 'Same clipboard' "$1" || true; }
# examined_more_than LOG COUNT: whether Fennory has examined more than COUNT copies by now.
examined_more_than() { [ "$(examined "$1")" -gt "$2" ]; }

# copy_twice_and_expect LOG TEXT EXPECTED: TEXT (with HTML) copied twice by the session's owner;
# waits until Fennory leaves EXPECTED alone on the clipboard. An X11 owner copies twice from one
# window 300 ms apart, as a person does: its first copy stays readable after the second, and the
# gap does not depend on how fast a program starts on a loaded machine. A data-control owner
# leaves when replaced, so its second copy comes once the first was examined (back to back, the
# second would replace the first before it was read).
copy_twice_and_expect() {
  local before
  before=$(examined "$1")
  if [ "$clipboard_owner" = clipboard-owner ]; then
    copy_with_owner "$owner_dir/clipboard-owner" "$2" "<b>$2</b>" --repeat 2 --interval-ms 300 --stay
  else
    copy_with_owner "$owner_dir/$clipboard_owner" "$2" "<b>$2</b>"
    wait_until 20 examined_more_than "$1" "$before" || fail "the first copy was not examined"
    copy_with_owner "$owner_dir/$clipboard_owner" "$2" "<b>$2</b>"
  fi
  wait_until 5 plain_only || fail "the clipboard still offers: $(targets | tr '\n' ' ')"
  [ "$(clipboard_text)" = "$3" ] || fail "clipboard holds [$(clipboard_text)], expected [$3]"
}
