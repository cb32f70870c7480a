#!/usr/bin/env python3
"""The two modes of one orvexasm binary against each other.

For each source the console dialogue (answer "prog") and the command line
(`orvexasm prog.asm`) run in fresh temporary directories. Their listings and
program-memory files must be byte-identical, and the command line's error
diagnostics must correspond one to one to the dialogue's "***" lines: the same
messages in the same order, with the same line numbers where the dialogue
gives one. The two modes word a message apart (the command line names the
word, the value, the expression), so each text is matched to its message's
identifier by the table that `print_messages --patterns` prints, each "{name}"
standing for any text, and the identifiers are compared. The command line's
notes and warnings are left out.

    modes.py --binary PATH --messages PRINT_MESSAGES [--cases N] [--seed S]
             [--jobs J] [--keep DIR] [--minimise] [FILE.asm ...]

A source whose first statement is .EXTENDED is left out: the command line
reads it in the extended language. The sources are the given files, the hand-picked corner cases of the model's
generator, and N random sources from it.
"""

import os
import re
import subprocess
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


# (identifier, the dialogue's text as a pattern, the command line's), from
# print_messages --patterns.
MESSAGES = []


def text_pattern(text):
    parts = re.split(rb"\{[^}]*\}", text)
    return re.compile(b".*".join(re.escape(part) for part in parts), re.S)


def load_messages(printer):
    table = subprocess.run([printer, "--patterns"], capture_output=True, check=True).stdout
    rows = []
    for line in table.split(b"\n"):
        if line:
            identifier, dialogue, command_line = line.split(b"\t")
            # A target's line is read without its "!".
            rows.append((identifier, text_pattern(dialogue.rstrip(b"!")), text_pattern(command_line)))
    return rows


def identifier_of(text, mode):
    """The message a mode's text is (mode 1: the dialogue, 2: the command
    line), or the text itself for none."""
    for row in MESSAGES:
        if row[mode].fullmatch(text):
            return row[0]
    return text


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
            message = m.group(3)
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
        # A resolution's line is the message without "***" and "!".
        if identifier_of(d_message, 1) != identifier_of(c_message, 2) or (d_line is not None and d_line != c_line):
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
    binary, messages, label, source = args
    if not MESSAGES:
        MESSAGES.extend(load_messages(messages))
    return label, source, None if opens_extended(source) else check(binary, source)


def main():
    ap = harness.parser(__doc__, cases=0, seed=1)
    ap.add_argument("--messages", required=True, help="the print_messages program")
    ap.add_argument("files", nargs="*")
    args = ap.parse_args()
    binary = args.binary
    MESSAGES.extend(load_messages(args.messages))

    work = [(binary, args.messages, label, source) for label, source in generate.labelled_sources(args.files, args.cases, args.seed)]

    report = harness.Report(args, shown=20)
    for label, source, diff in harness.in_parallel(one, work, args.jobs, 8):
        if diff is not None:
            report.add(label, diff, {"prog.asm": source},
                       differs_at=lambda files: harness.place_of(check(binary, files["prog.asm"])))
    return report.finish("%d sources, %d differing" % (len(work), report.differing))


if __name__ == "__main__":
    sys.exit(main())
