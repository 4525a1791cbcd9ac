#!/usr/bin/env bash
# What the host will load, checked on every shipped part: the machine
# type, the one export, what it needs from the system (imports on Windows,
# libraries and glibc versions on Linux), the version marker, and that
# nothing of the library runs when it is loaded; then the package's
# entries, each byte for byte the part it names.
set -uo pipefail
cd "$(dirname "$0")/.."
MARKER='$$ Plugin version: 23.5 (2023) $$'
status=0
check() { if "$@"; then printf 'ok: %s\n' "$desc"; else printf 'FAILED: %s\n' "$desc"; status=1; fi; }

readobj="$(command -v llvm-readobj || command -v llvm-readobj-14 || true)"
nm="$(command -v llvm-nm || command -v llvm-nm-14 || true)"
if [ -z "$readobj" ] || [ -z "$nm" ]; then
  echo "FAILED: llvm-readobj or llvm-nm not found (Debian package llvm)"
  exit 1
fi

# The names in the "Name:" lines of one llvm-readobj listing, one a line.
names() { "$readobj" "$1" "$2" | sed -n 's/^ *Name: \([^ ]*\).*/\1/p'; }

# Every import is Windows itself or the C runtime.
only_system_imports() {
  local dll
  while IFS= read -r dll; do
    case "${dll,,}" in
      kernel32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-crt-*.dll) ;;
      *) printf '  unexpected import: %s\n' "$dll"; return 1 ;;
    esac
  done < <(names --coff-imports "$1")
}

# Every library a Linux part needs is the C library or one of its parts.
only_libc_needed() {
  local lib
  while IFS= read -r lib; do
    case "$lib" in
      libc.so.6 | libm.so.6 | libpthread.so.0 | libdl.so.2) ;;
      *) printf '  unexpected needed library: %s\n' "$lib"; return 1 ;;
    esac
  done < <("$readobj" --needed-libs "$1" | sed -n 's/^ *\(lib[^ ]*\)$/\1/p')
}

# Every symbol version a Linux part asks for is glibc 2.17 or older.
glibc_at_most_2_17() {
  local version count=0
  while IFS= read -r version; do
    count=$((count + 1))
    case "$version" in
      GLIBC_[0-9]*) ;;
      *) printf '  unexpected symbol version: %s\n' "$version"; return 1 ;;
    esac
    if [ "$(printf '%s\nGLIBC_2.17\n' "$version" | sort -V | tail -n 1)" != GLIBC_2.17 ]; then
      printf '  needs %s\n' "$version"; return 1
    fi
  done < <("$readobj" -V "$1" | sed -n '/VersionRequirements/,$s/^ *Name: //p')
  [ "$count" -gt 0 ] || { printf '  asks for no glibc symbol version at all\n'; return 1; }
}

# No folder of the build machine: this tree, Zig's files, Zig's cache.
holds_no_machine_path() {
  local path
  for path in "$PWD" "$(readlink -f tools/zig/node_modules)" "${ZIG_GLOBAL_CACHE_DIR:-$HOME/.cache/zig}"; do
    if grep -qF "$path" "$1"; then printf '  %s names %s\n' "$1" "$path"; return 1; fi
  done
}

# The library's objects hold no constructor tables: nothing runs at load.
# Bitcode (link-time optimisation) is judged by the object the link made
# of it (lto.obj beside it); every other object must read as one.
no_constructor_sections() {
  local dir="$1" objects sections found=0
  objects="$(find "$dir" -name '*.o' -o -name '*.obj' 2>/dev/null)"
  [ -n "$objects" ] || { printf '  no objects under %s\n' "$dir"; return 1; }
  for obj in $objects; do
    if [ "$(head -c 4 "$obj" | od -An -tx1 | tr -d ' ')" = "4243c0de" ]; then
      [ -f "$dir/lto.obj" ] || { printf '  bitcode %s, but no %s/lto.obj\n' "$obj" "$dir"; found=1; }
      continue
    fi
    if ! sections="$("$readobj" --sections "$obj" 2>&1)" || grep -q 'warning' <<<"$sections"; then
      printf '  cannot read %s\n' "$obj"; found=1
    elif grep -qE 'Name: (\.init_array|\.ctors|\.CRT\$XC)' <<<"$sections"; then
      printf '  constructor table in %s\n' "$obj"; found=1
    fi
  done
  [ "$found" -eq 0 ]
}

