#!/usr/bin/env python3
"""The model's structure layer, and its differential against the binary.

preprocess() turns a main file and the files it includes into the lines the
model reads: every .INCLUDE row is followed by the included file's rows,
the rows of .IFDEF, .IFNDEF, .ELSE and .ENDIF and of a skipped branch read
as empty lines (they assemble to nothing), so that the model assembles the
rows in the order the program does.

The differential splits the generator's random sources into a main file, a
library file in a folder that it includes, and a file the library includes
beside itself, puts some parts in conditional blocks on -D names, and runs
the program on the files (with and without -D) and the model on the
preprocessed rows: the errors (messages in order), the error count and the
program-memory file must be the same, byte for byte.

    model_structure.py --binary PATH [--cases N] [--seed S]
"""

import argparse
import os
import random
import re
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate  # noqa: E402
import orvex_model  # noqa: E402

DIRECTIVE = re.compile(rb"^[ \t]*\.([A-Za-z]+)\b[ \t]*(.*)$")
INCLUDE = re.compile(rb'^"([^"]+)"[ \t]*(;.*)?$')
NAME = re.compile(rb"^([A-Za-z_][A-Za-z0-9_]*)[ \t]*(;.*)?$")
DIAGNOSTIC = re.compile(rb"^([^:]+):(\d+):(\d+): (error|warning|note): (.*)$")
NO_LAYOUT = re.compile(rb"^prog\.asm: error: PRAM \d+ selects no program-memory file")
LONGER = [(b"Duplicate symbol ", b"Duplicate symbol"), (b"Program memory exhausted (", b"Program memory exhausted")]


def preprocess(files, path, defines, out=None, unclosed=None):
    """The rows of `path` (a key of `files`) and of what it includes, as the
    model reads them, and in `unclosed` each block a file left open, as (the
    rows read when the file ended, the message). Only -D names decide the
    conditionals here."""
    out = [] if out is None else out
    unclosed = [] if unclosed is None else unclosed
    folder = path.rsplit(b"/", 1)[0] + b"/" if b"/" in path else b""
    stack = []  # per open block: (outer assembled, this branch assembled, a branch taken)
    text = files[path]
    # A Ctrl-Z at the start of a line ends the file, as it ends the main file.
    end = 0 if text.startswith(b"\x1a") else text.find(b"\n\x1a") + 1
    if end > 0 or text.startswith(b"\x1a"):
        text = text[:end]
    for line in text.split(b"\n")[:-1] if text.endswith(b"\n") else text.split(b"\n"):
        assembled = all(entry[1] for entry in stack)
        m = DIRECTIVE.match(line)
        word = m.group(1).upper() if m else b""
        if word in (b"IFDEF", b"IFNDEF"):
            name = NAME.match(m.group(2)).group(1)
            value = (name in defines) == (word == b"IFDEF")
            stack.append((assembled, assembled and value, assembled and value, word))
            out.append(b"")
        elif word == b"ELSE":
            outer, _branch, taken, opener = stack[-1]
            stack[-1] = (outer, outer and not taken, True, opener)
            out.append(b"")
        elif word == b"ENDIF":
            stack.pop()
            out.append(b"")
        elif not assembled:
            out.append(b"")
        elif word == b"INCLUDE":
            out.append(b"")
            preprocess(files, folder + INCLUDE.match(m.group(2)).group(1), defines, out, unclosed)
        else:
            out.append(line)
    for entry in stack:
        unclosed.append((len(out), b"." + entry[3] + b" without .ENDIF before the end of its file"))
    return out


