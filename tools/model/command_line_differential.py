#!/usr/bin/env python3
"""The command line against the model: base and the extended language.

For each source the model's command_line() and the real binary
(`orvexasm prog.asm` and `orvexasm --extended prog.asm`) must agree on the
errors (message and line, in order; the targets that resolution refuses by
message), on the lines that draw a warning, on the listing and the
program-memory file byte for byte, and so on whether the source is clean.

The sources are the model generator's corner cases and random sources, and
as many again rewritten into the extended language's spellings (hex as 0x41
or 41h, characters as 'A', keywords in lower case, names with "_", numbers as
targets), with a fragment of its syntax, valid or not, put somewhere; a
quarter of those open with .EXTENDED instead of asking for --extended.

    command_line_differential.py --binary PATH [--cases N] [--seed S] [--jobs J]
                                 [--keep DIR] [--minimise]
"""

import os
import random
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compatibility  # noqa: E402
import generate  # noqa: E402
import harness  # noqa: E402
import orvex_model  # noqa: E402

DIAGNOSTIC = re.compile(rb"^s\d+\.asm:(\d+):(\d+): (error|warning|note): (.*)$")
NO_LAYOUT = re.compile(rb"^s\d+\.asm: error: PRAM \d+ selects no program-memory file")
INVALID = [b"0x", b"12AB", b"#2", b"'AB'", b"''", b"'\\q'", b"'A", b"4294967296", b"0b102", b"1_0",
           b".FOO", b".EXTENDED", b"$1G", b"-", b"- 5", b"'\\x4'"]


def binary_view(diagnostics, files):
    errors, warning_lines = [], set()
    for line in diagnostics:
        m = DIAGNOSTIC.match(line)
        if m:
            kind, message, number = m.group(3), m.group(4), int(m.group(1))
            if kind == b"warning":
                warning_lines.add(number)
            elif kind == b"error":
                message = harness.message_of(message)
                errors.append((message, number))
        elif NO_LAYOUT.match(line):
            errors.append((b"PRAM selects no program-memory file", None))
        else:
            errors.append((line, -1))
    return errors, warning_lines, files


def compare(model, real):
    m_errors, m_warnings, m_files = model.errors, model.warning_lines, model.files
    b_errors, b_warnings, b_files = real
    # A refused target carries its line on the command line; the model gives none.
    same = len(m_errors) == len(b_errors) and all(
        m == b and (m_line is None or m_line == b_line)
        for (m, m_line), (b, b_line) in zip(m_errors, b_errors))
    if not same:
        return harness.Difference("errors", "errors: model %r / program %r" % (m_errors[:6], b_errors[:6]))
    if m_warnings != b_warnings:
        return harness.Difference("warning lines", "warning lines: model %s / program %s"
                                  % (sorted(m_warnings), sorted(b_warnings)))
    if sorted(m_files) != sorted(b_files):
        return harness.Difference("files", "files: model %s / program %s" % (sorted(m_files), sorted(b_files)))
    for extension in m_files:
        if m_files[extension] != b_files[extension]:
            return harness.Difference(extension, "%s differs" % extension)
    return None


ESCAPES = {10: b"\\n", 13: b"\\r", 9: b"\\t", 0: b"\\0", 92: b"\\\\", 39: b"\\'", 34: b'\\"'}


def character(rng, value):
    """A character literal of the value where there is one, else the number."""
    if not 0 <= value <= 255:
        return b"%d" % value
    if value in ESCAPES and rng.random() < 0.7:
        return b"'" + ESCAPES[value] + b"'"
    if rng.random() < 0.3:
        return b"'\\x" + (b"%02x" if rng.random() < 0.5 else b"%02X") % value + b"'"
    if 32 <= value <= 255 and value not in (39, 92):
        return b"'" + bytes([value]) + b"'"
    return b"%d" % value


