#!/usr/bin/env python3
"""On a terminal `plugin-host test` keeps a progress line under the
results while four files or more run, and erases it before each result
and before the last line, so that what stays on the screen is what a pipe
gets.

    check_progress.py PROGRAM test ARGS...
"""
import os
import pty
import re
import subprocess
import sys

ERASE = "\r\x1b[K"


def main():
    command = sys.argv[1:]
    piped = subprocess.run(command, capture_output=True, text=True, check=False).stdout
    controller, terminal = pty.openpty()
    run = subprocess.Popen(command, stdout=terminal, stderr=subprocess.DEVNULL)
    os.close(terminal)
    chunks = []
    while True:
        try:
            chunk = os.read(controller, 65536)
        except OSError:  # the terminal closed with the program
            break
        if not chunk:
            break
        chunks.append(chunk)
    run.wait()
    shown = b"".join(chunks).decode().replace("\r\n", "\n")
    problems = []
    lines = re.findall(r"\[(\d+)/(\d+)\] (\d+) failed, running ([^\r\n]+?)(?=\r|\n|$)", shown)
    if not lines:
        problems.append(f"no progress line on the terminal:\n{shown!r}")
    if any(int(done) >= int(total) for done, total, _, _ in lines):
        problems.append(f"a progress line counts every file done while one runs: {lines}")
    # Each progress line is erased: taking them out leaves the piped output.
    left = re.sub(r"\[\d+/\d+\] \d+ failed, running [^\r\n]*?" + re.escape(ERASE), "", shown)
    if left != piped:
        problems.append(f"the terminal keeps other text than a pipe gets:\n{left!r}\n{piped!r}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
