#!/usr/bin/env python3
"""Differential check: the model against the real orvexasm binary.

For each case a random source is generated, both the model and the binary
run it (the binary in a fresh temporary directory) with the console input
"prog" followed by a few empty lines, and the console bytes, the standard
error bytes, the exit status and every written file are compared byte for
byte.  Only the notice texts of the listing's title line and of the UCF
file's second line are ignored.

    differential.py --binary PATH [--cases N] [--seed S] [--jobs J]
                    [--keep DIR] [--minimise]
    differential.py --binary PATH --corners [--keep DIR] [--minimise]
    differential.py --binary PATH --file SOURCE.asm [--input TEXT]

--corners checks the hand-picked cases of generate.corner_cases(); --file
checks one source, with TEXT as console input (backslash escapes such as
\\n are understood).

A differing case is written to a folder of its own in the --keep directory
(its files, its console input as `input` and the difference); with
--minimise it is first cut down to small files that still differ in the same
place (harness.py).
"""

import os
import random
import sys

sys.dont_write_bytecode = True  # leave no cache files beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate  # noqa: E402
import harness  # noqa: E402
import orvex_model  # noqa: E402

TITLE_PREFIX = b"ORVEX Assembler v0.9  "
NOTICE_PREFIX = b"# "


def ignore_notices(name, data):
    """Blanks the free notice texts so that they do not count as differences."""
    lines = data.split(b"\r\n")
    if name.endswith(".txt") and lines and lines[0].startswith(TITLE_PREFIX):
        lines[0] = TITLE_PREFIX + b"<notice>"
    if name.endswith(".ucf") and len(lines) > 1 and lines[1].startswith(NOTICE_PREFIX):
        lines[1] = NOTICE_PREFIX + b"<notice>"
    return b"\r\n".join(lines)


class Case:
    """One run: the files of the working directory and the console input."""

    def __init__(self, source, console_input, name="prog.asm", dirs=(), full=(),
                 stdout_full=False, files=None, links=None):
        self.files = dict(files or {})
        if source is not None:
            self.files[name] = source
        self.console_input = console_input
        self.dirs = tuple(dirs)          # directories standing where a file would go
        self.full = tuple(full)          # names linked to a device that is always full
        self.stdout_full = stdout_full   # standard output goes to such a device
        self.links = dict(links or {})   # name -> the name a symbolic link at it leads to


def run_binary(binary, case):
    run = harness.run_binary(binary, case.files, (), case.console_input, dirs=case.dirs,
                             full=case.full, stdout_full=case.stdout_full, links=case.links)
    return run.stdout, run.stderr, run.status, run.files


def run_model(case):
    r = orvex_model.simulate(case.files, case.console_input, case.dirs, case.full,
                             case.stdout_full, case.links)
    return r.stdout, r.stderr, r.status, dict(r.files)


def first_difference(a, b):
    n = min(len(a), len(b))
    for i in range(n):
        if a[i] != b[i]:
            return i
    return n if len(a) != len(b) else -1


def difference(place, detail):
    return harness.Difference(place, "%s: %s" % (place, detail))


def compare(model, real):
    """Returns None when equal, else the Difference."""
    m_out, m_err, m_status, m_files = model
    b_out, b_err, b_status, b_files = real
    if m_status != b_status:
        return difference("status", "model %r, program %r" % (m_status, b_status))
    if m_out != b_out:
        i = first_difference(m_out, b_out)
        return difference("console", "at byte %d: model %r / program %r"
                % (i, m_out[max(0, i - 60):i + 80], b_out[max(0, i - 60):i + 80]))
    if m_err != b_err:
        return difference("stderr", "model %r / program %r" % (m_err, b_err))
    if sorted(m_files) != sorted(b_files):
        return difference("files", "model %s / program %s" % (sorted(m_files), sorted(b_files)))
    for name in sorted(m_files):
        x = ignore_notices(name, m_files[name])
        y = ignore_notices(name, b_files[name])
        if x != y:
            i = first_difference(x, y)
            return difference("file " + name, "at byte %d: model %r / program %r"
                    % (i, x[max(0, i - 60):i + 80], y[max(0, i - 60):i + 80]))
    return None


def check(binary, case):
    try:
        return compare(run_model(case), run_binary(binary, case))
    except Exception as e:  # a fault of the model itself is worth seeing too
        return difference("model exception", repr(e))


