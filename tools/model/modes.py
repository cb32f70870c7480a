#!/usr/bin/env python3
"""The two modes of one orvexasm binary against each other.

For each source the console dialogue (answer "prog") and the command line
(`orvexasm prog.asm`) run in fresh temporary directories. Their listings and
program-memory files must be byte-identical, and the command line's error
diagnostics must correspond one to one to the dialogue's "***" lines: the same
messages in the same order, with the same line numbers where the dialogue
gives one. The command line's additions to two messages (the name of a
duplicate symbol, the addresses of the capacity message) are left out of the
comparison, as are its notes and warnings.

    modes.py --binary PATH [--cases N] [--seed S] [--jobs J] [--keep DIR]
             [--minimise] [FILE.asm ...]

A source whose first statement is .EXTENDED is left out: the command line
reads it in the extended language. The sources are the given files, the hand-picked corner cases of the model's
generator, and N random sources from it.
"""

import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate  # noqa: E402
import harness  # noqa: E402

DIALOGUE_ERROR = re.compile(rb"^\*\*\* (.*) on line (\d+)!$")
DIALOGUE_TARGET = re.compile(rb"^\*\*\* (.*)!$")
CLI_ERROR = re.compile(rb"^prog\.asm:(\d+):(\d+): error: (.*)$")
CLI_FILE_ERROR = re.compile(rb"^prog\.asm: error: PRAM \d+ selects no program-memory file")
NO_LAYOUT = b"Invalid number of memory blocks - no output file generated!"


def run(binary, source, args, console_input):
    run = harness.run_binary(binary, {"prog.asm": source}, args, console_input)
    return run.status, run.stdout, run.stderr, run.files


def dialogue_errors(console):
    errors = []
    for line in console.split(b"\r\n"):
        # A pause's prompt stands in front of whatever the console shows next.
        line = line.replace(b"Press ENTER to continue...", b"")
        m = DIALOGUE_ERROR.match(line)
        if m:
            errors.append((m.group(1), int(m.group(2))))
            continue
        m = DIALOGUE_TARGET.match(line)
        if m:
            errors.append((m.group(1), None))
    return errors


def cli_errors(stderr):
    errors, no_layout = [], False
    for line in stderr.split(b"\n"):
        m = CLI_ERROR.match(line)
        if m:
            message = harness.message_of(m.group(3))
            errors.append((message, int(m.group(1))))
        elif CLI_FILE_ERROR.match(line):
            no_layout = True
    return errors, no_layout


def check(binary, source):
    """None when the modes agree, else the Difference."""
    D = harness.Difference
    d_status, d_out, d_err, d_files = run(binary, source, [], b"prog\n")
    c_status, c_out, c_err, c_files = run(binary, source, ["prog.asm"], b"")
    if d_status != 0 or d_err:
        return D("dialogue", "the dialogue failed: status %s, %r" % (d_status, d_err[:200]))
    if c_out:
        return D("standard output", "the command line wrote on standard output: %r" % c_out[:200])
    if d_files.keys() != c_files.keys():
        return D("files", "files differ: %s against %s" % (sorted(d_files), sorted(c_files)))
    for name in d_files:
        if d_files[name] != c_files[name]:
            return D(name, "%s differs" % name)
    d_errors = dialogue_errors(d_out)
    c_errors, no_layout = cli_errors(c_err)
    if len(d_errors) != len(c_errors):
        return D("error count", "%d errors in the dialogue, %d on the command line" % (len(d_errors), len(c_errors)))
    for (d_message, d_line), (c_message, c_line) in zip(d_errors, c_errors):
        expected = d_message
        if d_line is None:
            expected = d_message  # resolution: the message without "***" and "!"
        if expected != c_message or (d_line is not None and d_line != c_line):
            return D("error", "error %r on line %s against %r on line %s" % (d_message, d_line, c_message, c_line))
    if no_layout != (NO_LAYOUT in d_out):
        return D("memory-size error", "the memory-size error differs")
    want = 1 if d_errors or no_layout else 0
    if c_status != want:
        return D("status", "status %s, expected %d" % (c_status, want))
    return None


def opens_extended(source):
    """Whether the source's first statement is .EXTENDED: the command line then
    reads the extended language, and the dialogue base."""
    for line in source.split(b"\n"):
        text = line.split(b";", 1)[0].strip(bytes(range(33)))
        if text:
            word = text.split()[0] if text.split() else b""
            return word.upper() == b".EXTENDED"
    return False


def one(args):
    binary, label, source = args
    return label, source, None if opens_extended(source) else check(binary, source)


def main():
    ap = harness.parser(__doc__, cases=0, seed=1)
    ap.add_argument("files", nargs="*")
    args = ap.parse_args()
    binary = args.binary

    work = [(binary, label, source) for label, source in generate.labelled_sources(args.files, args.cases, args.seed)]

    report = harness.Report(args, shown=20)
    for label, source, diff in harness.in_parallel(one, work, args.jobs, 8):
        if diff is not None:
            report.add(label, diff, {"prog.asm": source},
                       differs_at=lambda files: harness.place_of(check(binary, files["prog.asm"])))
    return report.finish("%d sources, %d differing" % (len(work), report.differing))


if __name__ == "__main__":
    sys.exit(main())
