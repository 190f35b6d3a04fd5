#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a fresh prefix and checks it as a desktop would see it: the desktop
# entry and the metainfo validate, the icons and the manual page are there, the program resolves
# every library from the prefix and starts from there, its desktop entry launches it with a PATH
# that lacks the prefix, start at login names the installed executable, and the uninstall target
# removes every installed file again.
# Usage (inside tests/support/with-session x11+dbus):
#   install_check.sh BUILD_DIR PROJECT_VERSION AUTOSTART_PROBE
set -euo pipefail
build=$1 version=$2 probe=$3
work=$FENNORY_TEST_ROOT
prefix=$work/prefix
share=$prefix/share
app_id=org.fennory.Fennory
manifest=$build/install_manifest.txt
pids=()
# Installing rewrites the build tree's manifest; the one of the user's own install is put back.
[ -f "$manifest" ] && cp "$manifest" "$work/user-manifest.txt"
restore_manifest() {
  if [ -f "$work/user-manifest.txt" ]; then cp "$work/user-manifest.txt" "$manifest"; else rm -f "$manifest"; fi
}
source "$(dirname "${BASH_SOURCE[0]}")/../support/process_groups.sh"
trap 'end_groups KILL "${pids[@]}"; restore_manifest' EXIT

fail() { echo "FAIL: $*"; exit 1; }

wait_until() {
  local limit=$1; shift
  for _ in $(seq $((limit * 20))); do "$@" && return 0; sleep 0.05; done
  return 1
}

# png_size FILE: "WIDTHxHEIGHT" from the PNG header.
png_size() {
  local bytes
  read -r -a bytes < <(od -An -tu1 -j16 -N8 "$1")
  echo "$(( (bytes[0] << 24) + (bytes[1] << 16) + (bytes[2] << 8) + bytes[3] ))x$(( (bytes[4] << 24) + (bytes[5] << 16) + (bytes[6] << 8) + bytes[7] ))"
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }

entry_file=$share/applications/$app_id.desktop
desktop-file-validate "$entry_file" || fail "the desktop entry does not validate"
# The lower-case command the entry runs is the program under a second name.
[ "$(sed -n 's/^Exec=//p' "$entry_file")" = "$prefix/bin/fennory" ] || fail "the entry runs [$(sed -n 's/^Exec=//p' "$entry_file")]"
[ "$(readlink "$prefix/bin/fennory")" = Fennory ] || fail "bin/fennory leads to [$(readlink "$prefix/bin/fennory")]"
# The window's WM_CLASS is the application name; docks tie the window to the entry by it.
grep -qx 'StartupWMClass=Fennory' "$entry_file" || fail "the entry names no StartupWMClass"
appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" || fail "the metainfo does not validate"
grep -q "<release version=\"$version\"" "$share/metainfo/$app_id.metainfo.xml" || fail "the metainfo's release is not $version"

[ -f "$share/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "no scalable icon"
grep -q "\"Fennory $version\"" "$share/man/man1/Fennory.1" || fail "no manual page for version $version"
[ "$(readlink "$share/man/man1/fennory.1")" = Fennory.1 ] || fail "man1/fennory.1 leads to [$(readlink "$share/man/man1/fennory.1")]"
for size in 48 128 256; do
  png=$share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ -f "$png" ] || fail "no ${size}px icon"
  [ "$(png_size "$png")" = "${size}x${size}" ] || fail "the ${size}px icon is $(png_size "$png")"
done

# One executable: every library it loads is found, none comes from the build tree, and the
# project installs no library of its own.
executable=$prefix/bin/Fennory
libraries=$(ldd "$executable")
! grep -q 'not found' <<<"$libraries" || fail "unresolved libraries: $(grep 'not found' <<<"$libraries")"
! grep -qF "$(readlink -f "$build")/" <<<"$libraries" || fail "libraries are taken from the build tree"
ours=$(find "$prefix" -name '*.so*' | sort)
[ -z "$ours" ] || fail "libraries installed: $ours"
[ -z "$(readelf -d "$executable" | grep -E 'RPATH|RUNPATH')" ] || fail "the executable carries a library path"

# The installed program starts, here through a link from another folder.
mkdir -p "$work/elsewhere" "$XDG_CONFIG_HOME/fennory"
printf '[General]\nshow_main_window=false\n' >"$XDG_CONFIG_HOME/fennory/settings.ini"
ln -s "$executable" "$work/elsewhere/Fennory"
setsid "$work/elsewhere/Fennory" >"$work/fennory.log" 2>&1 &
track pids $!
wait_until 10 grep -q 'watching the clipboard' "$work/fennory.log" || { cat "$work/fennory.log"; fail "the installed Fennory did not start"; }
kill -TERM "$(tracked_pid "${pids[0]}")"
wait "$(tracked_pid "${pids[0]}")" || fail "the installed Fennory did not end cleanly"

# A launcher starts the installed entry although the prefix's bin is not on PATH.
PATH=/usr/bin:/bin gio launch "$entry_file" >"$work/launch.log" 2>&1 || { cat "$work/launch.log"; fail "gio launch failed"; }
wait_until 10 "$executable" --quit || fail "the entry did not start Fennory"

# Start at login takes the running executable's real location, even when started through a
# link: the probe turns it on exactly as the settings do, from its place beside Fennory.
installed_probe=$prefix/bin/$(basename "$probe")
cp "$probe" "$installed_probe"
ln -s "$installed_probe" "$work/elsewhere/probe"
"$work/elsewhere/probe" || fail "turning start at login on failed"
entry=$XDG_CONFIG_HOME/autostart/$app_id.desktop
[ "$(sed -n 's/^Exec=//p' "$entry")" = "$(readlink -f "$installed_probe")" ] || fail "start at login runs [$(sed -n 's/^Exec=//p' "$entry")]"

# Uninstalling leaves nothing of what was installed (the probe was copied in by hand).
rm "$installed_probe"
cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 || { cat "$work/uninstall.log"; fail "uninstall failed"; }
left=$(find "$prefix" ! -type d)
[ -z "$left" ] || fail "uninstall left: $left"
echo "PASS"
