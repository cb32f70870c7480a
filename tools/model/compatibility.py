#!/usr/bin/env python3
"""The extended language's compatibility rule, tested on the real binary.

A clean source assembles in base with no error and no warning
(`orvexasm -Werror S` exits 0). For every clean source, `orvexasm --extended S`
must write the same listing (its title line aside) and the same program-memory
file, byte for byte, and be clean as well.

Two tests of the rule, both over the given files, the model generator's
corner cases and N of its random sources:

- the differential: every clean source, in base and with --extended;
- the converse: each clean source again with one fragment of the extended
  language's syntax inserted into one of its lines (M per source). Wherever
  the extended output differs from base, base must no longer be clean; so
  every mutated source that is still clean must assemble to the same files.

    compatibility.py --binary PATH [--cases N] [--mutations M] [--seed S]
                     [--jobs J] [--keep DIR] [--minimise] [FILE.asm ...]

The sources run in batches, many files to one command line, in temporary
directories (harness.run_batch). The exit status is 1 when any clean source
differed.
"""

import os
import random
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate  # noqa: E402
import harness  # noqa: E402

# New syntax of every kind: literals and spellings, operators and punctuation
# of the later parts, a second operand, a keyword in another case.
FRAGMENTS = [b"-1", b"x41", b"h", b"_B", b"'A'", b"(", b".", b"@x", b", 5", b"+1",
             b"0x41", b"0b1", b"41h", b"'\\n'", b"nop", b"r1", b"ldl r1, 5", b" ", b"*2",
             b"%", b"~", b"\"Hi\"", b"<<1", b"==", b"!", b"&", b"|", b"^", b"=", b">", b"\\",
             b"`", b"_", b"4294967296", b"$", b"#", b"12AB", b"jmp 5", b"ORG 3", b"x:"]
TITLE_END = b"\r\n"


def without_title(listing):
    end = listing.find(TITLE_END)
    return listing[end:] if end >= 0 else listing


def compare(base_files, extended_files):
    """None when the extended run wrote the same files, else what differs."""
    if sorted(base_files) != sorted(extended_files):
        return harness.Difference("files", "files %s against %s" % (sorted(base_files), sorted(extended_files)))
    for extension in base_files:
        a, b = base_files[extension], extended_files[extension]
        if extension == ".txt":
            a, b = without_title(a), without_title(b)
        if a != b:
            return harness.Difference(extension, "%s differs" % extension)
    return None


def clean_ones(binary, sources):
    """The sources that are clean in base, with the files they gave."""
    results, _out = harness.run_batch(binary, sources, ["-Werror"])
    return [(source, files) for source, (diagnostics, files) in zip(sources, results)
            if not diagnostics]


def check_batch(args):
    """Returns (label, source, what differs) for each clean source that differed,
    and the number of clean sources compared."""
    binary, labelled = args
    sources = [source for _label, source in labelled]
    clean = clean_ones(binary, sources)
    clean_set = {source for source, _files in clean}
    labels = {source: label for label, source in labelled}
    differing = []
    if clean:
        results, _out = harness.run_batch(binary, [source for source, _f in clean], ["-Werror", "--extended"])
        for (source, base_files), (diagnostics, files) in zip(clean, results):
            if diagnostics:
                differing.append((labels[source], source, harness.Difference(
                    "diagnostics", b"\n".join(diagnostics).decode("latin-1"))))
                continue
            diff = compare(base_files, files)
            if diff:
                differing.append((labels[source], source, diff))
    return differing, len(clean), [source for source in sources if source in clean_set]


def mutate(rng, source, count):
    """`count` copies of the source, each with one fragment inserted into one line."""
    lines = source.split(b"\n")
    out = []
    for _ in range(count):
        index = rng.randrange(len(lines))
        line = lines[index]
        comment = line.find(b";")
        limit = len(line) if comment < 0 else comment
        place = rng.choice([limit, rng.randint(0, limit)]) if limit > 0 else 0
        fragment = rng.choice(FRAGMENTS)
        changed = list(lines)
        changed[index] = line[:place] + fragment + line[place:]
        out.append(b"\n".join(changed))
    return out




def main():
    ap = harness.parser(__doc__, cases=0, seed=1)
    ap.add_argument("--mutations", type=int, default=0)
    ap.add_argument("files", nargs="*")
    args = ap.parse_args()
    binary = args.binary

    # One file name per source: duplicates would only cost time.
    seen, unique = set(), []
    for label, source in generate.labelled_sources(args.files, args.cases, args.seed):
        if source not in seen:
            seen.add(source)
            unique.append((label, source))

    report = harness.Report(args, shown=20, source_chars=2000)

    def item_of(source):
        return "", source

    first = list(harness.in_batches(check_batch, binary, unique, args.jobs))
    for batch, _n, _c in first:
        report.add_batch(batch, check_batch, binary, item_of)
    compared = sum(n for _b, n, _c in first)
    clean = [source for _b, _n, sources in first for source in sources]

    rng = random.Random(args.seed)
    mutated = []
    for number, source in enumerate(clean):
        for copy, changed in enumerate(mutate(rng, source, args.mutations)):
            if changed not in seen:
                seen.add(changed)
                mutated.append(("mutation %d of clean source %d" % (copy, number), changed))
    still_clean = 0
    for batch, n, _c in harness.in_batches(check_batch, binary, mutated, args.jobs):
        report.add_batch(batch, check_batch, binary, item_of)
        still_clean += n

    return report.finish("%d sources, %d clean compared; %d fragments inserted, %d of those sources "
                         "still clean compared; %d differing"
                         % (len(unique), compared, len(mutated), still_clean, report.differing))


if __name__ == "__main__":
    sys.exit(main())
