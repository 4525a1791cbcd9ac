#!/usr/bin/env python3
"""Runs `plugin-host test ... --junit REPORT` and checks the report: valid
against the JUnit schema (with Debian's lxml), one testcase per scenario
file in the order run, a failure for exactly those the run printed as
FAIL, each failure's text the diff the run printed, counts and times that
agree.

    check_junit.py --schema XSD --report REPORT -- [RUNNER] PROGRAM test ARGS...
"""
import argparse
import subprocess
import sys

from lxml import etree


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--schema", required=True)
    parser.add_argument("--report", required=True)
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = [c for c in args.command if c != "--"] + ["--junit", args.report]
    run = subprocess.run(command, capture_output=True, text=True, check=False)
    out = run.stdout.replace("\r", "")
    problems = []
    if run.returncode != 1:
        problems.append(f"expected exit 1 (some fail), got {run.returncode}: {run.stderr}")

    schema = etree.XMLSchema(etree.parse(args.schema))
    report = etree.parse(args.report)
    if not schema.validate(report):
        problems.extend(f"schema: {e}" for e in schema.error_log)
    suite = report.getroot()
    cases = suite.findall("testcase")
    failed_names = [line[5:] for line in out.splitlines() if line.startswith("FAIL ")]
    summary = out.splitlines()[-1] if out else ""
    passed = len(cases) - len(failed_names)
    if summary != f"{passed} passed, {len(failed_names)} failed":
        problems.append(f"the run's last line {summary!r} does not count {len(cases)} cases")
    if suite.get("tests") != str(len(cases)) or suite.get("failures") != str(len(failed_names)):
        problems.append(f"suite counts {suite.attrib} for {len(cases)} cases")
    names = [c.get("name") for c in cases]
    if [n for n in names if n in failed_names] != failed_names:
        problems.append(f"cases not in the order the run printed them: {names}")
    total = 0.0
    for case in cases:
        total += float(case.get("time"))
        failures = case.findall("failure")
        name = case.get("name")
        if (name in failed_names) != bool(failures):
            problems.append(f"{name}: a failure element {len(failures)} times, FAIL in the run: "
                            f"{name in failed_names}")
        for failure in failures:
            text = failure.text or ""
            # The text the run printed under its FAIL line.
            start = out.index(f"FAIL {name}\n") + len(f"FAIL {name}\n")
            if not out[start:].startswith(text) or f"--- {name} (expected)" not in text:
                problems.append(f"{name}: the failure's text is not the run's diff:\n{text}")
            if failure.get("message") != text.split("\n")[0]:
                problems.append(f"{name}: the message is not the text's first line")
    if abs(total - float(suite.get("time"))) > 0.01:
        problems.append(f"the suite's time {suite.get('time')} is not its cases' {total:.3f}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
