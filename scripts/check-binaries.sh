#!/usr/bin/env bash
# What the host will load: the one export, the imports, the machine type
# and the version marker, checked on the built files; and that no object
# of the library brings code that runs when the library is loaded.
set -uo pipefail
cd "$(dirname "$0")/.."
MARKER='$$ Plugin version: 23.5 (2023) $$'
status=0
check() { if "$@"; then printf 'ok: %s\n' "$desc"; else printf 'FAILED: %s\n' "$desc"; status=1; fi; }

readobj="$(command -v llvm-readobj || command -v llvm-readobj-14 || true)"
if [ -z "$readobj" ]; then
  echo "FAILED: llvm-readobj not found (Debian package llvm)"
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

# No folder of the build machine: this tree, Zig's files, Zig's cache.
holds_no_machine_path() {
  local path
  for path in "$PWD" "$(readlink -f tools/zig/node_modules)" "${ZIG_GLOBAL_CACHE_DIR:-$HOME/.cache/zig}"; do
    if grep -qF "$path" "$1"; then printf '  %s names %s\n' "$1" "$path"; return 1; fi
  done
}

# The library's objects hold no constructor tables: nothing runs at load.
no_constructor_sections() {
  local dir="$1" objects found=0
  objects="$(find "$dir" -name '*.o' -o -name '*.obj' 2>/dev/null)"
  [ -n "$objects" ] || { printf '  no objects under %s\n' "$dir"; return 1; }
  for obj in $objects; do
    if "$readobj" --sections "$obj" | grep -qE 'Name: (\.init_array|\.ctors|\.CRT\$XC)'; then
      printf '  constructor table in %s\n' "$obj"; found=1
    fi
  done
  [ "$found" -eq 0 ]
}

so=build/linux/libZRKNSControl.so
desc="$so defines REALPluginMain as its only dynamic symbol"
check test "$(nm -D --defined-only "$so" | awk '{print $3}')" = "REALPluginMain"
desc="$so holds the version marker"
check grep -qF "$MARKER" "$so"
desc="the objects of $so have no static constructors"
check no_constructor_sections build/linux/CMakeFiles/ZRKNSControl.dir

# preset, file name, machine
while read -r preset file machine; do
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
done <<'EOF'
win-arm64 libZRKNSControl.Win64-arm.dll 0xAA64
win-x64   libZRKNSControl.Win64.dll     0x8664
EOF

# The package: the ARM64 DLL, byte for byte, at the host's place, alone.
package_holds_only() {
  python3 - "$1" "$2" "$3" <<'PY'
import sys, zipfile
package, entry, dll = sys.argv[1:]
with zipfile.ZipFile(package) as archive:
    names = archive.namelist()
    if names != [entry]:
        print("  entries:", names)
        sys.exit(1)
    sys.exit(0 if archive.read(entry) == open(dll, "rb").read() else 1)
PY
}
package=build/win-arm64/ZRKNSControl.xojo_plugin
desc="$package holds the ARM64 DLL and nothing else"
check package_holds_only "$package" \
  "ZRKNSControl/Build Resources/Windows arm64/libZRKNSControl.Win64-arm.dll" \
  build/win-arm64/libZRKNSControl.Win64-arm.dll

exit "$status"
