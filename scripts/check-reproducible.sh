#!/usr/bin/env bash
# Two builds from two fresh clones of this tree must give the same shipped
# parts, the same PDBs and the same package, byte for byte.  Each clone
# sets up a toolchain of its own (npm ci from the lockfile) and builds with
# an empty Zig cache of its own, in folders whose names differ in length:
# a folder of the toolchain, of its cache or of the build that slipped into
# a binary shows up, even where it would only shift other bytes.
#
# A clone holds the committed HEAD plus what the working tree changes:
# edits, deletions and new files that git does not ignore.
# KEEP_REPRO=1 keeps the two clones (the folder is printed).
set -uo pipefail
cd "$(dirname "$0")/.."
JOBS="${JOBS:-$(nproc)}"
work="$(mktemp -d "${TMPDIR:-/tmp}/zrk-repro.XXXXXX")"
if [ -n "${KEEP_REPRO:-}" ]; then echo "clones kept in $work"; else trap 'rm -rf "$work"' EXIT; fi
trap 'exit 130' INT TERM HUP

clone_tree() {
  git clone -q --no-checkout "$PWD" "$1" &&
    git -C "$1" checkout -q --detach "$(git rev-parse HEAD)" || return 1
  if ! git diff --quiet HEAD; then
    git diff --binary HEAD | git -C "$1" apply --whitespace=nowarn || return 1
  fi
  git ls-files -z --others --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$1"
}

# Clone, set up and build in one folder; everything it prints goes to its log.
build_in() {
  local dir="$1"
  clone_tree "$dir" || return 1
  cd "$dir" || return 1
  export ZIG_GLOBAL_CACHE_DIR="$dir/.cache/zig" ZIG_LOCAL_CACHE_DIR="$dir/.cache/zig"
  ./scripts/setup.sh build || return 1
  # The help pages come from the native emulator whatever its build type:
  # a Debug tree makes them in less time than an optimised one.  Only the
  # plug-in's package is compared: plugin-host's own packages are left out.
  JOBS=$(((JOBS + 1) / 2)) ZRK_HELP_BUILD_TYPE=Debug ZRK_PACKAGE_PLUGIN_HOST=0 \
    ./scripts/build-package.sh
}

first="$work/a"
second="$work/second-clone-with-a-longer-name"
build_in "$first" >"$work/a.log" 2>&1 &
one=$!
build_in "$second" >"$work/second.log" 2>&1 &
two=$!
status=0
wait "$one" || { echo "FAILED: the build in $first (log: $work/a.log)"; tail -n 20 "$work/a.log"; status=1; }
wait "$two" || { echo "FAILED: the build in $second (log: $work/second.log)"; tail -n 20 "$work/second.log"; status=1; }
if [ "$status" -ne 0 ]; then
  [ -n "${KEEP_REPRO:-}" ] || echo "(KEEP_REPRO=1 keeps the clones and their logs)"
  exit 1
fi

same() {
  if cmp -s "$first/$1" "$second/$1"; then
    printf 'ok: %s is the same in both builds\n' "$1"
  else
    printf 'FAILED: %s differs between the builds\n' "$1"
    cmp -l "$first/$1" "$second/$1" 2>&1 | head -n 5
    status=1
  fi
}

# Every package, every file in it, and the PDB of every DLL.
packages="$(cd "$first" && find build -maxdepth 2 -name '*.xojo_plugin' | sort)"
[ -n "$packages" ] || { echo "FAILED: no package was built"; exit 1; }
for package in $packages; do
  same "$package"
  python3 - "$first/$package" "$second/$package" <<'PY' || status=1
import sys, zipfile
a, b = (zipfile.ZipFile(p) for p in sys.argv[1:])
ok = a.namelist() == b.namelist()
if not ok:
    print("FAILED: the packages hold different entries:", a.namelist(), b.namelist())
for name in a.namelist():
    if name in b.namelist() and a.read(name) == b.read(name):
        print("ok: %s is the same in both packages" % name)
    else:
        print("FAILED: %s differs between the packages" % name)
        ok = False
sys.exit(0 if ok else 1)
PY
done
for pdb in $(cd "$first" && find build -mindepth 2 -maxdepth 2 -name '*.pdb' | sort); do
  same "$pdb"
done
exit "$status"
