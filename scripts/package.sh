#!/usr/bin/env bash
# Packs the shipped parts into the file a Xojo user installs:
#
#   scripts/package.sh [--help-pages DIR] [OUT]
#
# OUT defaults to build/ZRKNSControl.xojo_plugin.  Each row of the
# targets table (cmake/targets.tsv) is one entry, its file taken from the
# build folder of its preset; the WinUI folders hold the Windows DLLs
# again under the same names, as the host asks.  DIR, when given, holds
# the help pages (*.html, index.html among them, no sub-folders), packed
# under IDE Resources/Help.
#
# Beside OUT it also makes plugin-host's own packages, for plug-in
# authors, from the trees that have it built: plugin-host_VERSION_amd64.deb
# from build/linux and plugin-host-VERSION-windows-x86-64.zip from
# build/win-x64 (CPack, cmake/plugin_host_package.cmake).
# ZRK_PACKAGE_PLUGIN_HOST=0 leaves them out.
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

# One "entry<TAB>file" line per row of the targets table.
targets="$root/cmake/targets.tsv"
[ -f "$targets" ] || { printf 'package: %s is missing\n' "$targets" >&2; exit 1; }
entries=()
while IFS=$'\t' read -r part file _ preset _; do
  path="$root/build/$preset/$file"
  [ -f "$path" ] || { printf 'package: %s is missing (build the %s preset first)\n' "$path" "$preset" >&2; exit 1; }
  entries+=("ZRKNSControl/Build Resources/$part/$file"$'\t'"$path")
done < <(awk -F'\t' '!/^#/ && NF' "$targets")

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

# plugin-host's packages, from the trees that have it built.
host_package() {
  local tree="$root/build/$1" program="$2" generator="$3"
  [ -x "$tree/host/$program" ] && [ -f "$tree/CPackConfig.cmake" ] || return 0
  rm -rf "$tree/cpack"
  (cd "$tree" && cpack -G "$generator" --config CPackConfig.cmake -B "$tree/cpack" >/dev/null) ||
    { printf 'package: cpack %s in %s failed\n' "$generator" "$tree" >&2; exit 1; }
  find "$tree/cpack" -maxdepth 1 -type f \( -name '*.deb' -o -name '*.zip' \) \
    -exec cp {} "$(dirname "$out")/" \;
}
if [ "${ZRK_PACKAGE_PLUGIN_HOST:-1}" != 0 ]; then
  rm -f "$(dirname "$out")"/plugin-host_*_amd64.deb "$(dirname "$out")"/plugin-host-*-windows-x86-64.zip
  host_package linux plugin-host DEB
  host_package win-x64 plugin-host.exe ZIP
fi
