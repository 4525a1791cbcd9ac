#!/usr/bin/env bash
# plugin-host as a plug-in's author installs it: the .deb that
# scripts/package.sh made is unpacked into a scratch root (dpkg-deb -x,
# no root needed), and the program found there runs a golden folder with
# `plugin-host test` and a JUnit report, which must be valid against the
# schema.  The Windows ZIP must hold the program alone.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS="${JOBS:-$(nproc)}"
shopt -s nullglob
debs=(build/plugin-host_*_amd64.deb)
zips=(build/plugin-host-*-windows-x86-64.zip)
[ ${#debs[@]} -eq 1 ] || { echo "expected one plugin-host .deb in build/, found ${#debs[@]} (run scripts/build-package.sh)"; exit 1; }
[ ${#zips[@]} -eq 1 ] || { echo "expected one plugin-host ZIP in build/, found ${#zips[@]} (run scripts/build-package.sh)"; exit 1; }
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "${debs[0]}" "$root"
host="$root/usr/bin/plugin-host"
[ -x "$host" ] || { echo "${debs[0]} holds no usr/bin/plugin-host"; exit 1; }
"$host" test --help >/dev/null
"$host" test build/linux/libZRKNSControl.so tests/golden/catalog tests/golden/control_extensions \
  --jobs "$JOBS" --junit "$root/junit.xml"
/usr/bin/python3 - "$root/junit.xml" tests/test_command/junit.xsd <<'PY'
import sys
from lxml import etree
schema = etree.XMLSchema(etree.parse(sys.argv[2]))
if not schema.validate(etree.parse(sys.argv[1])):
    sys.exit(f"the installed plugin-host's JUnit report is not valid: {schema.error_log}")
PY
# Its files (folders aside): the program, a Windows program.
python3 - "${zips[0]}" <<'PY'
import sys, zipfile
archive = zipfile.ZipFile(sys.argv[1])
files = [i.filename for i in archive.infolist() if not i.is_dir()]
if files != ["bin/plugin-host.exe"]:
    sys.exit(f"{sys.argv[1]} holds {files}, not bin/plugin-host.exe alone")
if archive.read(files[0])[:2] != b"MZ":
    sys.exit(f"{sys.argv[1]}: bin/plugin-host.exe is no Windows program")
PY
echo "ok: the installed plugin-host passes the golden folders; the ZIP holds bin/plugin-host.exe"
