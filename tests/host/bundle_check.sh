#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# bundle_check.sh BUNDLE APP_ID: the built bundle's Info.plist is well formed, names the bundle's
# program, has no placeholder left, and says who the program is, that it starts without a Dock
# icon, and the oldest macOS it runs on; its signature covers the whole bundle as it is, and
# claims no sandbox.
set -euo pipefail
bundle=$1 app_id=$2
plist=$bundle/Contents/Info.plist
fail() { echo "bundle_check: $*" >&2; exit 1; }
value() { /usr/libexec/PlistBuddy -c "Print :$1" "$plist"; }

plutil -lint "$plist" >/dev/null || fail "$plist is not a valid property list"
! grep -n '[@$]' "$plist" || fail "placeholders left in $plist"
[ "$(value CFBundleIdentifier)" = "$app_id" ] || fail "CFBundleIdentifier is $(value CFBundleIdentifier), not $app_id"
[ -x "$bundle/Contents/MacOS/$(value CFBundleExecutable)" ] || fail "CFBundleExecutable names no program in the bundle"
[ "$(value LSUIElement)" = true ] || fail "LSUIElement is not true"
codesign --verify --strict "$bundle" || fail "$bundle is not signed, or has changed since"
# Outside the App Sandbox: launchd reads the launch agent only where the real home folder has it.
! codesign --display --entitlements - "$bundle" 2>/dev/null | grep -q app-sandbox || fail "$bundle is sandboxed"
minimum=$(value LSMinimumSystemVersion)
[[ $minimum =~ ^[0-9]+(\.[0-9]+)*$ ]] || fail "LSMinimumSystemVersion is '$minimum'"
echo "bundle $app_id for macOS $minimum or later"
