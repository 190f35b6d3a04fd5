#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the Debian package as a distribution would, without installing it: its metadata and
# dependencies, its contents (the program and its lower-case name, the desktop entry naming
# /usr/bin/fennory, icons, metainfo, manual pages and the Debian documents, nothing of the test
# tree), a stripped and
# hardened binary whose debug symbols are in the -dbgsym package, the data files' validators,
# and lintian on both packages (their .changes) with every tag shown: no error and no warning.
# Usage: package_check.sh PACKAGE_DIR PROJECT_VERSION
set -euo pipefail
package_dir=$1 version=$2
work=$FENNORY_TEST_ROOT
app_id=org.fennory.Fennory
fail() { echo "FAIL: $*"; exit 1; }

arch=$(dpkg --print-architecture)
deb=$package_dir/fennory_${version}_${arch}.deb
dbgsym=$package_dir/fennory-dbgsym_${version}_${arch}.deb
[ -f "$deb" ] || { ls "$package_dir"; fail "no fennory_${version}_${arch}.deb"; }
[ -f "$dbgsym" ] || { ls "$package_dir"; fail "no debug symbols package"; }

[ "$(dpkg-deb -f "$deb" Package)" = fennory ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version), the project is at $version"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "architecture"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The package names alone, one a line: those of the libraries, as dpkg-shlibdeps finds them,
# and Qt's platform plugins, which no library links.
names=$(sed 's/, /\n/g' <<<"$depends" | sed 's/ .*//')
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6dbus6 libqt6network6 \
              libxcb1 libxcb-xfixes0 libwayland-client0 qt6-qpa-plugins; do
  grep -qxF "$needed" <<<"$names" || fail "no dependency on $needed"
done

# A symbolic link is listed as "PATH -> TARGET".
dpkg-deb -c "$deb" | awk '{ print ($(NF - 1) == "->" ? $(NF - 2) : $NF) }' | sed 's|^\./|/|' >"$work/contents"
for path in /usr/bin/Fennory /usr/bin/fennory /usr/share/applications/$app_id.desktop /usr/share/metainfo/$app_id.metainfo.xml \
            /usr/share/icons/hicolor/scalable/apps/$app_id.svg /usr/share/icons/hicolor/48x48/apps/$app_id.png \
            /usr/share/icons/hicolor/128x128/apps/$app_id.png /usr/share/icons/hicolor/256x256/apps/$app_id.png \
            /usr/share/man/man1/Fennory.1.gz /usr/share/man/man1/fennory.1.gz /usr/share/doc/fennory/copyright /usr/share/doc/fennory/changelog.gz; do
  grep -qx "$path" "$work/contents" || fail "the package lacks $path"
done
! grep -qvE '^/$|^/usr(/|$)' "$work/contents" || fail "files outside /usr: $(grep -vE '^/$|^/usr(/|$)' "$work/contents")"
! grep -qE 'autostart-probe|clipboard-owner|data-control-owner|focused-copier|/tst_|fake_' "$work/contents" \
  || fail "test programs in the package"
! grep -q '\.so' "$work/contents" || fail "libraries in the package: $(grep '\.so' "$work/contents")"

dpkg-deb -x "$deb" "$work/root"
root=$work/root
entry=$root/usr/share/applications/$app_id.desktop
# The lower-case command is the program under a second name, and the one the entry runs.
[ "$(readlink "$root/usr/bin/fennory")" = Fennory ] || fail "/usr/bin/fennory leads to [$(readlink "$root/usr/bin/fennory")]"
[ "$(readlink "$root/usr/share/man/man1/fennory.1.gz")" = Fennory.1.gz ] \
  || fail "the lower-case manual leads to [$(readlink "$root/usr/share/man/man1/fennory.1.gz")]"
[ "$(sed -n 's/^Exec=//p' "$entry")" = /usr/bin/fennory ] || fail "the entry runs [$(sed -n 's/^Exec=//p' "$entry")]"
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" \
  || fail "the metainfo does not validate"
# The manual page renders without a warning and names this version.
zcat "$root/usr/share/man/man1/Fennory.1.gz" >"$work/Fennory.1"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/Fennory.1" 2>&1 >"$work/Fennory.txt")
[ -z "$warnings" ] || fail "the manual page warns: $warnings"
grep -q "Fennory $version" "$work/Fennory.txt" || fail "the manual page does not name version $version"
grep -q -- '--quit' "$work/Fennory.txt" || fail "the manual page lacks --quit"
grep -q '^SYNOPSIS' -A1 "$work/Fennory.txt" && grep -A1 '^SYNOPSIS' "$work/Fennory.txt" | grep -q 'fennory \[option\]' \
  || fail "the manual's synopsis does not name the lower-case command: $(grep -A1 '^SYNOPSIS' "$work/Fennory.txt")"

# The program runs from the package's files with the system's libraries.
for command in Fennory fennory; do
  [ "$("$root/usr/bin/$command" --version)" = "Fennory $version (build 1)" ] \
    || fail "$command --version says [$("$root/usr/bin/$command" --version 2>&1)]"
done

# Stripped, hardened (position independent, relocations read-only and bound at start, stack
# protector and fortified functions), and its debug symbols found by its build id.
binary=$root/usr/bin/Fennory
! readelf -S "$binary" | grep -qE '\.debug_|\.symtab' || fail "the program is not stripped"
readelf -h "$binary" | grep -q 'Type:.*DYN' || fail "the program is not position independent"
readelf -l "$binary" | grep -q GNU_RELRO || fail "no read-only relocations"
readelf -d "$binary" | grep -qE 'BIND_NOW|FLAGS_1.*NOW' || fail "symbols are not bound at start"
imports=$(readelf --dyn-syms -W "$binary")
grep -q '__stack_chk_fail' <<<"$imports" || fail "no stack protector"
grep -qE '__[a-z_]+_chk@' <<<"$imports" || fail "no fortified functions"
build_id=$(readelf -n "$binary" | sed -n 's/.*Build ID: //p')
[ -n "$build_id" ] || fail "the program has no build id"
dpkg-deb -c "$dbgsym" >"$work/dbgsym-contents"
grep -q "/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" "$work/dbgsym-contents" \
  || fail "the debug symbols package lacks the program's ($build_id)"

# Every tag lintian knows, informational and pedantic included, is shown; errors and warnings
# fail the check. Through the .changes it reads both packages together, which it needs to follow
# the debug symbols package's documentation link to the program's.
changes=$package_dir/fennory_${version}_${arch}.changes
[ -f "$changes" ] || fail "no .changes"
status=0
lintian -I -E --pedantic --tag-display-limit 0 --fail-on error,warning "$changes" >"$work/lintian.txt" 2>&1 || status=$?
cat "$work/lintian.txt"
[ "$status" -eq 0 ] || fail "lintian ended with status $status (2: errors or warnings, 1: lintian itself failed)"
echo "PASS"