def console_input_for(rng):
    pauses = b"\n" * rng.randint(0, 6)
    if rng.random() < 0.05:
        pauses = b"".join(rng.choice([b"\n", b"\r\n", b"typed ahead\n", b"x"])
                          for _ in range(rng.randint(0, 6)))
    return b"prog\n" + pauses


def one_case(args):
    binary, seed, index = args
    rng = random.Random(seed * 1000003 + index)
    source = generate.generate(rng)
    console_input = console_input_for(rng)
    case = Case(source, console_input)
    diff = check(binary, case)
    model = run_model(case) if diff is None else None
    return index, source, console_input, diff, features(model) if model else set()


FEATURES = [
    ("no errors", lambda out, files: b"\r\n0 errors, " in out),
    ("hex image", lambda out, files: "prog.orx" in files),
    ("hex image past 4096", lambda out, files: len(files.get("prog.orx", b"")) > 4 * 4096 + 8),
    ("ucf 1", lambda out, files: b'"pgmram" INIT' in files.get("prog.ucf", b"")),
    ("ucf 2", lambda out, files: b"# instruction LSB" in files.get("prog.ucf", b"")),
    ("ucf 4", lambda out, files: b"# RAM 3" in files.get("prog.ucf", b"")),
    ("invalid memory blocks", lambda out, files: b"Invalid number of memory blocks" in out),
    ("memory exhausted", lambda out, files: b"Program memory exhausted" in out),
    ("too many lines", lambda out, files: b"Too many source lines" in out),
    ("word beyond memory", lambda out, files: b"is beyond the program memory" in out),
    ("symbol overflow", lambda out, files: b"Symbol table overflow" in out),
    ("duplicate", lambda out, files: b"Duplicate symbol" in out),
    ("repeat count", lambda out, files: b"Repeat count not 2-255" in out),
    ("too far", lambda out, files: b"too far from jump" in out),
    ("too large", lambda out, files: b"is too large" in out),
    ("undefined", lambda out, files: b"is undefined" in out),
    ("syntax error", lambda out, files: b"Syntax error" in out),
    ("two-word row", lambda out, files: b"\r\n     0" in files.get("prog.txt", b"")),
]


def features(model):
    out, _err, _status, files = model
    return {name for name, test in FEATURES if test(out, files)}


def main():
    ap = harness.parser(__doc__, cases=1000, seed=1)
    ap.add_argument("--file", default=None, help="check one source file instead")
    ap.add_argument("--corners", action="store_true", help="check the hand-picked cases only")
    ap.add_argument("--input", default="prog\\n\\n\\n", help="console input with --file")
    args = ap.parse_args()
    binary = args.binary

    if args.file:
        with open(args.file, "rb") as f:
            source = f.read()
        console_input = args.input.encode("latin-1").decode("unicode_escape").encode("latin-1")
        diff = check(binary, Case(source, console_input))
        if diff is None:
            print("same")
            return 0
        print(diff.text)
        return 1

    report = harness.Report(args)

    def add(label, name, case, diff):
        def differs_at(files):
            return harness.place_of(check(binary, Case(None, case.console_input, dirs=case.dirs, full=case.full,
                                            stdout_full=case.stdout_full, files=files,
                                            links=case.links)))
        report.add(label, diff, case.files, {"input": case.console_input}, differs_at, name)

    if args.corners:
        corners = generate.corner_cases()
        for i, corner in enumerate(corners):
            case = Case(**corner)
            diff = check(binary, case)
            if diff is not None:
                shown = {k: (v[:120] if isinstance(v, bytes) else v) for k, v in corner.items()}
                add("corner %d" % i, "corner%03d" % i, case,
                    diff._replace(text="%r\n  %s" % (shown, diff.text[:600])))
        return report.finish("%d corner cases, %d differing" % (len(corners), report.differing))

    jobs = [(binary, args.seed, i) for i in range(args.cases)]
    for index, source, console_input, diff, found in harness.in_parallel(
            one_case, jobs, args.jobs, chunksize=4, ordered=False):
        report.count(found)
        if diff is not None:
            add("case %d" % index, "case%06d" % index, Case(source, console_input),
                diff._replace(text=diff.text[:len(diff.place) + 402]))
    print("cases that reached each feature (equal runs only):")
    for name, _test in FEATURES:
        print("  %-24s %d" % (name, report.reached[name]))
    return report.finish("%d cases, %d differing %s" % (args.cases, report.differing, report.by_place or ""))


if __name__ == "__main__":
    sys.exit(main())
