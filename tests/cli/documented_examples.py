#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs every example of the README and the manual page against the installed program and
compares what it writes with what the documents show.

    documented_examples.py PROGRAM README MANUAL_PAGE

A README example is a ```console block: "$ " lines are commands, the lines up to the next
command what it writes; "$ cat FILE" makes FILE from what the block shows. A manual page
example is an .EX block of the EXAMPLES section, read the same way after its escapes are
undone. Commands run in a fresh folder under LC_ALL=C.UTF-8, through sh, with the program (or the
one RAZ_TESTED_PROGRAM names) first on PATH.
"""
import os
import re
import subprocess
import sys
import tempfile

ESCAPES = {"\\-": "-", "\\e": "\\", "\\(de": "\u00b0", "\\(:a": "\u00e4", "\\(:o": "\u00f6",
           "\\(:u": "\u00fc", "\\(ss": "\u00df", "\\(dq": '"'}


def readme_blocks(text):
    return re.findall(r"^```console\n(.*?)^```", text, re.S | re.M)


def manual_blocks(text):
    section = text.split(".SH EXAMPLES", 1)[-1].split("\n.SH ", 1)[0]
    blocks = []
    for block in re.findall(r"^\.EX\n(.*?)^\.EE", section, re.S | re.M):
        for escape, plain in ESCAPES.items():
            block = block.replace(escape, plain)
        blocks.append(block)
    return blocks


def steps(block):
    """(command, shown output) pairs; a command continued with a backslash is one line."""
    pairs = []
    lines = block.split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        if not line.startswith("$ "):
            i += 1
            continue
        command = line[2:]
        while (command.endswith("\\") or command.endswith("|")) and i + 1 < len(lines):
            i += 1
            command = (command[:-1] if command.endswith("\\") else command) + " " + \
                lines[i].strip()
        i += 1
        shown = []
        while i < len(lines) and not lines[i].startswith("$ "):
            shown.append(lines[i])
            i += 1
        while shown and shown[-1] == "":
            shown.pop()
        pairs.append((command, "\n".join(shown) + ("\n" if shown else "")))
    return pairs


def main():
    program, readme, manual = sys.argv[1:4]
    # Another build of the program (one for another processor, through its emulator) where set.
    program = os.path.abspath(os.environ.get("RAZ_TESTED_PROGRAM") or program)
    links = tempfile.TemporaryDirectory()
    bin_dir = links.name
    os.symlink(program, os.path.join(bin_dir, "razoriredorar"))
    examples = []
    with open(readme, encoding="utf-8") as f:
        examples += [("README.md", b) for b in readme_blocks(f.read())]
    with open(manual, encoding="utf-8") as f:
        examples += [("razoriredorar.1", b) for b in manual_blocks(f.read())]
    environment = {k: v for k, v in os.environ.items()
                   if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG",
                                "LC_NUMERIC")}
    environment["LC_ALL"] = "C.UTF-8"
    environment["PATH"] = bin_dir + os.pathsep + environment.get("PATH", "")
    failures = 0
    checked = 0
    for source, block in examples:
        with tempfile.TemporaryDirectory() as folder:
            for command, shown in steps(block):
                made = re.fullmatch(r"cat (\S+)", command)
                if made:
                    with open(os.path.join(folder, made.group(1)), "w", encoding="utf-8") as f:
                        f.write(shown)
                    continue
                if not command.startswith("razoriredorar") and "| razoriredorar" not in command:
                    continue
                run = subprocess.run(["sh", "-c", command], cwd=folder, env=environment,
                                     capture_output=True, timeout=60)
                written = run.stdout.decode("utf-8")
                checked += 1
                if written != shown:
                    failures += 1
                    print(f"{source}: {command}\n--- shown\n{shown}--- written\n{written}")
    print(f"{checked} examples checked, {failures} differ")
    return 1 if failures or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
