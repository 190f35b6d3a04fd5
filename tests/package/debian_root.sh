# SPDX-License-Identifier: MIT
# Minimal Debian 12 roots for the package's tests, made by mmdebstrap from the Debian archive
# this machine's apt uses (its sources, read at run time). The sourcing script sets `work`.

# A hook's command run inside the root ($1 to mmdebstrap) with a clean environment.
in_root='chroot "$1" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root DEBIAN_FRONTEND=noninteractive'

# debian_root VARIANT ROOT HOOK...: makes ROOT with mmdebstrap's VARIANT, running each HOOK as a
# customize hook (/dev, /proc and /sys are mounted for them; a failing hook ends mmdebstrap);
# its output goes to $work/mmdebstrap.log. Status 2 when apt here has no Debian 12 archive.
debian_root() {
  local variant=$1 root=$2 hook
  shift 2
  # The Debian archive's entries among the host's apt sources, one "deb URI SUITE COMPONENT"
  # line each, from apt's own view of them.
  apt-cache policy | awk '
    /^ *[0-9]+ [a-z+]+:\/\/[^ ]+ [^ ]+\/[^ ]+ / { uri = $2; n = split($3, part, "/"); suite = part[1]; component = part[n]; next }
    /^ *release / && uri != "" { if ($0 ~ /(^|[ ,])o=Debian(,|$)/) print "deb " uri " " suite " " component; uri = "" }
  ' | sort -u >"$work/sources.list"
  echo "Sources:"; cat "$work/sources.list"
  grep -q ' bookworm ' "$work/sources.list" || return 2
  local options=(--variant="$variant" --quiet)
  # The root is thrown away afterwards: dpkg need not wait for each file to reach the disk.
  options+=(--dpkgopt=force-unsafe-io)
  # An archive reached over https needs the certificates inside the root too.
  grep -q ' https://' "$work/sources.list" && options+=(--include=ca-certificates)
  for hook in "$@"; do options+=(--customize-hook="$hook"); done
  mmdebstrap "${options[@]}" bookworm "$root" "$work/sources.list" >"$work/mmdebstrap.log" 2>&1
}

# debian_root_failed STATUS WHAT: says why debian_root ended with STATUS, in the words of the
# test's `fail`.
debian_root_failed() {
  [ "$1" -ne 2 ] || fail "apt on this machine has no Debian 12 archive"
  cat "$work/mmdebstrap.log"
  fail "$2"
}
