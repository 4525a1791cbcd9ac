#!/usr/bin/env bash
# Packs the shipped parts into the file a Xojo user installs:
#
#   scripts/package.sh [--help-pages DIR] [OUT]
#
# OUT defaults to build/ZRKNSControl.xojo_plugin.  Each part comes from
# the build folder of its preset (table below); the WinUI folders hold the
# Windows DLLs again under the same names, as the host asks.  DIR, when
# given, holds the help pages (*.html, index.html among them, no
# sub-folders), packed under IDE Resources/Help.
#
# The package is a ZIP archive whose bytes depend on the parts' bytes
# only: entries sorted by name, one time stamp, fixed permissions, no
# folder entries, no extra fields.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
usage() { printf 'usage: scripts/package.sh [--help-pages DIR] [OUT]\n' >&2; exit 2; }

help=""
out=""
while (($#)); do
  case "$1" in
    --help-pages) (($# >= 2)) || usage; help="$2"; shift 2 ;;
    -*) usage ;;
    *) [ -z "$out" ] || usage; out="$1"; shift ;;
  esac
done
out="${out:-$root/build/ZRKNSControl.xojo_plugin}"

# folder in Build Resources   preset       library
PARTS='
Windows arm64                 win-arm64    libZRKNSControl.Win64-arm.dll
WinUI arm64                   win-arm64    libZRKNSControl.Win64-arm.dll
Windows x86-64                win-x64      libZRKNSControl.Win64.dll
WinUI x86-64                  win-x64      libZRKNSControl.Win64.dll
Linux x86-64                  linux-x64    libZRKNSControl.Linux64.so
Linux arm64                   linux-arm64  libZRKNSControl.LinuxARM64.so
'

# One "entry<TAB>file" line per entry.
entries=()
while read -r w1 w2 preset file; do
  [ -n "$w1" ] || continue
  path="$root/build/$preset/$file"
  [ -f "$path" ] || { printf 'package: %s is missing (build the %s preset first)\n' "$path" "$preset" >&2; exit 1; }
  entries+=("ZRKNSControl/Build Resources/$w1 $w2/$file"$'\t'"$path")
done <<<"$PARTS"

if [ -n "$help" ]; then
  [ -f "$help/index.html" ] || { printf 'package: %s has no index.html\n' "$help" >&2; exit 1; }
  if [ -n "$(find "$help" -mindepth 1 -type d -print -quit)" ]; then
    printf 'package: %s holds a folder; the help pages lie side by side\n' "$help" >&2
    exit 1
  fi
  for page in "$help"/*.html; do
    entries+=("ZRKNSControl/IDE Resources/Help/${page##*/}"$'\t'"$page")
  done
fi

printf '%s\n' "${entries[@]}" | python3 -c '
import os, sys, zipfile

out = sys.argv[1]
entries = sorted(tuple(line.rstrip("\n").split("\t")) for line in sys.stdin)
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
' "$out"
