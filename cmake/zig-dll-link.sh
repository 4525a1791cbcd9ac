#!/usr/bin/env bash
# Link launcher for DLLs built with Zig's clang front end.
#
#   zig-dll-link.sh ZIG OBJCOPY WORKDIR -- <link command...>
#
# Zig links its bundled unwinder into every DLL, and the unwinder's objects
# carry "-export:" linker directives, so the DLL would export 25 unwinder
# functions besides its own.  Neither a .def file nor the front end's
# exclude options removes them.  So: run the link as given with -v, which
# also builds the runtime libraries into Zig's cache on a fresh machine
# and prints the lld-link line Zig used; then link again with that line,
# against a copy of unwind.lib whose objects lost their .drectve sections
# and their DWARF (which names the folder of whichever build first filled
# Zig's cache), with /Brepro (no time stamp; ids derived from the content)
# and the PDB named without a folder, beside the DLL.
#
# Commands other than a DLL link run unchanged.
set -euo pipefail

zig="$1" objcopy="$2" workdir="$3"
shift 3
[ "${1:-}" = "--" ] && shift

out=""
prev=""
for arg in "$@"; do
  [ "$prev" = "-o" ] && out="$arg"
  prev="$arg"
done
case "$out" in
  *.dll | *.DLL) ;;
  *) exec "$@" ;;
esac

mkdir -p "$workdir"
log="$workdir/zig-link.log"
if ! "$@" -v >"$log" 2>&1; then
  grep -v -e '^lld-link ' -e '-cc1' "$log" >&2 || true
  printf 'zig-dll-link: the link of %s failed (full output in %s)\n' "$out" "$log" >&2
  exit 1
fi

line="$(grep '^lld-link ' "$log" | tail -n 1 || true)"
if [ -z "$line" ]; then
  printf 'zig-dll-link: Zig printed no lld-link line for %s (see %s)\n' "$out" "$log" >&2
  exit 1
fi

# Zig prints the arguments joined by single spaces, unquoted: paths with
# spaces cannot be told apart, so refuse them rather than link wrongly.
read -r -a args <<<"$line"
unwind=""
for arg in "${args[@]}"; do
  case "$arg" in */unwind.lib) unwind="$arg" ;; esac
done
if [ -z "$unwind" ] || [ ! -f "$unwind" ]; then
  printf 'zig-dll-link: no unwind.lib on the link line of %s (a path with spaces?)\n' "$out" >&2
  exit 1
fi

# The stripped copy, made once per content of the original and of this script.
sum="$(cat "$unwind" "$0" | sha256sum | cut -c1-16)"
clean="$workdir/unwind-$sum/unwind.lib"
if [ ! -f "$clean" ]; then
  tmp="$(mktemp -d "$workdir/unwind.XXXXXX")"
  members=()
  while IFS= read -r member; do members+=("${member##*/}"); done < <("$zig" ar t "$unwind")
  (cd "$tmp" && "$zig" ar x "$unwind")
  for member in "${members[@]}"; do
    "$objcopy" -R .drectve --wildcard -R '.debug_*' "$tmp/$member"
  done
  (cd "$tmp" && "$zig" ar rcsD unwind.lib "${members[@]}")
  mkdir -p "$workdir/unwind-$sum"
  mv "$tmp/unwind.lib" "$clean"
  rm -rf "$tmp"
fi

# Paths on the line are relative where they can be, and the PDB makes the
# relative ones absolute against a fixed folder, not the build folder:
# /Brepro derives the DLL's ids from the PDB's content.
clean="${clean#"$PWD"/}"
pdb="${out%.*}.pdb"
relink=()
for arg in "${args[@]:1}"; do
  case "$arg" in
    "$unwind") relink+=("$clean") ;;
    -PDBALTPATH:*) relink+=("-PDBALTPATH:${pdb##*/}") ;;
    *) relink+=("$arg") ;;
  esac
done
exec "$zig" lld-link -Brepro '-PDBSOURCEPATH:C:\ZRKNSControl' "${relink[@]}"
