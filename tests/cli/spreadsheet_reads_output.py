#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The CSV output the other way round: LibreOffice opens the program's output of a German and of
# an English table, run with no locale as cron runs it, in that table's language, and finds every
# number column (the echoed inputs, torque_Nm, stress_N_mm2, the design values) to be numbers.
# Usage: spreadsheet_reads_output.py <program> <work folder>
import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

TABLE = "urn:oasis:names:tc:opendocument:xmlns:table:1.0"
OFFICE = "urn:oasis:names:tc:opendocument:xmlns:office:1.0"
TEXT = "urn:oasis:names:tc:opendocument:xmlns:text:1.0"
NUMBERS = ["length", "diameter", "angle", "modulus", "permissible", "torque_Nm", "stress_N_mm2",
           "rate_Nm_per_deg", "torque_limit_Nm", "angle_limit_deg", "utilisation_percent",
           "work_J", "mass_kg"]

program, work = sys.argv[1], sys.argv[2]
os.makedirs(work, exist_ok=True)
environment = {k: v for k, v in os.environ.items()
               if k not in ("LANG", "LC_ALL", "LC_NUMERIC", "DISPLAY", "WAYLAND_DISPLAY")}
environment["HOME"] = os.path.join(work, "home")
failures = 0
# name, the table, LibreOffice's field delimiter code and language id
for name, table, delimiter, language in [
        ("german", "1000;12,5;10;78500;700\n1000;20,5;10,5;78500;700\n", 59, 1031),
        ("english", "1000;12.5;10;78500;700\n1000;20.5;10.5;78500;700\n", 59, 1033)]:
    csv = os.path.join(work, name + ".csv")
    with open(csv, "wb") as out:
        subprocess.run([program, "--batch", "-", "--format", "csv", "--csv-header", "--design"],
                       input=table.encode(), stdout=out, env=environment, check=True)
    subprocess.run(["soffice", "--headless",
                    f"--infilter=Text - txt - csv (StarCalc):{delimiter},34,76,1,,{language}",
                    "--convert-to", "fods", "--outdir", work, csv],
                   env=environment, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    root = ElementTree.parse(os.path.join(work, name + ".fods")).getroot()
    rows = []
    for row in root.iter(f"{{{TABLE}}}table-row"):
        cells = []
        for cell in row:
            repeat = int(cell.get(f"{{{TABLE}}}number-columns-repeated", "1"))
            text = "".join(cell.itertext()).strip()
            kind = cell.get(f"{{{OFFICE}}}value-type", "")
            cells.extend([(kind, text)] * min(repeat, 64))
        rows.append(cells)
    header = [text for _, text in rows[0]]
    for column in NUMBERS:
        index = header.index(column)
        for number, row in enumerate(rows[1:3], start=1):
            kind, text = row[index]
            if kind != "float":
                print(f"{name}: row {number}, {column}: {text!r} is read as {kind or 'nothing'}")
                failures += 1
print(f"{2 * 2 * len(NUMBERS) - failures} passed, {failures} failed")
sys.exit(1 if failures else 0)
