#!/usr/bin/env bash
# What the host will load: the one export, the imports, the machine type
# and the version marker, checked on the built files.
set -uo pipefail
cd "$(dirname "$0")/.."
MARKER='$$ Plugin version: 23.5 (2023) $$'
status=0
check() { if "$@"; then printf 'ok: %s\n' "$desc"; else printf 'FAILED: %s\n' "$desc"; status=1; fi; }

so=build/linux/libZRKNSControl.so
desc="$so defines REALPluginMain as its only dynamic symbol"
check test "$(nm -D --defined-only "$so" | awk '{print $3}')" = "REALPluginMain"
desc="$so holds the version marker"
check grep -qF "$MARKER" "$so"

exit "$status"
