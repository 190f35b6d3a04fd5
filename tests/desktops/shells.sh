# SPDX-License-Identifier: MIT
# Shell helpers for the tests that run the built Fennory inside real desktop shells, and what
# every such test does first: the sourcing script sets `bin` (the build's bin folder), `here`
# (its own folder) and `test_name` (how its failures begin), then sources this file, which
# gives it `work` (the session's throw-away folder), the array `pids`, whose process groups end
# with the script, and `fail MESSAGE`. Every shell runs with software GL on the session's
# private bus and HOME.

work=$FENNORY_TEST_ROOT
pids=()
trap 'end_groups TERM "${pids[@]}"' EXIT
fail() {
  echo "FAIL ($test_name): $*"
  for file in "$work/fennory.log" "$work"/*.out; do [ -f "$file" ] && { echo "--- $file:"; tail -n 20 "$file"; }; done
  exit 1
}
source "$here/../support/desktop_session.sh"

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
in_background() { local out=$1; shift; setsid "$@" >"$out" 2>&1 </dev/null & track pids $!; }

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

# The status-notifier watcher says whether a host (a tray that shows items) has joined it.
tray_host_ready() {
  dbus-send --session --reply-timeout=2000 --print-reply=literal --dest=org.kde.StatusNotifierWatcher \
    /StatusNotifierWatcher org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
    string:IsStatusNotifierHostRegistered 2>/dev/null | grep -q true
}
bus_has() {
  dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    "string:$1" 2>/dev/null | grep -q true
}

# The popup menus shown on the X screen now (windows typed _NET_WM_WINDOW_TYPE_POPUP_MENU, as
# toolkits type their menus; a tooltip is typed otherwise), one id a line.
popup_menus() {
  local id
  for id in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_NET_WM_WINDOW_TYPE_POPUP_MENU' && echo "$id"
  done
  return 0
}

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

# A KWin that could not start (it ends at once when it cannot reach the X server) fails the test
# then, not after a minute of asking whether something composites.
start_kwin_x11() {
  in_background "$work/kwin.out" kwin_x11 --replace
  local kwin=$!
  compositing_or_gone() { "$bin/x11-compositing" || ! kill -0 "$kwin" 2>/dev/null; }
  wait_until 60 compositing_or_gone && kill -0 "$kwin" 2>/dev/null || fail "KWin did not start compositing"
}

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
  track pids $!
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
  # Its Xwayland admits only holders of its cookie, whose file a GNOME session names to the
  # programs it starts.
  XAUTHORITY=$(gnome_eval 'imports.gi.GLib.getenv("XAUTHORITY")' | tr -d '"') || true
  [ -n "$XAUTHORITY" ] || fail "GNOME Shell named no X authority file"
  export DISPLAY XAUTHORITY
  unset QT_QPA_PLATFORM
}

gnome_started() { [ "$(gnome_eval 'imports.ui.main.layoutManager._startingUp')" = false ]; }

# gnome_shot FILE: the screen through the shell's own screenshot method (unsafe mode only).
gnome_shot() {
  gdbus call --session --dest org.gnome.Shell.Screenshot --object-path /org/gnome/Shell/Screenshot \
    --method org.gnome.Shell.Screenshot.Screenshot false false "$1" >/dev/null || fail "could not photograph the screen"
}

# Accessibility -------------------------------------------------------------------------------

# An AT-SPI bus of the session's own, which programs started with
# QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 afterwards describe themselves on, with screen places.
start_accessibility_bus() {
  in_background "$work/at-spi.out" /usr/libexec/at-spi-bus-launcher --launch-immediately
  wait_until 20 bus_has org.a11y.Bus || fail "no accessibility bus"
}

# accessible_place APPLICATION ROLE NAME: "X Y WIDTH HEIGHT" of the first object of APPLICATION
# with that role and name that takes room on the screen; fails when there is none.
accessible_place() {
  "$here/../support/accessible_texts.py" --places "$1" 2>/dev/null \
    | awk -F '\t' -v role="$2" -v name="$3" '$1 == role && $2 == name {print $3; found = 1; exit} END {exit !found}'
}

# click_at "X Y WIDTH HEIGHT" BUTTON: BUTTON clicked at the middle of that place (X11).
click_at() {
  local x y width height
  read -r x y width height <<<"$1"
  xdotool mousemove $((x + width / 2)) $((y + height / 2)) click "$2"
}

# KDE Plasma 5.27 on X11 ----------------------------------------------------------------------

# KWin, then plasmashell with its default layout: a panel along the bottom whose system tray is
# the session's StatusNotifierWatcher (a module of kded) and host. The private bus starts no
# services, so the daemons Plasma would have the bus start come first. plasmashell describes
# itself over AT-SPI, which is how the test finds the tray's buttons and the entries of the menus
# it draws.
start_plasma_x11() {
  export XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5
  start_kwin_x11
  local activities
  activities=$(find /usr/lib -path '*libexec/kactivitymanagerd' -type f | head -n1)
  [ -n "$activities" ] || fail "no kactivitymanagerd"
  in_background "$work/kactivitymanagerd.out" "$activities"
  in_background "$work/kded5.out" kded5
  wait_until 60 bus_has org.kde.ActivityManager || fail "kactivitymanagerd did not start"
  wait_until 60 bus_has org.kde.StatusNotifierWatcher || fail "kded started no StatusNotifierWatcher"
  start_accessibility_bus
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 in_background "$work/plasmashell.out" plasmashell --no-respawn
  wait_until 120 tray_host_ready || fail "Plasma's system tray did not start"
}

# sway 1.7 and waybar -------------------------------------------------------------------------

# swaymsg to the session's sway (tests/support/sway-compositor).
sway_ipc() { swaymsg -s "$(ls "$FENNORY_COMPOSITOR_DIR"/run/sway-ipc.*.sock | head -n1)" "$@"; }

# waybar along the top, 30 high, holding only its tray (a StatusNotifierWatcher and host).
start_waybar() {
  mkdir -p "$XDG_CONFIG_HOME/waybar"
  cat >"$XDG_CONFIG_HOME/waybar/config" <<'JSON'
{ "layer": "top", "position": "top", "height": 30, "modules-left": ["tray"],
  "tray": { "icon-size": 20, "spacing": 8 } }
JSON
  printf '* { font-family: sans-serif; font-size: 13px; }\n' >"$XDG_CONFIG_HOME/waybar/style.css"
  in_background "$work/waybar.out" waybar
  wait_until 60 tray_host_ready || fail "waybar's tray did not start"
}

# The toplevel windows sway holds: app id or class, and title, one a line.
sway_windows() {
  sway_ipc -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("pid") and node.get("type") in ("con", "floating_con"):
        print(node.get("app_id") or node.get("window_properties", {}).get("class"), node.get("name"))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}

# A pointer for the headless seat, which has none (tools/virtual-pointer): point_and_click X Y
# BUTTON moves it there and clicks.
start_virtual_pointer() {
  local width height
  read -r width height < <(sway_ipc -t get_outputs | python3 -c 'import json, sys; r = json.load(sys.stdin)[0]["rect"]; print(r["width"], r["height"])')
  mkfifo "$work/pointer.in"
  in_background "$work/pointer.out" sh -c 'exec "$0" "$1" "$2" <"$3"' "$bin/virtual-pointer" "$width" "$height" "$work/pointer.in"
  exec {pointer_commands}>"$work/pointer.in"
  wait_until 10 grep -q ready "$work/pointer.out" || fail "no virtual pointer"
}
point_and_click() {
  local done_before
  done_before=$(grep -c done "$work/pointer.out" || true)
  echo "click $1 $2 $3" >&"$pointer_commands"
  wait_until 10 eval '[ "$(grep -c done "$work/pointer.out")" -gt "$done_before" ]' || fail "the virtual pointer did not click"
}
