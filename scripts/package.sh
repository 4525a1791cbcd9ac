#!/usr/bin/env bash
# Packs the ARM64 DLL into the file a Xojo user installs:
#
#   scripts/package.sh [DLL [OUT]]
#
# defaults: build/win-arm64/libZRKNSControl.Win64-arm.dll and
# build/win-arm64/ZRKNSControl.xojo_plugin.  The package is a ZIP archive
# holding the DLL at the host's place for Windows on ARM64 and nothing
# else.  Its bytes depend on the DLL's bytes only: one entry, a fixed
# time stamp and fixed permissions, no extra fields.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dll="${1:-$root/build/win-arm64/libZRKNSControl.Win64-arm.dll}"
out="${2:-$root/build/win-arm64/ZRKNSControl.xojo_plugin}"
[ -f "$dll" ] || { printf 'package: %s is missing (build the win-arm64 preset first)\n' "$dll" >&2; exit 1; }

python3 - "$dll" "$out" <<'EOF'
import os, sys, zipfile

dll, out = sys.argv[1], sys.argv[2]
# Sorted, should the package ever hold more than one entry.
entries = sorted([("ZRKNSControl/Build Resources/Windows arm64/libZRKNSControl.Win64-arm.dll", dll)])

tmp = out + ".tmp"
with zipfile.ZipFile(tmp, "w") as archive:
    for name, path in entries:
        info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
        info.create_system = 3                 # permissions below are Unix ones
        info.external_attr = 0o100644 << 16    # a regular file, rw-r--r--
        info.compress_type = zipfile.ZIP_DEFLATED
        with open(path, "rb") as f:
            archive.writestr(info, f.read(), compresslevel=9)
os.replace(tmp, out)
EOF
