#!/usr/bin/env python3
"""Runs the README's examples as it shows them, and fails when one fails.

  readme_examples.py README SOURCE BUILD PLUGIN_HOST NAME=LIBRARY...

- A fenced block whose info string is `scenario` (or `scenario NAME`, for
  the plug-in NAME=LIBRARY names) is a scenario file: its script is played
  with `plugin-host run` against the plug-in (ZRKNSControl by default),
  and what the run prints must be the block, line for line.
- A command line that begins with `build/linux/host/plugin-host`, in a
  `sh` block or in inline code, runs from SOURCE with `build/linux/` read
  as BUILD, and must end with status 0 and nothing on stderr.  Commands
  that would write into the source tree (--update, --out) are refused.
"""
import re
import shlex
import subprocess
import sys
import tempfile
from pathlib import Path

COMMAND = "build/linux/host/plugin-host "
WRITES = ("--update", "--out")


def blocks(lines):
    """(first content line number, info string, lines) of each fenced block."""
    i = 0
    while i < len(lines):
        fence = re.match(r"^```(.*)$", lines[i])
        if not fence:
            i += 1
            continue
        start = i + 1
        end = start
        while end < len(lines) and lines[end] != "```":
            end += 1
        yield start + 1, fence.group(1).strip(), lines[start:end]
        i = end + 1


def commands(lines):
    """(line number, command) of each plugin-host command line that runs here."""
    block = None  # the info string of the block the line is in
    for number, line in enumerate(lines, 1):
        if line.startswith("```"):
            block = line[3:].strip() if block is None else None
            continue
        if block == "sh" and line.startswith(COMMAND):
            yield number, line
        elif block is None:
            for span in re.findall(r"`([^`]*)`", line):
                if span.startswith(COMMAND):
                    yield number, span


def first_difference(want, got):
    for i, (w, g) in enumerate(zip(want, got)):
        if w != g:
            return i, w, g
    i = min(len(want), len(got))
    return (i, want[i] if i < len(want) else "(the end)", got[i] if i < len(got) else "(the end)")


def run_scenario(readme, number, plugin, body, plugin_host, libraries, folder):
    where = f"{readme.name}:{number}"
    if plugin not in libraries:
        return f"{where}: no plug-in named {plugin!r} (known: {', '.join(sorted(libraries))})"
    path = Path(folder) / f"readme_{number}.scenario"
    path.write_text("".join(line + "\n" for line in body))
    run = subprocess.run([plugin_host, "run", libraries[plugin], str(path)], cwd=folder,
                         capture_output=True, text=True)
    got = run.stdout.splitlines()
    if run.returncode != 0 or run.stderr or got != body:
        report = [f"{where}: the scenario prints otherwise (exit {run.returncode})"]
        if got != body:
            i, w, g = first_difference(body, got)
            report += [f"{readme.name}:{number + i}:", f"  expected: {w}", f"  actual:   {g}"]
        report += [run.stderr.rstrip("\n"), "---- what the run printed ----", run.stdout]
        return "\n".join(line for line in report if line)
    return None


def run_command(readme, number, command, source, build):
    where = f"{readme.name}:{number}"
    words = shlex.split(command, comments=True)
    if any(word in WRITES for word in words):
        return f"{where}: {command}: writes files, so it does not run as a test"
    words = [build + word[len("build/linux"):] if word.startswith("build/linux/") else word
             for word in words]
    run = subprocess.run(words, cwd=source, capture_output=True, text=True)
    if run.returncode != 0 or run.stderr:
        return f"{where}: {command}: exit {run.returncode}\n{run.stderr}"
    return None


def main(argv):
    if len(argv) < 5:
        print(__doc__, file=sys.stderr)
        return 2
    readme, source = Path(argv[1]), argv[2]
    build, plugin_host = str(Path(argv[3]).resolve()), str(Path(argv[4]).resolve())
    libraries = {name: str(Path(path).resolve())
                 for name, path in (pair.split("=", 1) for pair in argv[5:])}
    lines = readme.read_text().splitlines()
    failures = []
    scenarios = 0
    with tempfile.TemporaryDirectory() as folder:
        for number, info, body in blocks(lines):
            words = info.split()
            if not words or words[0] != "scenario":
                continue
            scenarios += 1
            plugin = words[1] if len(words) > 1 else "ZRKNSControl"
            failure = run_scenario(readme, number, plugin, body, plugin_host, libraries, folder)
            print(f"{readme.name}:{number}: scenario ({plugin}): {'FAILED' if failure else 'ok'}")
            if failure:
                failures.append(failure)
    for number, command in commands(lines):
        failure = run_command(readme, number, command, source, build)
        print(f"{readme.name}:{number}: {command}: {'FAILED' if failure else 'ok'}")
        if failure:
            failures.append(failure)
    if scenarios == 0:
        failures.append(f"{readme.name}: no block marked `scenario`: the marks have changed")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
