# SPDX-License-Identifier: MIT
# Shell helpers for the tests that run the built Fennory inside real desktop shells. Sourced
# after tests/support/desktop_session.sh; the sourcing script defines `fail MESSAGE`, `bin` (the
# build's bin folder), `work` (its throw-away folder) and the array `pids`, whose process groups
# its trap ends. Every shell runs with software GL on the session's private bus and HOME.

export LIBGL_ALWAYS_SOFTWARE=1
shots=$bin/../screenshots
mkdir -p "$shots"

# try_times COUNT COMMAND...: runs COMMAND until it succeeds, at most COUNT times; for checks
# that take a picture each time, where wait_until's count of tries would run for minutes.
try_times() {
  local count=$1; shift
  for _ in $(seq "$count"); do "$@" && return 0; done
  return 1
}

# in_background OUT COMMAND...: COMMAND in a process group of its own, its output in OUT.
in_background() { local out=$1; shift; setsid "$@" >"$out" 2>&1 </dev/null & pids+=($!); }

# The main window, by its title.
main_window_title='^Fennory - Clean Formatting$'
main_window() { xdotool search --onlyvisible --name "$main_window_title" 2>/dev/null | head -n1; }
main_window_shown() { [ -n "$(main_window)" ]; }

# Starts the built Fennory; `show_main_window` as given (true or false).
start_fennory() {
  mkdir -p "$XDG_CONFIG_HOME/fennory"
  printf '[General]\nshow_main_window=%s\n' "$1" >"$XDG_CONFIG_HOME/fennory/settings.ini"
  start_fennory_program "$bin/Fennory" "$work/fennory.log"
}
fennory_runs() { kill -0 "$fennory" 2>/dev/null && [ "$(ps -o stat= -p "$fennory")" != Z ]; }

# The status-notifier items the session's watcher holds.
registered_items() {
  dbus-send --session --reply-timeout=2000 --print-reply=literal --dest=org.kde.StatusNotifierWatcher \
    /StatusNotifierWatcher org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
    string:RegisteredStatusNotifierItems 2>/dev/null | grep -o 'org.kde.StatusNotifierItem-[0-9-]*\|:[0-9.]*\(@\?/[A-Za-z/_]*\)\?'
}
item_registered() { registered_items | grep -q .; }

# x11_shot FILE: the whole X screen as it is shown, the compositor's work included.
x11_shot() {
  "$bin/window_grab" "$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p' | xargs printf '%d')" "$1" \
    >/dev/null || fail "could not photograph the screen"
}

# client_geometry WINDOW: "X Y WIDTH HEIGHT" of the window's content, in screen coordinates.
client_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}
# frame_geometry WINDOW: the same for the window manager's frame around it.
frame_geometry() {
  xwininfo -frame -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}

# Window managers and shells on X11 ---------------------------------------------------------

start_xfwm4() {
  in_background "$work/xfwm4.out" xfwm4 --compositor=on --sm-client-disable
  wait_until 60 "$bin/x11-compositing" || fail "xfwm4 did not start compositing"
}

start_openbox() {
  in_background "$work/openbox.out" openbox --sm-disable
  wait_until 30 xdotool get_num_desktops >/dev/null || fail "openbox did not start"
}

# GNOME Shell ---------------------------------------------------------------------------------

# gnome_eval CODE: evaluates CODE in the shell and prints its result (a JSON value as text).
gnome_eval() {
  local reply
  reply=$(gdbus call --session --timeout 10 --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.gnome.Shell.Eval "$1" 2>/dev/null) || return 1
  # (true, 'result'): the flag says whether the code ran.
  case $reply in "(true, "*) ;; *) return 1 ;; esac
  reply=${reply#(true, \'}
  printf '%s\n' "${reply%\')}"
}

# GNOME Shell 43, headless on Wayland with Xwayland, with the AppIndicator extension (how GNOME
# users get status icons) and our test extension, which opens Eval. Without logind and systemd:
# a mount namespace hides /run/systemd, and a second private bus plays the system bus. The same
# namespace gives Xwayland a /tmp/.X11-unix of its own, writable by all as Mutter demands; its
# clients reach it by the abstract socket. Settings go to a key file in the throw-away HOME. Sets DISPLAY and WAYLAND_DISPLAY for the programs
# started afterwards.
start_gnome_shell() {
  local extensions=$XDG_DATA_HOME/gnome-shell/extensions
  mkdir -p "$extensions" "$XDG_CONFIG_HOME/glib-2.0/settings"
  cp -r "$here/gnome-test-extension" "$extensions/fennory-test@fennory.org"
  cat >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile" <<'KEYFILE'
[org/gnome/shell]
enabled-extensions=['ubuntu-appindicators@ubuntu.com', 'fennory-test@fennory.org']
welcome-dialog-last-shown-version='999'
KEYFILE
  export GSETTINGS_BACKEND=keyfile
  setsid dbus-daemon --nofork --config-file="$here/../support/session-bus.conf" --print-address=3 \
    3>"$work/system-bus" >"$work/system-bus.out" 2>&1 </dev/null &
  pids+=($!)
  wait_until 10 test -s "$work/system-bus" || fail "no bus to play the system bus"
  DBUS_SYSTEM_BUS_ADDRESS=$(head -n1 "$work/system-bus") XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME \
    in_background "$work/gnome-shell.out" unshare -m sh -c \
      'mount -t tmpfs tmpfs /run/systemd && mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix &&
       exec gnome-shell --headless --wayland --virtual-monitor 1280x720 --mode=user'
  wait_until 90 gnome_eval 'global.context.unsafe_mode' >/dev/null || fail "GNOME Shell did not start or opened no Eval"
  wait_until 30 gnome_started || fail "GNOME Shell did not finish starting"
  gnome_eval 'imports.ui.main.overview.hide()' >/dev/null || fail "could not leave the overview"
  export WAYLAND_DISPLAY=$XDG_RUNTIME_DIR/wayland-0 XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME
  DISPLAY=$(gnome_eval 'imports.gi.GLib.getenv("DISPLAY")' | tr -d '"') || true
  [ -n "$DISPLAY" ] || fail "GNOME Shell started no Xwayland"
  export DISPLAY
  unset QT_QPA_PLATFORM
}

gnome_started() { [ "$(gnome_eval 'imports.ui.main.layoutManager._startingUp')" = false ]; }

# gnome_shot FILE: the screen through the shell's own screenshot method (unsafe mode only).
gnome_shot() {
  gdbus call --session --dest org.gnome.Shell.Screenshot --object-path /org/gnome/Shell/Screenshot \
    --method org.gnome.Shell.Screenshot.Screenshot false false "$1" >/dev/null || fail "could not photograph the screen"
}
