# SPDX-License-Identifier: MIT
# Shell helpers for the tests that run the built Fennory inside real desktop shells. Sourced
# after tests/support/desktop_session.sh; the sourcing script defines `fail MESSAGE`, `bin` (the
# build's bin folder), `work` (its throw-away folder) and the array `pids`, whose process groups
# its trap ends. Every shell runs with software GL on the session's private bus and HOME.

export LIBGL_ALWAYS_SOFTWARE=1
shots=$bin/../screenshots
mkdir -p "$shots"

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
    string:RegisteredStatusNotifierItems 2>/dev/null | grep -o 'org.kde.StatusNotifierItem-[0-9-]*\|:[0-9.]*/[A-Za-z/_]*'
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

start_kwin_x11() {
  KWIN_COMPOSE=O2 in_background "$work/kwin.out" kwin_x11 --replace
  wait_until 60 "$bin/x11-compositing" || fail "KWin did not start compositing"
}

start_xfwm4() {
  in_background "$work/xfwm4.out" xfwm4 --compositor=on --sm-client-disable
  wait_until 60 "$bin/x11-compositing" || fail "xfwm4 did not start compositing"
}

start_openbox() {
  in_background "$work/openbox.out" openbox --sm-disable
  wait_until 30 xdotool get_num_desktops >/dev/null || fail "openbox did not start"
}
