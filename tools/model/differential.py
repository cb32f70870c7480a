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
    differential.py --binary PATH --corners
    differential.py --binary PATH --file SOURCE.asm [--input TEXT]

--corners checks the hand-picked cases of generate.corner_cases(); --file
checks one source, with TEXT as console input (backslash escapes such as
\\n are understood).

A differing case is written to the --keep directory (its source, console
input and a short description); with --minimise it is first cut down to a
small source that still differs in the same place.
"""

import argparse
import multiprocessing
import os
import random
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # leave no cache files beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate  # noqa: E402
import orvex_model  # noqa: E402

FULL_DEVICE = "/dev/full"  # a device on which every write fails with "no space left"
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


def run_binary(binary, case, timeout=60):
    with tempfile.TemporaryDirectory(prefix="orvexdiff") as tmp:
        for name, data in case.files.items():
            path = os.path.join(tmp, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        for name in case.dirs:
            os.makedirs(os.path.join(tmp, name), exist_ok=True)
        for name in case.full:
            os.symlink(FULL_DEVICE, os.path.join(tmp, name))
        for name, target in case.links.items():
            path = os.path.join(tmp, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            os.symlink(target, path)
        stdout = subprocess.PIPE
        sink = None
        if case.stdout_full:
            sink = open(FULL_DEVICE, "wb")
            stdout = sink
        try:
            p = subprocess.run([binary], input=case.console_input, cwd=tmp, stdout=stdout,
                               stderr=subprocess.PIPE, timeout=timeout)
            status = p.returncode
            out, err = p.stdout or b"", p.stderr
        except subprocess.TimeoutExpired as e:
            status = "timeout"
            out, err = e.stdout or b"", e.stderr or b""
        finally:
            if sink:
                sink.close()
        files = {}
        for root, _dirs, names in os.walk(tmp):
            for name in names:
                path = os.path.join(root, name)
                rel = os.path.relpath(path, tmp)
                if rel in case.files or rel in case.full or os.path.islink(path):
                    continue
                with open(path, "rb") as f:
                    files[rel] = f.read()
    return out, err, status, files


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


def compare(model, real):
    """Returns None when equal, else (where, detail)."""
    m_out, m_err, m_status, m_files = model
    b_out, b_err, b_status, b_files = real
    if m_status != b_status:
        return ("status", "model %r, program %r" % (m_status, b_status))
    if m_out != b_out:
        i = first_difference(m_out, b_out)
        return ("console", "at byte %d: model %r / program %r"
                % (i, m_out[max(0, i - 60):i + 80], b_out[max(0, i - 60):i + 80]))
    if m_err != b_err:
        return ("stderr", "model %r / program %r" % (m_err, b_err))
    if sorted(m_files) != sorted(b_files):
        return ("files", "model %s / program %s" % (sorted(m_files), sorted(b_files)))
    for name in sorted(m_files):
        x = ignore_notices(name, m_files[name])
        y = ignore_notices(name, b_files[name])
        if x != y:
            i = first_difference(x, y)
            return ("file " + name, "at byte %d: model %r / program %r"
                    % (i, x[max(0, i - 60):i + 80], y[max(0, i - 60):i + 80]))
    return None


def check(binary, case):
    return compare(run_model(case), run_binary(binary, case))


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
    try:
        diff = check(binary, case)
    except Exception as e:  # a fault of the model itself is worth seeing too
        diff = ("model exception", repr(e))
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


# -- minimising ---------------------------------------------------------------

def minimise(binary, source, console_input, where):
    """Cuts the source down while it still differs at the same place."""
    def still(candidate):
        d = check(binary, Case(candidate, console_input))
        return d is not None and d[0] == where

    # whole lines first, then characters
    def split_lines(data):
        parts, start = [], 0
        for i, c in enumerate(data):
            if c == 0x0A:
                parts.append(data[start:i + 1])
                start = i + 1
        if start < len(data):
            parts.append(data[start:])
        return parts

    parts = split_lines(source)
    chunk = max(1, len(parts) // 2)
    while chunk >= 1:
        i = 0
        changed = False
        while i < len(parts):
            candidate = parts[:i] + parts[i + chunk:]
            if candidate and still(b"".join(candidate)):
                parts = candidate
                changed = True
            else:
                i += chunk
        if not changed:
            chunk //= 2
    data = b"".join(parts)
    chunk = max(1, len(data) // 4)
    while chunk >= 1:
        i = 0
        changed = False
        while i < len(data):
            candidate = data[:i] + data[i + chunk:]
            if still(candidate):
                data = candidate
                changed = True
            else:
                i += chunk
        if not changed:
            chunk //= 2
    return data


def save(keep, index, source, console_input, diff, minimal):
    os.makedirs(keep, exist_ok=True)
    stem = os.path.join(keep, "case%06d" % index)
    with open(stem + ".asm", "wb") as f:
        f.write(source)
    with open(stem + ".input", "wb") as f:
        f.write(console_input)
    with open(stem + ".diff", "w") as f:
        f.write("%s: %s\n" % diff)
    if minimal is not None:
        with open(stem + ".min.asm", "wb") as f:
            f.write(minimal)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--binary", required=True, help="the orvexasm binary to check")
    ap.add_argument("--cases", type=int, default=1000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--keep", default=None, help="directory for differing cases")
    ap.add_argument("--minimise", action="store_true")
    ap.add_argument("--file", default=None, help="check one source file instead")
    ap.add_argument("--corners", action="store_true", help="check the hand-picked cases only")
    ap.add_argument("--input", default="prog\\n\\n\\n", help="console input with --file")
    args = ap.parse_args()
    binary = os.path.abspath(args.binary)

    if args.file:
        with open(args.file, "rb") as f:
            source = f.read()
        console_input = args.input.encode("latin-1").decode("unicode_escape").encode("latin-1")
        diff = check(binary, Case(source, console_input))
        if diff is None:
            print("same")
            return 0
        print("%s: %s" % diff)
        return 1

    if args.corners:
        failed = 0
        corners = generate.corner_cases()
        for i, corner in enumerate(corners):
            case = Case(**corner)
            diff = check(binary, case)
            if diff is not None:
                failed += 1
                print("corner %d %r\n  %s: %s" % (i, {k: (v[:120] if isinstance(v, bytes) else v)
                                                     for k, v in corner.items()},
                                                 diff[0], diff[1][:600]))
        print("%d corner cases, %d differing" % (len(corners), failed))
        return 1 if failed else 0

    differences = 0
    seen = {}
    by_place = {}
    jobs = [(binary, args.seed, i) for i in range(args.cases)]
    with multiprocessing.Pool(args.jobs) as pool:
        for index, source, console_input, diff, found in pool.imap_unordered(
                one_case, jobs, chunksize=4):
            for name in found:
                seen[name] = seen.get(name, 0) + 1
            if diff is None:
                continue
            differences += 1
            by_place[diff[0]] = by_place.get(diff[0], 0) + 1
            minimal = None
            if args.minimise and by_place[diff[0]] <= 3 and diff[0] != "model exception":
                minimal = minimise(binary, source, console_input, diff[0])
            print("case %d: %s: %s" % (index, diff[0], diff[1][:400]))
            if minimal is not None:
                print("  minimal source: %r" % minimal)
            if args.keep:
                save(args.keep, index, source, console_input, diff, minimal)
    print("cases that reached each feature (equal runs only):")
    for name, _test in FEATURES:
        print("  %-24s %d" % (name, seen.get(name, 0)))
    print("%d cases, %d differing %s" % (args.cases, differences, by_place or ""))
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
