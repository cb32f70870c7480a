#!/usr/bin/env python3
"""The extended language's structure: the program against the model's
structure layer (model_structure.py).

Each random source of the generator is split into a main file, a library
file in a folder that it includes and a file the library includes beside
itself, with parts in conditional blocks on -D names; and in most sources
some runs of lines become macros (their operands parameters, their labels
local or made unique with \\@, some calling other macros, some calling
themselves up to the depth bound, some called with the wrong number of
arguments, some with conditionals and an .INCLUDE inside) called once or
more. The program runs on the files (with and without -D) and the model on
the same files: the errors (message, file, line, the column where the model
knows it, and every "in expansion of macro" note), the error count and the
program-memory file must be the same.

    structure_differential.py --binary PATH [--cases N] [--seed S] [--jobs J]
                              [--keep DIR] [--minimise] [--no-macros] [--pool-bounds]
    structure_differential.py --binary PATH --folder DIR [-D NAME ...]

--folder compares one run: the files of DIR, prog.asm its main file (a
folder that --keep wrote).
"""

import os
import random
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate  # noqa: E402
import harness  # noqa: E402
import model_structure  # noqa: E402
import structure_sources  # noqa: E402

DIAGNOSTIC = re.compile(rb"^(.+?):(\d+):(\d+): (error|warning|note): (.*)$")
NO_LAYOUT = re.compile(rb"^prog\.asm: error: PRAM \d+ selects no program-memory file")
EXPANSION_NOTE = b"in expansion of macro '"
EXPANSION_LOCAL = re.compile(rb"\.\d+@")
# What the model's run reached, counted over the runs compared.
FEATURES = [
    ("expanded", lambda errors, state: state.expansions > 0),
    ("clean with expansions", lambda errors, state: state.expansions > 0 and not errors),
    ("errors in expansions", lambda errors, state: any(e.notes for e in errors)),
    ("depth bound", lambda errors, state: any(e.message == b"Macro nesting too deep" for e in errors)),
    ("argument count", lambda errors, state: any(e.message.startswith(b"Wrong number of arguments") for e in errors)),
    ("local label of an expansion", lambda errors, state: any(
        EXPANSION_LOCAL.search(name) for name in state.run.sym_names[:state.run.symbol_count + 1])),
    ("include in an expansion", lambda errors, state: state.included_in_expansions > 0),
]


def binary_run(binary, files, defines):
    """The exit status, the errors (model_structure.Error) and the
    program-memory files of the program's run."""
    arguments = ["-D" + d.decode() for d in sorted(defines)] + ["prog.asm"]
    run = harness.run_binary(binary, files, arguments)
    errors = []
    latest = None  # the error or warning the notes that follow belong to
    for line in run.stderr.split(b"\n"):
        m = DIAGNOSTIC.match(line)
        if m and m.group(4) == b"note":
            note = m.group(5)
            kept = note.startswith(EXPANSION_NOTE) or (
                note.endswith(b" is defined here") and latest is not None
                and latest.message.startswith(b"Macro "))
            if latest is not None and kept:
                latest.notes.append((m.group(1), int(m.group(2)), int(m.group(3)), note))
            elif not kept:
                # The notes of a symbol's definition and of the memory are not
                # modelled, nor the suggestions ("did you mean ...?") and the
                # other notes with places, nor the notes that follow them.
                latest = None
            continue
        if m and m.group(4) == b"warning":
            latest = None
            continue
        if m:
            message = m.group(5)
            message = harness.message_of(message)
            latest = model_structure.Error(m.group(1), int(m.group(2)), int(m.group(3)), message, [])
            errors.append(latest)
        elif NO_LAYOUT.match(line):
            errors.append(model_structure.Error(b"prog.asm", None, None,
                                                b"PRAM selects no program-memory file", []))
            latest = None
        elif line:
            errors.append(model_structure.Error(b"", None, None, line, []))
            latest = None
    written = {ext: run.files["prog" + ext] for ext in (".ucf", ".orx") if "prog" + ext in run.files}
    return run.status, errors, written


def same_errors(model, real):
    if len(model) != len(real):
        return False
    for m, r in zip(model, real):
        if m.key(m.column is not None) != r.key(m.column is not None):
            return False
    return True


def column_differences(binary, state, model_errors, real_errors):
    """The columns of the statement assembler's errors on expanded rows,
    which the model does not know: the program's columns of the same errors
    on the expanded text alone, taken back through the row's map of columns,
    must be the columns it reports in the expansion. Only rows whose text
    alone draws the very errors it draws in the expansion count."""
    by_row = {}
    for m, r in zip(model_errors, real_errors):
        if m.row is not None and m.column is None and m.notes and state.places[m.row][2] is not None:
            by_row.setdefault(m.row, []).append((m, r))
    for m in model_errors:
        if m.row in by_row and m.column is not None:
            del by_row[m.row]  # an error of the structure layer on the row too
    if not by_row:
        return [], []
    rows = sorted(by_row)
    source = b".EXTENDED\n" + b"".join(state.texts[row] + b"\n" for row in rows)
    _status, alone, _files = binary_run(binary, {b"prog.asm": source}, set())
    on_line = {}
    for error in alone:
        on_line.setdefault(error.line, []).append(error)
    wrong = []
    checked = []
    for k, row in enumerate(rows):
        errors = on_line.get(k + 2, [])
        pairs = by_row[row]
        if [e.message for e in errors] != [m.message for m, _r in pairs]:
            continue
        columns = state.places[row][2]
        checked.append(row)
        for error, (_m, r) in zip(errors, pairs):
            expected = columns[min(error.column, len(columns)) - 1]
            if expected != r.column:
                wrong.append("%s: column %d in the expansion, %d expected (column %d of %r)"
                             % (r, r.column, expected, error.column, state.texts[row]))
    return wrong, checked


