#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built Fennory's main window under real window managers on a private X server.
#   band WM        under a compositing WM (xfwm4): the rows right under the title
#                  bar show the content's own background, not an empty see-through band
#   opaque_sidebar WM
#                  under a compositing WM (xfwm4): the sidebar shows the same colour whatever
#                  lies behind the window (the black root window, then a red window)
#   fits_screen    on a 1024x600 screen at scale 2 under openbox: the framed window lies inside
#                  the screen, title bar included
# Usage (inside tests/support/with-session x11+dbus): window.sh BIN_DIR SCENARIO [WM]
set -euo pipefail
bin=$1 scenario=$2 wm=${3:-}
here=$(dirname "${BASH_SOURCE[0]}")
test_name="$scenario $wm"
source "$here/shells.sh"

case $scenario in
  band)
    "start_$wm"
    start_fennory true
    wait_until 30 main_window_shown || fail "the main window did not show"
    window=$(main_window)
    # Translucent only where a compositor ran when Fennory started: 32 bits deep.
    xwininfo -id "$window" | grep -q 'Depth: 32' || fail "the window is not translucent, the check would prove nothing"
    read -r x y width height < <(client_geometry "$window")
    shot=$shots/window-band-$wm.png
    # The About page opens with an empty strip at its top; the window manager draws the frame
    # once the window is mapped, so the picture is taken until both agree.
    band_matches() {
      x11_shot "$shot"
      # The right-hand end of the page area, away from the sidebar: the first 16 rows under the
      # title bar against rows further down the same empty strip.
      local left=$((x + width - 60))
      top=$("$bin/screenshot_probe" colour "$shot" "$left" "$y" 40 16)
      below=$("$bin/screenshot_probe" colour "$shot" "$left" $((y + 24)) 40 16)
      [ "$top" = "$below" ]
    }
    try_times 40 band_matches || fail "the rows under the title bar show [$top], the content's background [$below]"
    # A picture without the window (a compositor whose output the X server cannot read back)
    # would agree with itself: the content must differ from the desktop beside the window.
    outside=$("$bin/screenshot_probe" colour "$shot" 0 $((y + 24)) 16 16)
    [ "$below" != "$outside" ] || fail "the picture shows no window: [$below] inside and outside"
    echo "PASS: no band under the title bar ($wm), rows [$top]"
    ;;
  opaque_sidebar)
    "start_$wm"
    start_fennory true
    wait_until 30 main_window_shown || fail "the main window did not show"
    window=$(main_window)
    xwininfo -id "$window" | grep -q 'Depth: 32' || fail "the window is not translucent, the check would prove nothing"
    read -r x y width height < <(client_geometry "$window")
    # Below the sidebar's items and above its footer: the sidebar's ground alone.
    sidebar_colour() {
      x11_shot "$shots/window-sidebar-$1.png"
      "$bin/screenshot_probe" colour "$shots/window-sidebar-$1.png" $((x + 20)) $((y + 200)) 40 40
    }
    outside_colour() { "$bin/screenshot_probe" colour "$shots/window-sidebar-$1.png" 0 $((y + 200)) 16 16; }
    settled() { sleep 0.3; before=$(sidebar_colour "$1"); [ "$before" = "$(sidebar_colour "$1")" ]; }
    try_times 20 settled black || fail "the picture never settled"
    on_black=$before
    # A red window over the whole screen, then Fennory's raised over it.
    in_background "$work/red.out" xmessage -bg red -fg red -geometry "$(xdpyinfo | sed -n 's/.*dimensions: *\([0-9x]*\) pixels.*/\1/p')+0+0" -title red-backdrop ' '
    wait_until 20 xdotool search --onlyvisible --name '^red-backdrop$' >/dev/null || fail "no red window"
    xdotool windowactivate "$window" >/dev/null 2>&1 || xdotool windowraise "$window"
    # Red beside the window (xfwm4 shades it a little).
    reddened() {
      sidebar_colour red >/dev/null
      local r g b
      read -r r g b <<<"$(outside_colour red)"
      ((r > 150 && g < 60 && b < 60)) && settled red
    }
    try_times 40 reddened || fail "no red behind the window: [$(outside_colour red)]"
    on_red=$before
    [ "$on_black" = "$on_red" ] || fail "the sidebar lets what lies behind through: [$on_black] over black, [$on_red] over red"
    echo "PASS: the sidebar is opaque ($wm): [$on_red] over black and red alike"
    ;;
  fits_screen)
    start_openbox
    export QT_SCALE_FACTOR=2
    start_fennory true
    wait_until 30 main_window_shown || fail "the main window did not show"
    window=$(main_window)
    read -r sw sh < <(xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
    inside() {
      read -r fx fy fw fh < <(frame_geometry "$window")
      [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $((fx + fw)) -le "$sw" ] && [ $((fy + fh)) -le "$sh" ]
    }
    wait_until 20 inside || fail "the framed window lies at $fx,$fy, ${fw}x$fh on a ${sw}x$sh screen"
    x11_shot "$shots/window-1024x600-scale-2.png"
    echo "PASS: the window lies at $fx,$fy, ${fw}x$fh on a ${sw}x$sh screen"
    ;;
  *)
    fail "unknown scenario"
    ;;
esac