# Nor does a linked Linux part, from its static runtime or otherwise.  (The
# C library's DT_INIT stub, which calls a profiler hook only when one is
# loaded, is not a constructor table.)
no_constructor_tables_linked() {
  if names --sections "$1" | grep -qE '^\.(init_array|preinit_array|ctors)$'; then
    printf '  constructor section in %s\n' "$1"; return 1
  fi
  if "$readobj" --dynamic-table "$1" | grep -qE ' (INIT_ARRAY|PREINIT_ARRAY) '; then
    printf '  constructor table in the dynamic section of %s\n' "$1"; return 1
  fi
}

# The shipped targets (cmake/targets.tsv): each library once, as "preset
# <TAB> file <TAB> Zig target", of those whose Zig target is for the
# system named (linux, windows).
targets=cmake/targets.tsv
libraries() {
  awk -F'\t' -v os="-$1-" '!/^#/ && NF && index($3, os) && !seen[$4 "/" $2]++ {
    print $4 "\t" $2 "\t" $3 }' "$targets"
}
# The machine a Zig target's architecture names, as ELF and PE headers do.
elf_machine() { case "$1" in x86_64-*) echo EM_X86_64 ;; aarch64-*) echo EM_AARCH64 ;; *) echo unknown ;; esac; }
pe_machine() { case "$1" in x86_64-*) echo 0x8664 ;; aarch64-*) echo 0xAA64 ;; *) echo unknown ;; esac; }

# The developer's native library, which the native suites load.
so=build/linux/libZRKNSControl.so
desc="$so defines REALPluginMain as its only dynamic symbol"
check test "$("$nm" -D --defined-only "$so" | awk '{print $3}')" = "REALPluginMain"
desc="$so holds the version marker"
check grep -qF "$MARKER" "$so"
desc="the objects of $so have no static constructors"
check no_constructor_sections build/linux/CMakeFiles/ZRKNSControl.dir

while IFS=$'\t' read -r preset file zig_target; do
  machine="$(elf_machine "$zig_target")"
  so="build/$preset/$file"
  if [ ! -f "$so" ]; then
    printf 'FAILED: %s is missing (build the %s preset first)\n' "$so" "$preset"
    status=1
    continue
  fi
  headers="$("$readobj" --file-headers "$so")"
  desc="$so is an ELF image for machine $machine"
  check grep -qE "^ *Machine: $machine " <<<"$headers"
  desc="$so is a 64-bit shared object"
  check test "$(grep -cE '^ *(Class: 64-bit|Type: SharedObject) ' <<<"$headers")" -eq 2
  desc="$so defines REALPluginMain as its only dynamic symbol"
  check test "$("$nm" -D --defined-only "$so" | awk '{print $3}')" = "REALPluginMain"
  desc="$so needs nothing but the C library (libc, libm, libpthread, libdl)"
  check only_libc_needed "$so"
  desc="$so needs no glibc symbol version above 2.17"
  check glibc_at_most_2_17 "$so"
  desc="$so holds the version marker"
  check grep -qF "$MARKER" "$so"
  desc="$so is stripped"
  check test -z "$(names --sections "$so" | grep -E '^\.(symtab|debug)' || true)"
  desc="$so names no folder of the build machine"
  check holds_no_machine_path "$so"
  desc="$so has no constructor tables"
  check no_constructor_tables_linked "$so"
  desc="the objects of $so have no static constructors"
  check no_constructor_sections "build/$preset/CMakeFiles/ZRKNSControl.dir"
done < <(libraries linux)

