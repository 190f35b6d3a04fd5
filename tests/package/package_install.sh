#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian package into a minimal Debian 12 root, as a user would: apt-get install of
# the file, its dependencies resolved from the archive; runs Fennory --version there; removes it
# with apt-get remove and checks that nothing of it is left: none of its files or folders, no
# record in dpkg's database, no file anywhere that names it.
# Usage: package_install.sh PACKAGE_DIR PROJECT_VERSION
set -euo pipefail
package_dir=$1 version=$2
work=$FENNORY_TEST_ROOT
root=$work/root
fail() { echo "FAIL: $*"; exit 1; }

arch=$(dpkg --print-architecture)
deb=$package_dir/fennory_${version}_${arch}.deb
[ -f "$deb" ] || { ls "$package_dir"; fail "no fennory_${version}_${arch}.deb"; }

source "$(dirname "${BASH_SOURCE[0]}")/debian_root.sh"

# The package's own paths (the folders it shares with the system, such as /usr/share, excepted
# below: they are in the root before it comes).
dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./|/|; s|/$||' | grep -v '^$' >"$work/package-paths"

started=$(date +%s)
made=0
debian_root apt "$root" \
  "find \"\$1\" -xdev -mindepth 1 | sed \"s|^\$1||\" | sort >\"$work/before\"" \
  "copy-in \"$deb\" /tmp" \
  "$in_root apt-get install -y -q --no-install-recommends /tmp/$(basename "$deb") >\"$work/install.log\" 2>&1 || { cat \"$work/install.log\"; exit 1; }" \
  "$in_root Fennory --version >\"$work/version\" 2>&1 || { cat \"$work/version\"; exit 1; }" \
  "$in_root dpkg-query -W -f='\${Version}' fennory >\"$work/installed-version\"" \
  "$in_root apt-get remove -y -q fennory >\"$work/remove.log\" 2>&1 || { cat \"$work/remove.log\"; exit 1; }" \
  "$in_root dpkg-query -W -f='\${db:Status-Status}' fennory >\"$work/status\" 2>/dev/null || true" \
  "rm \"\$1/tmp/$(basename "$deb")\"" \
  "find \"\$1\" -xdev -mindepth 1 | sed \"s|^\$1||\" | sort >\"$work/after\"" \
  || made=$?
[ "$made" -eq 0 ] || debian_root_failed "$made" "making the root, installing or removing failed"
echo "Root made, package installed and removed in $(( $(date +%s) - started )) s"
sed -n '/newly installed/p' "$work/install.log"

[ "$(cat "$work/installed-version")" = "$version" ] || fail "installed version [$(cat "$work/installed-version")]"
[ "$(cat "$work/version")" = "Fennory $version (build 1)" ] || fail "Fennory --version in the root said [$(cat "$work/version")]"

# Nothing of the package is left: none of its paths that were not there before it came, no
# record of it in dpkg (a package without configuration files is gone entirely on removal),
# and no new path naming it.
left=$(comm -23 <(sort "$work/package-paths") "$work/before" | comm -12 - "$work/after")
[ -z "$left" ] || fail "left after removal: $left"
status=$(cat "$work/status")
[ -z "$status" ] || [ "$status" = not-installed ] || fail "dpkg still records fennory as $status"
named=$(comm -13 "$work/before" "$work/after" | grep -i fennory | grep -vE '^/var/(log|cache)/apt/' || true)
[ -z "$named" ] || fail "left after removal: $named"
echo "PASS"
