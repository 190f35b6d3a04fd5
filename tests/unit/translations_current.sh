#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Linguist files hold every text the sources give to translation, and nothing else: lupdate,
# run over the sources into copies of them, changes nothing. A text added without
# `cmake --build build --target update_translations` would stay English in every language.
# Usage: translations_current.sh LUPDATE LUPDATE_PROJECT_GENERATOR PROJECT_CMAKE TRANSLATIONS_DIR
set -euo pipefail
lupdate=$1 generator=$2 project=$3 translations=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -DIN_FILE="$project" -DOUT_FILE="$work/project.json" -P "$generator"
copies=()
for file in "$translations"/fennory_*.ts; do
  cp "$file" "$work/"
  copies+=("$work/$(basename "$file")")
done
[ ${#copies[@]} -ge 8 ] || { echo "FAIL: only ${#copies[@]} Linguist files in $translations"; exit 1; }
"$lupdate" -project "$work/project.json" -no-obsolete -locations none -ts "${copies[@]}" >"$work/lupdate.out" 2>&1 \
  || { cat "$work/lupdate.out"; echo "FAIL: lupdate failed"; exit 1; }
grep -q 'Found [1-9][0-9]* source text' "$work/lupdate.out" || { cat "$work/lupdate.out"; echo "FAIL: lupdate found no texts"; exit 1; }
status=0
for copy in "${copies[@]}"; do
  diff -u "$translations/$(basename "$copy")" "$copy" || { echo "FAIL: $(basename "$copy") is not up to date"; status=1; }
done
[ $status -eq 0 ] && echo "PASS: ${#copies[@]} Linguist files hold the sources' texts"
exit $status