while IFS=$'\t' read -r preset file zig_target; do
  machine="$(pe_machine "$zig_target")"
  dll="build/$preset/$file"
  if [ ! -f "$dll" ]; then
    printf 'FAILED: %s is missing (build the %s preset first)\n' "$dll" "$preset"
    status=1
    continue
  fi
  headers="$("$readobj" --file-headers --coff-debug-directory "$dll")"
  desc="$dll is a PE32+ image for machine $machine"
  check grep -qE "Machine: IMAGE_FILE_MACHINE_[A-Z0-9]+ \\($machine\\)" <<<"$headers"
  desc="$dll is PE32+"
  check grep -q 'Magic: 0x20B' <<<"$headers"
  desc="$dll exports REALPluginMain only"
  check test "$(names --coff-exports "$dll")" = "REALPluginMain"
  desc="$dll imports only KERNEL32.dll and the C runtime"
  check only_system_imports "$dll"
  desc="$dll holds the version marker"
  check grep -qF "$MARKER" "$dll"
  desc="$dll names its PDB without a folder"
  check test "$(sed -n 's/^ *PDBFileName: //p' <<<"$headers")" = "${file%.dll}.pdb"
  desc="$dll names no folder of the build machine"
  check holds_no_machine_path "$dll"
  desc="$dll carries no debug sections (they are in the PDB)"
  check test -z "$(names --sections "$dll" | grep '^\.debug' || true)"
  desc="the objects of $dll have no static constructors"
  check no_constructor_sections "build/$preset/CMakeFiles/ZRKNSControl.dir"
done < <(libraries windows)

# The emulated ARM64 suite runs in the shipped DLL's tree and notes the
# digest of the DLL it loaded: nothing may have rebuilt it since.
arm64_dll="$(awk -F'\t' '$1 == "Windows arm64" { print "build/" $4 "/" $2 }' "$targets")"
desc="the DLL the ARM64 suite tested is the shipped one, byte for byte"
check test "$(cat "$(dirname "$arm64_dll")/arm64-suite-tested.sha256" 2>/dev/null)" = \
  "$(sha256sum <"$arm64_dll")"

# The package: every part at the host's place for it, byte for byte, and
# the help pages beside each other; entries in name order, one time
# stamp, regular files rw-r--r--.  Lists what it holds.
package_holds_the_parts() {
  python3 - "$1" "$targets" <<'PY'
import re, sys, zipfile

# Each row of the targets table: its entry, and the file it must be.
parts = {}
with open(sys.argv[2]) as table:
    for line in table:
        if line.startswith("#") or not line.strip():
            continue
        part, library, _, preset, _ = line.rstrip("\n").split("\t")
        parts["ZRKNSControl/Build Resources/%s/%s" % (part, library)] = "build/%s/%s" % (preset, library)
help_page = re.compile(r"ZRKNSControl/IDE Resources/Help/[^/]+\.html")

ok = True
def fail(text):
    global ok
    print("  " + text)
    ok = False

with zipfile.ZipFile(sys.argv[1]) as archive:
    infos = archive.infolist()
    names = [info.filename for info in infos]
    pages = [name for name in names if help_page.fullmatch(name)]
    for name in sorted(set(parts) - set(names)):
        fail("missing: " + name)
    for name in names:
        if name not in parts and name not in pages:
            fail("unexpected entry: " + name)
    if "ZRKNSControl/IDE Resources/Help/index.html" not in pages:
        fail("no help pages, or none named index.html")
    if names != sorted(names) or len(set(names)) != len(names):
        fail("entries out of name order or repeated")
    for info in infos:
        if info.date_time != (1980, 1, 1, 0, 0, 0) or info.external_attr >> 16 != 0o100644 or info.extra:
            fail("time stamp, mode or extra field of " + info.filename)
        if info.filename in parts and archive.read(info) != open(parts[info.filename], "rb").read():
            fail(info.filename + " is not " + parts[info.filename])
    for info in infos:
        print("  holds %-64s %8d bytes" % (info.filename[len("ZRKNSControl/"):], info.file_size))
sys.exit(0 if ok else 1)
PY
}
package=build/ZRKNSControl.xojo_plugin
desc="$package holds every part, each the shipped file"
check package_holds_the_parts "$package"

exit "$status"
