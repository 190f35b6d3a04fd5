#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package as Debian's build daemons do: in a minimal Debian 12 root that has
# nothing but build-essential and what debian/control's Build-Depends name, resolved from the
# archive. A library the build finds here only because this machine happens to have it fails
# this build. The package itself comes from package_build; this one is thrown away.
# The root comes from the Debian archive this machine's apt uses (its sources, read at run time).
# Usage: package_clean_root_build.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$FENNORY_TEST_ROOT
fail() { echo "FAIL: $*"; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/debian_archive.sh"
debian_archive_sources >"$work/sources.list" || { cat "$work/sources.list"; fail "apt on this machine has no Debian 12 archive"; }

# The files git knows of, as scripts/package takes them.
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard \
  | while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done \
  | tar --null --files-from=- -cf -) >"$work/source.tar"

in_root='chroot "$1" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root DEBIAN_FRONTEND=noninteractive'
extra=()
grep -q ' https://' "$work/sources.list" && extra+=(--include=ca-certificates)
started=$(date +%s)
mmdebstrap --variant=buildd --quiet --dpkgopt=force-unsafe-io "${extra[@]}" bookworm "$work/root" "$work/sources.list" \
  --customize-hook="mkdir \"\$1/build\" && tar -xf \"$work/source.tar\" -C \"\$1/build\"" \
  --customize-hook="$in_root apt-get build-dep -y -q --no-install-recommends /build >\"$work/build-deps.log\" 2>&1 || { cat \"$work/build-deps.log\"; exit 1; }" \
  --customize-hook="$in_root sh -c 'cd /build && dpkg-buildpackage -b -us -uc' >\"$work/build.log\" 2>&1 || { tail -n 60 \"$work/build.log\"; exit 1; }" \
  --customize-hook="ls \"\$1\"/fennory_*.deb >\"$work/built\"" \
  >"$work/mmdebstrap.log" 2>&1 || { cat "$work/mmdebstrap.log"; fail "the package did not build with its Build-Depends alone"; }
echo "Root made and package built in $(( $(date +%s) - started )) s"
sed -n '/newly installed/p' "$work/build-deps.log"
sed 's|.*/||' "$work/built"
echo "PASS"
