#!/usr/bin/env bash
# Link launcher for DLLs built with Zig's clang front end.
#
#   zig-dll-link.sh ZIG OBJCOPY WORKDIR RUNTIME -- <link command...>
#
# Run the link as given with -v, which also builds the runtime libraries
# into Zig's cache on a fresh machine and prints the lld-link line Zig
# used; then link again with that line, changed so:
#  - every library and object from outside the build folder (Zig's cache)
#    is replaced by a copy in RUNTIME without debug information.  That
#    information names the folder of the Zig installation and of the
#    build that first filled the cache, and the PDB would carry it; a
#    relative path to the copy names neither.  The unwinder's copy also
#    loses its "-export:" directives, which would make the DLL export 25
#    unwinder functions (a .def file or the front end's exclude options do
#    not remove them);
#  - /Brepro: no time stamp, the ids derived from the content;
#  - /OPT:REF,ICF: unreferenced sections dropped and identical ones
#    folded, which lld leaves out by default when it writes a PDB;
#  - the PDB named without a folder, beside the DLL;
#  - where the objects are bitcode (link-time optimisation), the object
#    the optimisation made is kept as WORKDIR/lto.obj, for the binary
#    checks to read as they read the others.
#
# Commands other than a DLL link run unchanged.
set -euo pipefail

zig="$1" objcopy="$2" workdir="$3" runtime="$4"
shift 4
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
for arg in "${args[@]:1}"; do
  case "$arg" in
    /* | *.lib | *.obj) [ -f "$arg" ] || {
      printf 'zig-dll-link: %s on the link line of %s is no file (a path with spaces?)\n' "$arg" "$out" >&2
      exit 1
    } ;;
  esac
done

# The copy of one input, made again only when the input or this script
# changes, named by its path relative to the build folder.
#  - An object loses its debug sections (and the address significance
#    table, whose symbol numbers dropping sections would break).
#  - A static library is taken apart and packed again from such objects
#    under their base names (Zig names members by their path in its
#    cache, and the PDB names each member), a repeated name numbered in
#    the order of the members.
#  - An import library, which llvm-objcopy does not rewrite, is copied as
#    it is once no section name in it begins with ".debug".
mkdir -p "$runtime"
strip_object() {
  local drop=(--strip-debug -R .llvm_addrsig)
  [ "$3" = "unwind.lib" ] && drop+=(-R .drectve)
  "$objcopy" "${drop[@]}" "$1" "$2"
}
# Writes the members of a GNU archive into a folder under their base
# names, numbering repeats, and prints the names in member order.
unpack() {
  python3 - "$1" "$2" <<'PY'
import os, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"!<arch>\n", "not a GNU archive"
pos, long_names, seen = 8, b"", set()
while pos < len(data):
    header = data[pos:pos + 60]
    name, size = header[:16].decode().rstrip(), int(header[48:58])
    body = data[pos + 60:pos + 60 + size]
    pos += 60 + size + (size & 1)
    if name == "//":
        long_names = body
        continue
    if name in ("/", "/SYM64/"):
        continue
    if name.startswith("/"):
        start = int(name[1:])
        name = long_names[start:long_names.index(b"\n", start)].decode()
    base = os.path.basename(name.rstrip("/"))
    stem, ext = os.path.splitext(base)
    n = 1
    while base in seen:
        n += 1
        base = "%s-%d%s" % (stem, n, ext)
    seen.add(base)
    open(os.path.join(sys.argv[2], base), "wb").write(body)
    print(base)
PY
}
copy_input() {
  local input="$1" base="${1##*/}" copy="$runtime/${1##*/}" sum
  sum="$(cat "$input" "$0" | sha256sum | cut -c1-16)"
  copied="${copy#"$PWD"/}"
  [ -f "$copy" ] && [ "$(cat "$copy.source" 2>/dev/null)" = "$sum" ] && return 0
  rm -rf "$copy" "$copy.source" "$copy.parts"
  case "$base" in
    *.lib | *.a)
      local names=()
      mkdir -p "$copy.parts"
      if strip_object "$input" "$copy.parts/stripped" "$base" 2>"$copy.err"; then
        mapfile -t names < <(unpack "$copy.parts/stripped" "$copy.parts")
        rm "$copy.parts/stripped"
        (cd "$copy.parts" && "$zig" ar rcsD "$copy.tmp" "${names[@]}")
      elif grep -q 'unsupported object file format' "$copy.err" && ! grep -qaF '.debug' "$input"; then
        cp "$input" "$copy.tmp"
      else
        printf 'zig-dll-link: cannot copy %s without its debug information:\n' "$input" >&2
        cat "$copy.err" >&2
        exit 1
      fi
      rm -rf "$copy.parts" "$copy.err" ;;
    *) strip_object "$input" "$copy.tmp" "$base" ;;
  esac
  mv "$copy.tmp" "$copy"
  printf '%s\n' "$sum" >"$copy.source"
}

pdb="${out%.*}.pdb"
relink=()
seen=" "
for arg in "${args[@]:1}"; do
  case "$arg" in
    "$PWD"/*) relink+=("$arg") ;;
    /*)
      # Two inputs of one name would share a copy.
      case "$seen" in *" ${arg##*/} "*)
        printf 'zig-dll-link: two inputs named %s on the link line of %s\n' "${arg##*/}" "$out" >&2
        exit 1 ;;
      esac
      seen+="${arg##*/} "
      copy_input "$arg"
      relink+=("$copied") ;;
    -DEBUG* | -PDB:* | -PDBALTPATH:*) ;;
    *) relink+=("$arg") ;;
  esac
done
case "$seen" in *" unwind.lib "*) ;; *)
  printf 'zig-dll-link: no unwind.lib on the link line of %s\n' "$out" >&2
  exit 1 ;;
esac

# Relative paths in the PDB are made absolute against a fixed folder, not
# the build folder: /Brepro derives the DLL's ids from the PDB's content.
# The saved intermediate files are named after the DLL; all but the
# optimised object go.
rm -f "$workdir/lto.obj"
"$zig" lld-link -Brepro -OPT:REF -OPT:ICF -DEBUG "-PDB:$pdb" "-PDBALTPATH:${pdb##*/}" \
  '-PDBSOURCEPATH:C:\ZRKNSControl' -lldsavetemps "${relink[@]}"
[ -f "$out.lto.obj" ] && mv "$out.lto.obj" "$workdir/lto.obj"
rm -f "$out".*.bc "$out.resolution.txt"
