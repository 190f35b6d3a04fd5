#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package as the README says and checks it without installing it: its name,
# its metadata and dependencies (shared libraries and the Qt platform plugins), and its contents:
# the program, our libraries, the desktop entry naming /usr/bin/Fennory, the icons and the
# metainfo, and nothing of the test tree.
# Usage: package_check.sh BUILD_DIR PROJECT_VERSION
set -euo pipefail
build=$1 version=$2
work=$FENNORY_TEST_ROOT
manifest=$build/install_manifest.txt
fail() { echo "FAIL: $*"; exit 1; }

# cpack installs from the build tree too; the user's own manifest is put back afterwards.
[ -f "$manifest" ] && cp "$manifest" "$work/user-manifest.txt"
restore_manifest() {
  if [ -f "$work/user-manifest.txt" ]; then cp "$work/user-manifest.txt" "$manifest"; else rm -f "$manifest"; fi
}
trap restore_manifest EXIT

(cd "$build" && cpack -G DEB -B "$work/package") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
arch=$(dpkg --print-architecture)
deb=$work/package/fennory_${version}_${arch}.deb
[ -f "$deb" ] || { ls "$work/package"; fail "no fennory_${version}_${arch}.deb"; }

[ "$(dpkg-deb -f "$deb" Package)" = fennory ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version)"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "architecture"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The package names alone, one a line.
names=$(sed 's/, /\n/g' <<<"$depends" | sed 's/ .*//')
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6dbus6 libqt6network6 libxcb1 qt6-qpa-plugins; do
  grep -qxF "$needed" <<<"$names" || fail "no dependency on $needed"
done

dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./|/|' >"$work/contents"
for path in /usr/bin/Fennory /usr/share/applications/org.fennory.Fennory.desktop \
            /usr/share/metainfo/org.fennory.Fennory.metainfo.xml \
            /usr/share/icons/hicolor/scalable/apps/org.fennory.Fennory.svg \
            /usr/share/icons/hicolor/48x48/apps/org.fennory.Fennory.png; do
  grep -qx "$path" "$work/contents" || fail "the package lacks $path"
done
! grep -qvE '^/usr(/|$)' "$work/contents" || fail "files outside /usr: $(grep -vE '^/usr(/|$)' "$work/contents")"
! grep -qE 'autostart-probe|clipboard-owner|/tst_|fake_' "$work/contents" || fail "test programs in the package"

dpkg-deb -x "$deb" "$work/root"
[ "$(sed -n 's/^Exec=//p' "$work/root/usr/share/applications/org.fennory.Fennory.desktop")" = /usr/bin/Fennory ] \
  || fail "the entry runs [$(sed -n 's/^Exec=//p' "$work/root/usr/share/applications/org.fennory.Fennory.desktop")]"
# One executable, no library of our own, and every library it needs is found.
! grep -q '\.so' "$work/contents" || fail "libraries in the package: $(grep '\.so' "$work/contents")"
libraries=$(ldd "$work/root/usr/bin/Fennory")
! grep -q 'not found' <<<"$libraries" || fail "unresolved: $(grep 'not found' <<<"$libraries")"
echo "PASS"
