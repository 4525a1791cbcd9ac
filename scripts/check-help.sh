#!/usr/bin/env bash
# The help pages in a real browser.  Builds them in a native build ($1,
# build/linux unless told), then scripts/check-help-pages.py parses each
# page strictly, follows every link, looks for anything loaded from
# outside, checks that each page has the sections of its kind, renders
# each page with headless Chromium into $1/help-png/<page>.png, and checks
# that no shipped library built so far holds a description.  The same
# check then meets the pages of a test plug-in made without a description
# file ($1/help-sdk_style, pictures in $1/help-sdk_style-png), and the
# kept pages of the plug-in of interfaces, global methods and enumerations
# (tests/help/expected/interfaces, pictures in $1/help-interfaces-png).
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
status=0
/usr/bin/python3 scripts/check-help-pages.py "$build/help" --png "$build/help-png" \
  --descriptions docs/help/descriptions.json "${libraries[@]}" || status=1
cmake --build "$build" --target plugin-host emu_sdk_style >/dev/null
rm -rf "$build/help-sdk_style"
"$build/host/plugin-host" help "$build/tests/emulator/emu_sdk_style.so" \
  --out "$build/help-sdk_style" >/dev/null
/usr/bin/python3 scripts/check-help-pages.py "$build/help-sdk_style" \
  --png "$build/help-sdk_style-png" || status=1
/usr/bin/python3 scripts/check-help-pages.py tests/help/expected/interfaces \
  --png "$build/help-interfaces-png" || status=1
exit "$status"
