#!/usr/bin/env python3
"""Checks that a program's --help and its manual page list the same options.

Usage: options_match.py PROGRAM MANPAGE(.gz)

An option line of --help starts with blanks and then the option's spellings, e.g.
"  -h, --help   ..." or "  --out DIR  ...". In the manual page the options are the tags of
the .TP paragraphs of the OPTIONS section, e.g. "\\fB\\-h\\fR, \\fB\\-\\-help\\fR".
"""
import gzip
import re
import subprocess
import sys

SPELLINGS = re.compile(r"(-[^\s,=]+(?:, -[^\s,=]+)*)")


def spellings(text):
    match = SPELLINGS.match(text)
    return match.group(1).split(", ") if match else []


def help_options(program):
    out = subprocess.run([program, "--help"], check=True, capture_output=True, text=True,
                         timeout=30).stdout
    found = set()
    for line in out.splitlines():
        if re.match(r"\s+-", line):
            found.update(spellings(line.strip()))
    return found


def roff_text(line):
    line = re.sub(r"\\f[BIRP]", "", line)
    return line.replace("\\-", "-")


def man_options(page):
    opener = gzip.open if page.endswith(".gz") else open
    with opener(page, "rt", encoding="utf-8") as source:
        lines = source.read().splitlines()
    found = set()
    in_options = False
    for i, line in enumerate(lines):
        if line.startswith(".SH"):
            in_options = line.split(None, 1)[1:] == ["OPTIONS"]
        elif in_options and line.startswith(".TP") and i + 1 < len(lines):
            found.update(spellings(roff_text(lines[i + 1])))
    return found


def main():
    program, page = sys.argv[1], sys.argv[2]
    in_help, in_man = help_options(program), man_options(page)
    if not in_help:
        print(f"no options found in {program} --help")
        return 1
    if in_help != in_man:
        print(f"only in --help: {sorted(in_help - in_man)}")
        print(f"only in {page}: {sorted(in_man - in_help)}")
        return 1
    print(f"{len(in_help)} options agree: {' '.join(sorted(in_help))}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