def split_source(rng, source):
    """A main file, lib/a.inc and lib/b.inc from one source, with blocks."""
    lines = source.split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    cuts = sorted(rng.randint(0, len(lines)) for _ in range(4))
    parts = [lines[:cuts[0]], lines[cuts[0]:cuts[1]], lines[cuts[1]:cuts[2]], lines[cuts[2]:cuts[3]],
             lines[cuts[3]:]]

    def block(name, inside, otherwise):
        kind = rng.choice([b".IFDEF", b".ifndef", b".IFNDEF"])
        return [kind + b" " + name] + inside + [b"  .ELSE"] + otherwise + [b".ENDIF ; " + name]

    main = [b".EXTENDED"] + parts[0] + [b'.INCLUDE "lib/a.inc"'] + parts[4]
    lib = block(b"D1", parts[1], parts[2]) + [b'        .INCLUDE "b.inc" ; beside me']
    nested = block(b"D2", parts[3], [])
    return {b"prog.asm": b"\n".join(main) + b"\n", b"lib/a.inc": b"\n".join(lib) + b"\n",
            b"lib/b.inc": b"\n".join(nested) + b"\n"}


def binary_run(binary, files, defines):
    with tempfile.TemporaryDirectory() as folder:
        for name, data in files.items():
            path = os.path.join(folder, name.decode())
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        arguments = [binary] + ["-D" + d.decode() for d in sorted(defines)] + ["prog.asm"]
        run = subprocess.run(arguments, cwd=folder, capture_output=True, timeout=60)
        errors = []
        for line in run.stderr.split(b"\n"):
            m = DIAGNOSTIC.match(line)
            if m and m.group(4) == b"error":
                message = m.group(5)
                for long, short in LONGER:
                    if message.startswith(long):
                        message = short
                errors.append(message)
            elif NO_LAYOUT.match(line):
                errors.append(b"PRAM selects no program-memory file")
            elif line and not m:
                errors.append(line)
        written = {}
        for ext in (".ucf", ".orx"):
            path = os.path.join(folder, "prog" + ext)
            if os.path.exists(path):
                with open(path, "rb") as f:
                    written[ext] = f.read()
        return run.returncode, errors, written


RESOLUTION = re.compile(rb".* is (undefined|too large|too far from jump|beyond the program memory)$")


def model_run(files, defines):
    unclosed = []
    rows = preprocess(files, b"prog.asm", defines, None, unclosed)
    result = orvex_model.command_line(b"\n".join(rows) + b"\n", extended=True)
    # An unclosed block's error stands after the first pass's errors of the
    # rows read before its file ended; the errors found after the last line
    # follow them all, in the model's order.
    errors = list(result.errors)
    for rows_read, message in unclosed:
        at, previous = 0, 0
        for i, (_m, line) in enumerate(errors):
            if line is None or line < previous or line > rows_read:
                break
            previous, at = line, i + 1
        errors.insert(at, (message, rows_read))
    errors = [m for m, _line in errors]
    # An error of the structure layer writes no program-memory file either.
    written = {} if unclosed else {ext: data for ext, data in result.files.items() if ext in (".ucf", ".orx")}
    return errors, written


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--cases", type=int, default=300)
    parser.add_argument("--seed", type=int, default=20261224)
    options = parser.parse_args()
    rng = random.Random(options.seed)
    differing = 0
    compared = 0
    for case in range(options.cases):
        source = generate.generate(rng)
        if source.count(b"\n") > 3000:
            continue
        files = split_source(rng, source)
        defines = {d for d in (b"D1", b"D2") if rng.random() < 0.5}
        status, real_errors, real_files = binary_run(options.binary, files, defines)
        model_errors, model_files = model_run(files, defines)
        compared += 1
        if real_errors != model_errors or real_files != model_files or (status == 0) != (not model_errors):
            differing += 1
            if differing <= 5:
                print("case %d (seed %d), -D %s: errors: model %s / program %s; files the same: %s"
                      % (case, options.seed, sorted(defines), model_errors[:6], real_errors[:6],
                         real_files == model_files))
                for name, data in files.items():
                    print("--- %s\n%s" % (name.decode(), data.decode("latin-1")[:600]))
    print("%d sources in three files compared; %d differing" % (compared, differing))
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
