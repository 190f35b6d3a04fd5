#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End to end: the built Fennory with real applications as the copy source, driven by the keys a
# user presses. Each application shows a formatted text, TEXT_A, and another one, TEXT_B; the run
# copies TEXT_A once (left alone, its rich copy untouched), then TEXT_B (A then B: nothing
# cleaned), then TEXT_A twice at a person's pace (cleaned: plain trimmed text only), and for our
# own programs TEXT_B twice as fast as a key macro types (cleaned as well). A terminal offers
# plain text only; the rest is the same.
# On X11 the applications run under openbox and get keys from xdotool; on Wayland (headless sway)
# from wtype.
# Usage (inside tests/support/with-session x11+dbus or wayland+dbus): app_sources.sh BIN_DIR APP
#   APP: qt, gtk, chromium, firefox or terminal (X11); qt, gtk or chromium (Wayland).
set -euo pipefail
bin=$1 app=$2
owner_dir=$bin
work=$FENNORY_TEST_ROOT
settings=$XDG_CONFIG_HOME/fennory/settings.ini
log=$work/fennory.log
pids=()
trap 'exec 7>&- 2>/dev/null || true; end_groups TERM "${pids[@]}"' EXIT

fail() {
  echo "FAIL ($app): $*"
  for file in "$work"/*.out; do [ -f "$file" ] && { echo "--- $file:"; tail -n 30 "$file"; }; done
  echo "--- Fennory's log:"; cat "$log" 2>/dev/null || true
  exit 1
}
source "$(dirname "${BASH_SOURCE[0]}")/../support/desktop_session.sh"
started=$SECONDS
step() { echo "$(( SECONDS - started )) s: $*"; }

# in_background OUTPUT PROGRAM ARGS...: a program in a process group of its own, ended at exit.
# It keeps the caller's standard input (a background command would otherwise read /dev/null).
in_background() {
  local out=$1; shift
  setsid "$@" <&0 >"$out" 2>&1 &
  track pids $!
}

# Keys go to whatever window has focus, as a person's do.
if [ -n "${WAYLAND_DISPLAY:-}" ]; then
  # press_paced MS KEY...: each KEY a character or ctrl+CHARACTER, MS milliseconds apart, typed
  # on a virtual keyboard of their own. Every keymap wtype uploads puts the keys we use on the
  # same key codes (the leading releases come first), since GTK matches its shortcuts against
  # the key codes of the first keymap it saw.
  press_paced() {
    local delay=$1 key keys=(-p c -p a -p 2); shift
    for key in "$@"; do
      [ ${#keys[@]} -eq 6 ] || keys+=(-s "$delay")
      case $key in
        ctrl+*) keys+=(-M ctrl -k "${key#ctrl+}" -m ctrl) ;;
        *) keys+=(-k "$key") ;;
      esac
    done
    wtype "${keys[@]}"
  }
  press() { press_paced 0 "$@"; }
else
  press() { xdotool key --clearmodifiers "$@"; }
  press_paced() { local delay=$1; shift; xdotool key --clearmodifiers --delay "$delay" "$@"; }
fi

# Targets that carry the text itself or describe the offer: all that may be left after a clean.
plain_targets='^(TIMESTAMP|TARGETS|MULTIPLE|SAVE_TARGETS|UTF8_STRING|STRING|TEXT|COMPOUND_TEXT|text/plain|text/plain;charset=utf-8)$'
rich_targets() { targets | grep -Evx "$plain_targets" || true; }
cleanings() { grep -c 'Cleaning clipboard' "$log" || true; }
stored_is() { [ "$(sed -n "s/^$1=//p" "$settings")" = "$2" ]; }
# trimmed FILE: the file's text without the white space around it.
trimmed() {
  local text
  text=$(cat "$1")
  text=${text#"${text%%[![:space:]]*}"}
  printf '%s' "${text%"${text##*[![:space:]]}"}"
}
# length FILE: the file's text in characters (UTF-16 code units for the texts used here).
length() { LC_ALL=C.UTF-8 wc -m <"$1"; }

# The page the browsers show: TEXT_A is the whole page (select all); key 2 selects the second
# paragraph alone, TEXT_B. The first keeps the spaces around it, so that trimming shows.
write_page() {
  mkdir -p "$work/page"
  cat >"$work/page/index.html" <<'PAGE'
<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>copy-source</title></head>
<body>
<p id="first" style="white-space: pre">  Fennory keeps <b>bold text</b> and <a href="https://example.org/">a link</a>  </p>
<p id="second">Another paragraph</p>
<script>
document.addEventListener('keydown', (event) => {
  if (event.key === '2') window.getSelection().selectAllChildren(document.getElementById('second'));
});
</script>
</body></html>
PAGE
}

# copied_count: how many copies our own programs have said they made.
copied_count() { grep -c '^copied' "$work/app.out" || true; }
copied_more_than() { [ "$(copied_count)" -gt "$1" ]; }
# tell COMMAND ANSWER: a command to our program on fd 7, waiting for its answer.
tell() {
  local before
  before=$(grep -c "^$2" "$work/app.out" || true)
  echo "$1" >&7
  wait_until 10 bash -c "[ \"\$(grep -c '^$2' '$work/app.out')\" -gt $before ]" || fail "the program did not answer '$2'"
}

# Per application: start_app, select_a and select_b (make TEXT_A or TEXT_B the selection),
# copy_key, own_program (set for our programs, which report their copies) and rich (set where a
# copy offers HTML).
own_program= rich=1 copy_key=ctrl+c
case $app in
  qt|gtk)
    own_program=1
    mkfifo "$work/app.in"
    if [ "$app" = qt ]; then
      start_app() { in_background "$work/app.out" "$bin/qt-copier" <"$work/app.in"; }
      select_a() { tell "html <p style=\"white-space: pre\">  Qt keeps <b>bold text</b> and <a href=\"https://example.org/\">a link</a>  </p>" shown; }
      select_b() { tell "html <p>Another <i>paragraph</i></p>" shown; }
    else
      start_app() { in_background "$work/app.out" "$bin/gtk-copier" <"$work/app.in"; }
      select_a() { tell "show   GTK keeps bold text  " shown; }
      select_b() { tell "show Another paragraph" shown; }
    fi
    ;;
  chromium)
    write_page
    browser=(chromium --no-sandbox --no-first-run --no-default-browser-check --disable-background-networking
             --disable-component-update --disable-sync --disable-gpu --password-store=basic
             --user-data-dir="$work/chromium" --window-size=800,600)
    [ -z "${WAYLAND_DISPLAY:-}" ] || browser+=(--ozone-platform=wayland)
    start_app() { in_background "$work/app.out" "${browser[@]}" "file://$work/page/index.html"; }
    select_a() { press ctrl+a; }
    select_b() { press 2; }
    ;;
  firefox)
    write_page
    mkdir -p "$work/firefox"
    # A fresh profile that shows the page and nothing else: no first-run pages, no updates, no
    # reports.
    cat >"$work/firefox/user.js" <<'PREFS'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("startup.homepage_welcome_url", "");
user_pref("startup.homepage_welcome_url.additional", "");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.healthreport.uploadEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.enabled", false);
user_pref("browser.sessionstore.resume_from_crash", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("browser.safebrowsing.update.enabled", false);
PREFS
    start_app() { in_background "$work/app.out" firefox-esr --no-remote --profile "$work/firefox" "file://$work/page/index.html"; }
    select_a() { press ctrl+a; }
    select_b() { press 2; }
    ;;
  terminal)
    # xfce4-terminal shows what it is sent on fd 7 ("NAME|TEXT"): the screen cleared, TEXT, and
    # the window's title set to NAME once TEXT is on the screen (a title given on its command
    # line would stay).
    rich= copy_key=ctrl+shift+c
    mkfifo "$work/terminal.in"
    start_app() {
      in_background "$work/app.out" xfce4-terminal --disable-server --geometry=60x10 -x sh -c '
        exec 3<"$1"
        while IFS= read -r line <&3; do printf "\033[H\033[2J%s\033]2;%s\007" "${line#*|}" "${line%%|*}"; done' sh "$work/terminal.in"
      exec 7<>"$work/terminal.in"
      echo "copy-source|" >&7
    }
    # shows NAME TEXT: TEXT on the terminal's screen, then all of it selected.
    shows() {
      echo "$1|$2" >&7
      wait_until 10 xdotool search --onlyvisible --name "$1\$" >/dev/null || fail "the terminal did not show $1"
      press ctrl+shift+a
    }
    select_a() { shows copy-source-a "  Terminal keeps this text  "; }
    select_b() { shows copy-source-b "Another line"; }
    ;;
  *)
    fail "unknown application"
    ;;
esac

# holds_plain TEXT: the clipboard holds TEXT as plain text only.
holds_plain() { plain_only && [ "$(clipboard_text)" = "$1" ]; }

# copy_once: one Ctrl+C, seen by Fennory.
copy_once() {
  local before
  before=$(examined "$log")
  press "$copy_key"
  wait_until 20 examined_more_than "$log" "$before" || fail "the copy was not examined"
}

# ---- The session: a window manager on X11, Fennory, the application with focus.
if [ -z "${WAYLAND_DISPLAY:-}" ]; then
  in_background "$work/openbox.out" openbox --sm-disable
  wait_until 10 xdotool get_num_desktops >/dev/null 2>&1 || fail "openbox did not start"
fi
mkdir -p "$(dirname "$settings")"
printf '[General]\nshow_main_window=false\n' >"$settings"
start_fennory_program "$bin/Fennory" "$log"
step "Fennory watches the clipboard"

# Read and write: opening the program's input blocks neither end.
[ -z "$own_program" ] || exec 7<>"$work/app.in"
start_app
if [ -n "${WAYLAND_DISPLAY:-}" ]; then
  # sway focuses a new window; a browser's page has loaded once the window took its title.
  title=copy-source
  [ -z "$own_program" ] || title=$app-copier
  wait_until 60 bash -c "swaymsg -s \"\$(ls $FENNORY_COMPOSITOR_DIR/run/sway-ipc.*.sock)\" -t get_tree | grep -q '\"name\": \"$title'" \
    || fail "$app showed no window"
  # Headless sway's seat has no keyboard, so no window has keyboard focus until one comes. This
  # one stays for the run with the same keymap as every press: a keyboard that came and went
  # with each press would make the application bind a new one each time, and keys typed before
  # it had would be lost.
  in_background "$work/keyboard.out" wtype -p c -p a -p 2 -s 3600000
fi
if [ -n "$own_program" ]; then
  wait_until 30 grep -q '^ready' "$work/app.out" || fail "the $app program got no focus"
elif [ -z "${WAYLAND_DISPLAY:-}" ]; then
  wait_until 60 xdotool search --onlyvisible --name 'copy-source' >"$work/window.out" || fail "$app showed no page"
  xdotool windowactivate --sync "$(head -n1 "$work/window.out")"
fi
step "$app is up"

# A browser on Wayland binds the keyboard that came after its window when it gets round to it,
# and keys typed before are lost (seen: Chromium's first copy missing 1 run in 4 under load).
# Until one copy is seen the copy is asked again; TEXT_B, so the copies below start a series of
# their own.
if [ -n "${WAYLAND_DISPLAY:-}" ] && [ -z "$own_program" ]; then
  took_keys=false
  for _ in 1 2 3 4 5; do
    before=$(examined "$log")
    select_b
    press "$copy_key"
    if wait_until 10 examined_more_than "$log" "$before"; then took_keys=true; break; fi
  done
  $took_keys || fail "$app took no keys"
  step "$app takes keys"
fi

# ---- One copy of TEXT_A: left alone, with the application's own formats.
select_a
copy_once
[ -z "$rich" ] || has_html || fail "a single copy lost its HTML: $(targets | tr '\n' ' ')"
[ "$(cleanings)" -eq 0 ] || fail "a single copy was cleaned"
clipboard_text >"$work/text_a.raw"
grep -q 'keeps' "$work/text_a.raw" || fail "the application offered [$(cat "$work/text_a.raw")]"
[ "$(trimmed "$work/text_a.raw")" != "$(cat "$work/text_a.raw")" ] || fail "TEXT_A has no white space to trim"
step "one copy left alone"

# ---- Then TEXT_B: A then B is no double copy.
select_b
copy_once
[ -z "$rich" ] || has_html || fail "the copy of B lost its HTML: $(targets | tr '\n' ' ')"
[ "$(cleanings)" -eq 0 ] || fail "A then B was cleaned"
step "A then B left alone"

# ---- TEXT_A twice, a person's double press: cleaned, once.
select_a
press_paced 150 "$copy_key" "$copy_key"
wait_until 10 holds_plain "$(trimmed "$work/text_a.raw")" || fail "the double copy was not cleaned: the clipboard offers $(targets | tr '\n' ' ')"
[ -z "$(rich_targets)" ] || fail "after the clean the clipboard still offers $(rich_targets | tr '\n' ' ')"
wait_until 5 stored_is total_chars "$(length "$work/text_a.raw")" \
  || fail "total_chars is not the length of [$(cat "$work/text_a.raw")]: $(cat "$settings")"
[ "$(cleanings)" -eq 1 ] || fail "the double copy was cleaned $(cleanings) times"
step "double copy cleaned"

# ---- Qt: the cleaning taken back. The copy comes back as the application offered it, and
# pasted into the application it is formatted again.
if [ "$app" = qt ]; then
  tell paste pasted
  [ "$(grep '^pasted' "$work/app.out" | tail -n1)" = 'pasted plain' ] || fail "the cleaned copy pasted formatted"
  "$bin/Fennory" --restore >"$work/restore.out" 2>&1 || fail "--restore ended with status $?: $(cat "$work/restore.out")"
  wait_until 10 has_html || fail "the restore brought no HTML back: the clipboard offers $(targets | tr '\n' ' ')"
  clipboard_text >"$work/text_a.restored"
  cmp -s "$work/text_a.raw" "$work/text_a.restored" || fail "the restored text is [$(cat "$work/text_a.restored")]"
  tell paste pasted
  [ "$(grep '^pasted' "$work/app.out" | tail -n1)" = 'pasted formatted' ] || fail "the restored copy pasted plain"
  # Its report was examined as our own write's, after the cleaning's own.
  restore_seen() { [ "$(grep -c 'Clipboard just cleaned' "$log" || true)" -ge 2 ]; }
  wait_until 5 restore_seen || fail "the restored copy's report was not seen"
  [ "$(cleanings)" -eq 1 ] || fail "the restored copy was cleaned"
  step "restored and pasted with its formatting"
fi

# ---- Our programs: TEXT_B twice, as fast as a macro key types (12 ms apart). Not GTK on
# Wayland: a GTK program that copies again drops its previous copy's transfers not yet served,
# so there the first copy can only be read when GTK answered before the second (seen failing 3
# runs in 6 on a loaded machine: the first copy's request answered with nothing); 150 ms apart
# it has.
if [ -n "$own_program" ]; then
  select_b
  before=$(copied_count)
  pace=12
  [ -z "${WAYLAND_DISPLAY:-}" ] || [ "$app" != gtk ] || pace=150
  press_paced "$pace" ctrl+c ctrl+c
  wait_until 5 copied_more_than $((before + 1)) || fail "the program did not copy twice"
  wait_until 10 holds_plain "Another paragraph" \
    || fail "the fast double copy was not cleaned: the clipboard offers $(targets | tr '\n' ' ')"
  [ "$(cleanings)" -eq 2 ] || fail "the fast double copy was cleaned $(( $(cleanings) - 1 )) times"
  step "fast double copy cleaned"
fi
echo "PASS ($app)"
