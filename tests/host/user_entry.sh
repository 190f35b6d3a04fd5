#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/install-user-entry, as scripts/run uses it for a program run from its build tree: the
# entry named after the application id under $XDG_DATA_HOME/applications, with Exec the
# program's absolute path (quoted where the path needs it), and the icon in the user's hicolor.
# Usage (inside tests/support/with-session none): user_entry.sh SOURCE_DIR PROGRAM
set -euo pipefail
source_dir=$1 program=$2
work=$FENNORY_TEST_ROOT
fail() { echo "FAIL: $*"; exit 1; }
entry=$XDG_DATA_HOME/applications/org.fennory.Fennory.desktop

# From another folder, through a relative path: Exec must not depend on either.
mkdir -p "$work/elsewhere"
(cd "$work/elsewhere" && "$source_dir/scripts/install-user-entry" "$(realpath --relative-to=. "$program")")
[ -f "$entry" ] || fail "no entry at $entry"
[ "$(sed -n 's/^Exec=//p' "$entry")" = "$(realpath "$program")" ] || fail "the entry runs [$(sed -n 's/^Exec=//p' "$entry")]"
desktop-file-validate "$entry" || fail "the entry is not valid"
[ -s "$XDG_DATA_HOME/icons/hicolor/scalable/apps/org.fennory.Fennory.svg" ] || fail "no icon where the entry's Icon is looked up"

# A build tree under a folder with a space and a percent sign.
odd="$work/my builds 100%"
mkdir -p "$odd"
cp "$program" "$odd/Fennory"
"$source_dir/scripts/install-user-entry" "$odd/Fennory"
[ "$(sed -n 's/^Exec=//p' "$entry")" = "\"$work/my builds 100%%/Fennory\"" ] || fail "the entry runs [$(sed -n 's/^Exec=//p' "$entry")]"
desktop-file-validate "$entry" || fail "the quoted entry is not valid"
echo PASS