def rewrite(rng, source):
    """The source in the extended language's spellings, and a fragment put in."""
    def hex_number(m):
        digits = m.group(1).decode()
        if rng.random() < 0.5:
            return ("0x" + digits).encode()
        return ("0" + digits + rng.choice("hH")).encode()

    def keyword(m):
        word = m.group(0).decode()
        return (word.lower() if rng.random() < 0.7 else word.capitalize()).encode()

    text = source
    if rng.random() < 0.7:
        text = re.sub(rb"\$([0-9A-Fa-f]+)\b", hex_number, text)
    if rng.random() < 0.5:
        text = re.sub(rb"\b(LDL|LDH|NOP|RET|JMP|JZ|ADD|MOV|INC|CALL|LDA|LOAD|DW|EQU|REG|DS|ORG)\b",
                      keyword, text)
    if rng.random() < 0.5:
        text = re.sub(rb"\bR(\d+)\b", lambda m: b"r" + m.group(1), text)
    if rng.random() < 0.4:
        text = re.sub(rb",([ \t]*)(-?\d{1,3})\b",
                      lambda m: b"," + m.group(1) + character(rng, int(m.group(2))), text)
    if rng.random() < 0.3:
        text = re.sub(rb"\b(JMP|JZ|JNZ|CALL) +\w+", lambda m: m.group(1) + b" " + str(rng.randint(0, 300)).encode(),
                      text)
    lines = text.split(b"\n")
    for _ in range(rng.randint(0, 3)):
        index = rng.randrange(len(lines))
        place = rng.randint(0, len(lines[index]))
        fragment = rng.choice(compatibility.FRAGMENTS + INVALID)
        lines[index] = lines[index][:place] + fragment + lines[index][place:]
    return b"\n".join(lines)


def check_batch(args):
    binary, labelled = args
    sources = [source for _label, _opens, source in labelled]
    # A source that opens with .EXTENDED opts in on its own: in both runs.
    differing = []
    counts = {"compared": 0, "clean": 0, "extended": 0}
    for flags, extended in (([], False), (["--extended"], True)):
        results, _out = harness.run_batch(binary, sources, flags)
        for (label, opens, source), (diagnostics, files) in zip(labelled, results):
            model = orvex_model.command_line(source, extended)
            diff = compare(model, binary_view(diagnostics, files))
            counts["compared"] += 1
            counts["clean"] += model.clean
            counts["extended"] += model.extended
            if diff:
                mode = " --extended" if extended else ""
                differing.append((label + mode, source, diff._replace(place=diff.place + mode)))
    return differing, counts



def main():
    ap = harness.parser(__doc__, cases=1000, seed=1)
    args = ap.parse_args()
    binary = args.binary

    labelled = []
    for index, case in enumerate(generate.corner_cases()):
        if len(case.get("files", {})) == 0:
            labelled.append(("corner case %d" % index, False, case["source"]))
    for index in range(args.cases):
        rng = random.Random(args.seed * 1000003 + index)
        source = generate.generate(rng)
        labelled.append(("random source %d (seed %d)" % (index, args.seed), False, source))
        changed = rewrite(rng, source)
        opens = rng.random() < 0.25
        if opens:
            changed = b"  .EXTENDED\n" + changed
        labelled.append(("extended source %d (seed %d)" % (index, args.seed), opens, changed))
    labelled = [item for item in labelled if item[2] is not None]

    report = harness.Report(args, shown=10, source_chars=1500)
    totals = {}
    for batch, counts in harness.in_batches(check_batch, binary, labelled, args.jobs):
        report.add_batch(batch, check_batch, binary, lambda source: ("", False, source))
        for key, value in counts.items():
            totals[key] = totals.get(key, 0) + value
    return report.finish("%d runs compared (%d clean, %d in the extended language); %d differing"
                         % (totals.get("compared", 0), totals.get("clean", 0), totals.get("extended", 0),
                            report.differing))


if __name__ == "__main__":
    sys.exit(main())
