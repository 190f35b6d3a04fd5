# SPDX-License-Identifier: MIT
# debian_archive_sources: prints the Debian archive's entries among this machine's apt sources,
# one "deb URI SUITE COMPONENT" line each, from apt's own view of them, for making a Debian 12
# root; fails when none is for Debian 12.
debian_archive_sources() {
  local sources
  sources=$(apt-cache policy | awk '
    /^ *[0-9]+ [a-z+]+:\/\/[^ ]+ [^ ]+\/[^ ]+ / { uri = $2; n = split($3, part, "/"); suite = part[1]; component = part[n]; next }
    /^ *release / && uri != "" { if ($0 ~ /(^|[ ,])o=Debian(,|$)/) print "deb " uri " " suite " " component; uri = "" }
  ' | sort -u)
  echo "$sources"
  grep -q ' bookworm ' <<<"$sources"
}
