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
# Every library the program links comes from a package its Depends names,
# so that installing the .deb on a bare system installs what it needs.
/usr/bin/python3 - "$host" "$(dpkg-deb -f "${debs[0]}" Depends)" <<'PY'
import os, re, subprocess, sys
host, depends = sys.argv[1], sys.argv[2]
named = {re.split(r"[\s(:]", alt.strip())[0] for d in depends.split(",") for alt in d.split("|")}
def owner(path):
    # Under a merged /usr, dpkg knows a library by the path its package ships.
    real = os.path.realpath(path)
    for candidate in dict.fromkeys([path, real, re.sub(r"^/usr/", "/", real), "/usr" + real]):
        found = subprocess.run(["dpkg", "-S", candidate], capture_output=True, text=True)
        if found.returncode == 0:
            return found.stdout.split(":")[0].strip()
    return None
# The libraries it names itself: theirs come with their own packages.
dynamic = subprocess.run(["readelf", "-d", host], capture_output=True, text=True, check=True).stdout
needed = set(re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic))
missing = []
for line in subprocess.run(["ldd", host], capture_output=True, text=True, check=True).stdout.splitlines():
    match = re.search(r"(/\S+) \(0x", line)
    if not match or os.path.basename(match.group(1)) not in needed:
        continue  # the vDSO, and what the libraries load
    package = owner(match.group(1))
    if package is None:
        sys.exit(f"no package holds {match.group(1)}, which plugin-host loads")
    if package not in named:
        missing.append(f"{package} (for {os.path.basename(match.group(1))})")
if missing:
    sys.exit(f"the .deb's Depends ({depends}) leave out " + ", ".join(sorted(set(missing))))
PY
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
