#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package with scripts/package into PACKAGE_DIR, through ccache when it is
# installed: the package's sources always sit in the same folder, so a second build reuses the
# first one's objects.
# Usage: package_build.sh SOURCE_DIR PACKAGE_DIR
set -euo pipefail
source_dir=$1 package_dir=$2
# The test's own HOME is new each run; the cache lives beside the package unless one is set.
export CCACHE_DIR=${CCACHE_DIR:-$package_dir/ccache}
[ -d /usr/lib/ccache ] && export PATH=/usr/lib/ccache:$PATH
rm -f "$package_dir"/fennory*.deb "$package_dir"/fennory*.changes "$package_dir"/fennory*.buildinfo
"$source_dir/scripts/package" "$package_dir"
