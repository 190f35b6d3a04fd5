#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package as Debian's build daemons do: in a minimal Debian 12 root that has
# nothing but build-essential and what debian/control's Build-Depends name, resolved from the
# archive. A library the build finds here only because this machine happens to have it fails
# this build. The package itself comes from package_build; this one is thrown away.
# Usage: package_clean_root_build.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$FENNORY_TEST_ROOT
fail() { echo "FAIL: $*"; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/debian_root.sh"

started=$(date +%s)
made=0
debian_root buildd "$work/root" \
  "\"$source_dir/scripts/source-tree\" \"\$1/build\"" \
  "$in_root apt-get build-dep -y -q --no-install-recommends /build >\"$work/build-deps.log\" 2>&1 || { cat \"$work/build-deps.log\"; exit 1; }" \
  "$in_root sh -c 'cd /build && dpkg-buildpackage -b -us -uc' >\"$work/build.log\" 2>&1 || { tail -n 60 \"$work/build.log\"; exit 1; }" \
  "ls \"\$1\"/fennory_*.deb >\"$work/built\"" \
  || made=$?
[ "$made" -eq 0 ] || debian_root_failed "$made" "the package did not build with its Build-Depends alone"
echo "Root made and package built in $(( $(date +%s) - started )) s"
sed -n '/newly installed/p' "$work/build-deps.log"
sed 's|.*/||' "$work/built"
echo "PASS"
