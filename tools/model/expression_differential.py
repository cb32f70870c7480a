#!/usr/bin/env python3
"""The extended language's expressions against the model.

Generates sources of expressions (`orvexasm --extended`) and requires the
model and the real binary to agree on the errors, the warned lines, the
listing and the program-memory file, byte for byte. The generator covers, as
compilers test `#if`:

- each pair of adjacent precedence levels in both orders (`a + b * c` and
  `a * b + c`, for every operator of either level), unary operators before
  binary ones, and parentheses;
- each literal form (decimal, $hex, #binary, 0x, 0b, h, characters and their
  escapes), names of constants, labels and DS names, ".", LOW, HIGH and
  DEFINED;
- wrap-around at plus and minus 2^31;
- each reader's bounds and one past them (8-bit, 16-bit, 4-bit constant,
  port, repeat count, targets), on values written out and on forward
  references evaluated after the last line;
- DW lists and strings, and expressions the reader refuses.

    expression_differential.py --binary PATH [--cases N] [--seed S] [--jobs J]
                               [--keep DIR] [--minimise]
"""

import os
import random
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import command_line_differential as cld  # noqa: E402
import harness  # noqa: E402
import orvex_model  # noqa: E402

LEVELS = [
    [b"||"], [b"&&"], [b"|"], [b"^"], [b"&"], [b"==", b"!="], [b"<", b"<=", b">", b">="],
    [b"<<", b">>"], [b"+", b"-"], [b"*", b"/", b"%"],
]
UNARY = [b"-", b"+", b"~", b"!"]
CONSTANTS = [(b"SMALL", 5), (b"BIG", 300), (b"MINUS7", -7), (b"MAXW", 65535), (b"ONE", 1)]
LATER = [(b"LATE_A", 3), (b"LATE_B", 200), (b"LATE_C", -2)]

# Each reader: the instruction text before the value, its lowest and highest value.
READERS = [
    (b"LDL R1, ", -128, 255), (b"LDH R2, ", -128, 255), (b"LOAD R3, ", -32768, 65535),
    (b"DW ", -32768, 65535), (b"TST R4, ", 0, 15), (b"OUT R5, ", 0, 127), (b"IN R6, ", 0, 127),
    (b"REP ", 2, 255),
]


def literal(rng, value):
    """The value as one of the literal forms, where the form can spell it."""
    forms = [b"%d" % value]
    if value >= 0:
        forms += [b"$%X" % value, b"0x%x" % value, b"0%Xh" % value, b"#" + bin(value)[2:].encode(),
                  b"0b" + bin(value)[2:].encode()]
    if 32 <= value <= 126 and value not in (39, 92):
        forms.append(b"'" + bytes([value]) + b"'")
    if 0 <= value <= 255:
        forms.append(b"'\\x%02X'" % value)
    escapes = {10: b"'\\n'", 13: b"'\\r'", 9: b"'\\t'", 0: b"'\\0'", 92: b"'\\\\'", 39: b"'\\''"}
    if value in escapes:
        forms.append(escapes[value])
    return rng.choice(forms)


def operand(rng, level):
    """A small operand that keeps / and % and the shifts meaningful most of the time."""
    choice = rng.random()
    if choice < 0.15:
        return rng.choice(CONSTANTS + LATER)[0]
    if choice < 0.2:
        return rng.choice([b".", b"start", b"buf", b"LOW(start)", b"HIGH(MAXW)", b"DEFINED(SMALL)",
                           b"DEFINED(LATE_A)", b"defined(nothing)"])
    if level == 7 and choice < 0.9:  # a shift's count
        return literal(rng, rng.randint(0, 33))
    return literal(rng, rng.choice([0, 1, 2, 3, 7, 13, 100, 255, 1000]))


def adjacent_pair(rng):
    """Two operators of adjacent levels, in either order: `a op b op c`."""
    level = rng.randrange(len(LEVELS) - 1)
    loose, tight = rng.choice(LEVELS[level]), rng.choice(LEVELS[level + 1])
    first, second = (loose, tight) if rng.random() < 0.5 else (tight, loose)
    a, b, c = operand(rng, level), operand(rng, level), operand(rng, level + 1)
    text = a + b" " + first + b" " + b + b" " + second + b" " + c
    if rng.random() < 0.2:
        text = rng.choice(UNARY) + text
    if rng.random() < 0.2:
        text = b"(" + text + b")" + b" " + rng.choice(rng.choice(LEVELS)) + b" " + operand(rng, 0)
    return text


def wrapping(rng):
    return rng.choice([
        b"2147483647+1", b"-2147483647-1-1", b"2147483647*2", b"-(-2147483647-1)",
        b"(-2147483647-1)/-1", b"(-2147483647-1)%-1", b"1<<31", b"(1<<31)>>31", b"~2147483647",
        b"0xFFFFFFFF+1", b"-0x80000000", b"4294967295*4294967295",
    ])