def row_substituted(state, row):
    columns = state.places[row][2]
    return columns is not None and any(b > a + 1 or b == a for a, b in zip(columns, columns[1:]))


def compare_run(binary, files, defines):
    """The model's run and the program's of the files, compared: the errors of
    both, whether the program-memory files are the same, where they differ
    (None where they agree), what the run reached and the columns mapped
    wrongly. None where the model reads more rows than it can."""
    try:
        model_errors, model_files, state = model_structure.first_pass(files, defines)
    except model_structure.TooManyRows:
        return None
    status, real_errors, real_files = binary_run(binary, files, defines)
    features = {name for name, test in FEATURES if test(model_errors, state)}
    place = None
    if status == harness.TIMEOUT:
        place = "timeout"
    elif not same_errors(model_errors, real_errors):
        at = first_difference(model_errors, real_errors)
        place = "errors %r / %r" % tuple(errors[at].message if at < len(errors) else None
                                         for errors in (model_errors, real_errors))
    elif real_files != model_files:
        place = "files"
    elif (status == 0) != bool(not model_errors):
        place = "status"
    columns, checked = ([], []) if place else column_differences(binary, state, model_errors, real_errors)
    if checked:
        features.add("columns of expanded rows checked")
    if any(row_substituted(state, row) for row in checked):
        features.add("columns of substituted rows checked")
    if columns:
        features.add("column mapped wrongly")
        place = "columns"
    return model_errors, real_errors, real_files == model_files, place, features, columns


def one_case(args):
    binary, seed, index, macros, bounds = args
    rng = random.Random(seed * 1000003 + index)
    source = generate.generate(rng)
    if source.count(b"\n") > 3000:
        return index, None
    files, features = structure_sources.split_source(rng, source, macros, bounds)
    defines = {d for d in (b"D1", b"D2") if rng.random() < 0.5}
    compared = compare_run(binary, files, defines)
    if compared is None:
        return index, None
    return index, (files, sorted(defines), features) + compared


def first_difference(model, real):
    for i, (m, r) in enumerate(zip(model, real)):
        if m.key(m.column is not None) != r.key(m.column is not None):
            return i
    return min(len(model), len(real))


def check_folder(binary, folder, defines):
    files = {name.encode(): data for name, data in harness.written_files(folder, ()).items()}
    model_errors, model_files, _state = model_structure.first_pass(files, defines)
    status, real_errors, real_files = binary_run(binary, files, defines)
    at = first_difference(model_errors, real_errors)
    for name, errors in (("model", model_errors), ("program", real_errors)):
        print("%s (%d errors):" % (name, len(errors)))
        for i, error in enumerate(errors):
            print("%s %s" % ("*" if i == at else " ", error))
    same = (same_errors(model_errors, real_errors) and model_files == real_files
            and (status == 0) == (not model_errors))
    print("program-memory files the same: %s; %s" % (model_files == real_files, "same" if same else "DIFFERENT"))
    return 0 if same else 1


def main():
    parser = harness.parser(__doc__, cases=300, seed=20261224)
    parser.add_argument("--shown", type=int, default=5, help="differing cases shown in full")
    parser.add_argument("--no-macros", action="store_true", help="split the sources without macros")
    parser.add_argument("--pool-bounds", action="store_true",
                        help="make sources at the bounds of the body and argument text too")
    parser.add_argument("--folder", default=None,
                        help="compare one run instead: the files of the folder, prog.asm the main file")
    parser.add_argument("-D", action="append", default=[], help="with --folder: a -D name")
    options = parser.parse_args()
    binary = options.binary
    if options.folder:
        return check_folder(binary, options.folder, {d.encode() for d in options.D})
    bounds = structure_sources.BOUNDS + (structure_sources.POOL_BOUNDS if options.pool_bounds else [])
    jobs = [(binary, options.seed, i, not options.no_macros, bounds) for i in range(options.cases)]
    compared = 0
    report = harness.Report(options, shown=options.shown)
    for index, result in harness.in_parallel(one_case, jobs, options.jobs, chunksize=4, ordered=False):
        if result is None:
            continue
        files, defines, features, model_errors, real_errors, files_same, place, reached, columns = result
        compared += 1
        report.count(set(features) | reached)
        if place is None:
            continue
        at = first_difference(model_errors, real_errors)
        text = ("%d errors in the model, %d in the program; files the same: %s; first difference at "
                "error %d:\n  model   %s\n  program %s"
                % (len(model_errors), len(real_errors), files_same, at, model_errors[at:at + 2],
                   real_errors[at:at + 2]))
        text += "".join("\n  " + line for line in columns[:3])
        defined = set(defines)

        def differs_at(other):
            again = compare_run(binary, other, defined)
            return again[3] if again else None
        report.add("case %d (seed %d), -D %s" % (index, options.seed, defines), harness.Difference(place, text),
                   files, {"defines": " ".join("-D" + d.decode() for d in defines) + "\n"}, differs_at,
                   "case%06d" % index)
    print("features reached: " + ", ".join("%s %d" % item for item in sorted(report.reached.items())))
    return report.finish("%d sources in several files compared; %d differing" % (compared, report.differing))


if __name__ == "__main__":
    sys.exit(main())
