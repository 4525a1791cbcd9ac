#!/usr/bin/env bash
# The help pages in a real browser.  Builds them in a native build ($1,
# build/linux unless told), then scripts/check-help-pages.py parses each
# page strictly, follows every link, looks for anything loaded from
# outside, renders each page with headless Chromium into
# $1/help-png/<page>.png, and checks that no shipped library built so far
# holds a description.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/linux}"
cmake --build "$build" --target help_pages >/dev/null
libraries=()
for f in "$build/libZRKNSControl.so" build/win-arm64/libZRKNSControl.Win64-arm.dll \
         build/win-x64/libZRKNSControl.Win64.dll; do
  [ -f "$f" ] && libraries+=(--library "$f")
done
# Debian's python, which the html5lib and PIL packages serve.
exec /usr/bin/python3 scripts/check-help-pages.py "$build/help" --png "$build/help-png" \
  --descriptions docs/help/descriptions.json "${libraries[@]}"