def bound(rng, low, high):
    """A value at a reader's bound or one past it, written as an expression."""
    value = rng.choice([low, high, low - 1, high + 1])
    split = rng.randint(-5, 5)
    return rng.choice([b"%d+%d" % (value - split, split), b"(%d)" % value, b"%d*1" % value,
                       b"LATE_ZERO+%d" % value])


def refused(rng):
    return rng.choice([b"(1+2", b"1 +", b"1/0", b"5%(3-3)", b"1<<32", b"1>>-1", b"R2+1", b"ACC*2",
                       b"DEFINED(5)", b"((((((((((((((((((((((((((((((((((1))))))))))))))))))))))))))))))))))",
                       b"--------------------------------1", b"---------------------------------1",
                       b"1 2", b"@", b"1 + @", b"LATE_REG+1", b"nowhere*2", b"CYCLE_A+1"])


def source(rng):
    lines = [b"ACC     REG R7", b"LATE_REG_USE_BEFORE EQU 1"]
    for name, value in CONSTANTS:
        lines.append(name + b" EQU " + b"%d" % value)
    lines.append(b"start:  NOP")
    lines.append(b"buf     DS 3")
    if rng.random() < 0.3:
        # A constant of more than 16 bits, known now or only after the last
        # line: each use checks its own range, the dump shows all 32 bits.
        lines.append(b"WIDE    EQU " + rng.choice([b"24000000", b"-100000", b"65536", b"-32769", b"65535",
                                                   b"-32768", b"LATE_A*100000", b"LATE_ZERO-40000"]))
        for _ in range(rng.randint(1, 3)):
            lines.append(b"        " + rng.choice([b"DW WIDE", b"LDL R1, WIDE", b"LOAD R2, WIDE>>16",
                                                   b"LOAD R3, WIDE & $FFFF", b"JMP WIDE", b"CALL WIDE",
                                                   b"TST R4, WIDE", b"REP WIDE / 1000000"]))
    for _ in range(rng.randint(4, 14)):
        reader, low, high = rng.choice(READERS)
        kind = rng.random()
        if kind < 0.45:
            value = adjacent_pair(rng)
        elif kind < 0.55:
            value = wrapping(rng)
        elif kind < 0.8:
            value = bound(rng, low, high)
        elif kind < 0.9:
            value = refused(rng)
        else:
            value = b", ".join(rng.choice([adjacent_pair(rng), b'"Hi!"', b"'A'", b'"\\t\\x41"', b'""'])
                               for _ in range(rng.randint(1, 4)))
            reader = b"DW "
        lines.append(b"        " + reader + value)
        if rng.random() < 0.15:
            lines.append(b"        " + rng.choice([b"JMP ", b"CALL ", b"JZ ", b"LDA R1, "])
                         + rng.choice([b"later+1", b".+2", b"start+300", b"65536", b"-1", b"later-1000",
                                       b"LOW(later)", b"later"]))
        if rng.random() < 0.05:
            lines.append(b"        " + rng.choice([b"ORG ", b"PRAM ", b"LBUF DS "]) + rng.choice(
                [b"LATE_A", b"16+0", b"2"]))
    lines.append(b"later:  NOP")
    for name, value in LATER:
        lines.append(name + b" EQU " + b"%d" % value)
    lines.append(b"LATE_ZERO EQU LATE_A-3")
    if rng.random() < 0.3:
        lines.append(b"CYCLE_A EQU CYCLE_B+1")
        lines.append(b"CYCLE_B EQU CYCLE_A")
    lines.append(b"LATE_REG REG R3")
    return b"\n".join(lines) + b"\n"


def check_batch(args):
    binary, labelled = args
    sources = [text for _label, text in labelled]
    results, _out = harness.run_batch(binary, sources, ["--extended"])
    differing = []
    for (label, text), (diagnostics, files) in zip(labelled, results):
        model = orvex_model.command_line(text, True)
        diff = cld.compare(model, cld.binary_view(diagnostics, files))
        if diff:
            differing.append((label, text, diff))
    return differing, len(labelled)


def main():
    ap = harness.parser(__doc__, cases=1000, seed=1)
    args = ap.parse_args()
    binary = args.binary
    labelled = [("expression source %d (seed %d)" % (i, args.seed),
                 source(random.Random(args.seed * 1000003 + i))) for i in range(args.cases)]
    report = harness.Report(args, shown=10, source_chars=2000)
    compared = 0
    for batch, n in harness.in_batches(check_batch, binary, labelled, args.jobs):
        report.add_batch(batch, check_batch, binary, lambda text: ("", text))
        compared += n
    return report.finish("%d sources compared; %d differing" % (compared, report.differing))


if __name__ == "__main__":
    sys.exit(main())
