#!/usr/bin/env python3
"""Writes the compile commands clang-tidy needs for the given files, each
translation unit once.

    lint-units.py BUILD OUT FILE...

BUILD's compile_commands.json compiles the library's sources three times
(the shipped library, with test seams, and instrumented for the fuzzer),
and clang-tidy checks a file once for every command it finds.  Two
commands make the same unit when the preprocessor gives the same text and
the flags that change what the compiler reads (the language standard,
exceptions and the like) are the same; flags that change only the code it
writes (optimisation, sanitizers, sections, output) do not count.  OUT gets
one command per distinct unit, the first of each in BUILD's order, so the
shipped build and the test seams are both checked where they differ.
"""
import hashlib
import json
import os
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

# Flags that change the code written, not the program read.  (-O and the
# sanitizers define macros too; the preprocessed text catches those.)
CODEGEN_ONLY = ("-o", "-c", "-g", "-O", "-fsanitize", "-fno-sanitize", "-fPIC", "-fpic",
                "-ffunction-sections", "-fdata-sections", "-fno-omit-frame-pointer",
                "-fvisibility", "-ffile-prefix-map", "-W")


def arguments(entry):
    return entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])


def unit_key(entry):
    args = arguments(entry)
    kept, rest = [], args[1:]
    while rest:
        arg, rest = rest[0], rest[1:]
        if arg in ("-o", "-Xclang") and rest:
            # A flag with its value: "-Xclang -Oz" is an optimisation level.
            value, rest = rest[0], rest[1:]
            if arg == "-Xclang" and not value.startswith(CODEGEN_ONLY):
                kept += [arg, value]
            continue
        if arg == entry["file"] or arg.startswith(CODEGEN_ONLY):
            continue
        kept.append(arg)
    # The preprocessed text, without line markers (they name nothing the
    # checks read).  A unit that does not preprocess stays on its own.
    run = subprocess.run([args[0], *kept, "-E", "-P", entry["file"]], cwd=entry["directory"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False)
    if run.returncode != 0:
        return ("unpreprocessed", entry["directory"], tuple(args))
    flags = tuple(arg for arg in kept if not arg.startswith(("-D", "-U", "-I", "-isystem", "@")))
    return (hashlib.sha256(run.stdout).hexdigest(), flags)


def main():
    build, out, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        database = json.load(f)
    wanted = {os.path.realpath(path) for path in files}
    entries = [e for e in database if os.path.realpath(os.path.join(e["directory"], e["file"])) in wanted]
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
        keys = list(pool.map(unit_key, entries))
    seen, units = set(), []
    for entry, key in zip(entries, keys):
        if (entry["file"], key) not in seen:
            seen.add((entry["file"], key))
            units.append(entry)
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "compile_commands.json"), "w", encoding="utf-8") as f:
        json.dump(units, f, indent=1)
    print("lint: %d files, %d compile commands, %d distinct units" % (len(wanted), len(entries), len(units)))


if __name__ == "__main__":
    main()
