"""What every differential driver of this folder shares: running the binary,
the process pool, the options --binary, --cases, --seed, --jobs, --keep and
--minimise, the minimising of a differing case, and the report.

A driver keeps only what is its own: how it makes its cases and how it
compares the two sides. It hands each difference to a Report, which prints
the first ones, keeps their files (--keep), cuts them down (--minimise),
counts them by place and gives the exit status.
"""

import argparse
import collections
import multiprocessing
import os
import re
import subprocess
import tempfile

RUN_TIMEOUT = 60      # seconds one run of one source may take
BATCH_TIMEOUT = 600   # seconds one command line over a batch of sources may take
BATCH = 100           # sources to one command line in run_batch()
FULL_DEVICE = "/dev/full"  # a device on which every write fails with "no space left"
MINIMISED_PER_PLACE = 3    # differences of one place that --minimise cuts down
TIMEOUT = "timeout"        # the status of a run that did not end in time

Run = collections.namedtuple("Run", "stdout stderr status files")
# Where two runs first differ (what minimising must keep) and how to say it.
Difference = collections.namedtuple("Difference", "place text")


# The command-line texts that say more than the model does, as patterns, and
# the model's words for them: the addresses of a full memory.
NAMED_MESSAGES = [(re.compile(pattern), message) for pattern, message in [
    (rb"Program memory exhausted \(.*\)", b"Program memory exhausted"),
]]


def message_of(text):
    """The message a command-line error text is, as the model says it."""
    for pattern, message in NAMED_MESSAGES:
        m = pattern.fullmatch(text)
        if m:
            return m.expand(message)
    return text


def place_of(difference):
    """The place of a Difference, None for none."""
    return difference.place if difference else None


def parser(description, cases, seed):
    """A parser of the options every driver takes, with the driver's own
    defaults; --binary comes back as an absolute path."""
    options = argparse.ArgumentParser(description=description, formatter_class=argparse.RawTextHelpFormatter)
    options.add_argument("--binary", required=True, type=os.path.abspath, help="the orvexasm binary to check")
    options.add_argument("--cases", type=int, default=cases, help="random cases (default %d)" % cases)
    options.add_argument("--seed", type=int, default=seed)
    options.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    options.add_argument("--keep", default=None, help="a folder for the files of differing cases")
    options.add_argument("--minimise", action="store_true",
                         help="cut differing cases down to what still differs in the same place")
    return options


def run_binary(binary, files, arguments=(), console_input=b"", timeout=RUN_TIMEOUT, dirs=(),
               full=(), stdout_full=False, links=None):
    """Runs the binary in a fresh temporary folder holding `files` (name ->
    bytes, names relative, str or bytes), folders standing at `dirs`, names
    linked to a full device at `full` and symbolic links `links` (name ->
    target); with `stdout_full` its standard output is such a device. The
    files it wrote come back by relative name, inputs and links left out; a
    run that does not end in time has the status TIMEOUT."""
    inputs = {os.fsdecode(name) for name in files} | {os.fsdecode(name) for name in full}
    with tempfile.TemporaryDirectory(prefix="orvexdiff") as tmp:
        for name, data in files.items():
            path = os.path.join(tmp, os.fsdecode(name))
            if os.sep in os.fsdecode(name):
                os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        for name in dirs:
            os.makedirs(os.path.join(tmp, name), exist_ok=True)
        for name in full:
            os.symlink(FULL_DEVICE, os.path.join(tmp, name))
        for name, target in (links or {}).items():
            path = os.path.join(tmp, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            os.symlink(target, path)
        sink = open(FULL_DEVICE, "wb") if stdout_full else None
        try:
            done = subprocess.run([binary] + list(arguments), input=console_input, cwd=tmp,
                                  stdout=sink or subprocess.PIPE, stderr=subprocess.PIPE,
                                  timeout=timeout)
            status, out, err = done.returncode, done.stdout or b"", done.stderr
        except subprocess.TimeoutExpired as e:
            status, out, err = TIMEOUT, e.stdout or b"", e.stderr or b""
        finally:
            if sink:
                sink.close()
        written = written_files(tmp, inputs)
    return Run(out, err, status, written)


def written_files(folder, inputs):
    """The files below the folder by relative name, those named in inputs and
    links left out."""
    written, pending = {}, [""]
    while pending:
        under = pending.pop()
        with os.scandir(os.path.join(folder, under)) as entries:
            for entry in entries:
                name = os.path.join(under, entry.name) if under else entry.name
                if entry.is_symlink() or name in inputs:
                    continue
                if entry.is_dir():
                    pending.append(name)
                else:
                    with open(entry.path, "rb") as f:
                        written[name] = f.read()
    return written


def run_batch(binary, sources, arguments):
    """Runs one command line over many sources (s0000.asm, ...); per source
    its lines on standard error (a line that names no source goes to every
    source) and the files it wrote by extension; and the standard output."""
    names = ["s%04d.asm" % index for index in range(len(sources))]
    run = run_binary(binary, dict(zip(names, sources)), list(arguments) + names,
                     timeout=BATCH_TIMEOUT)
    if run.status == TIMEOUT:
        raise RuntimeError("a batch of %d sources ran longer than %d s" % (len(sources), BATCH_TIMEOUT))
    diagnostics = {name: [] for name in names}
    for line in run.stderr.split(b"\n"):
        if not line:
            continue
        head = line.split(b":", 1)[0].decode("latin-1")
        if head in diagnostics:
            diagnostics[head].append(line)
        else:
            for name in names:
                diagnostics[name].append(line)
    files = {name: {} for name in names}
    for written, data in run.files.items():
        stem, dot, extension = written.partition(".")
        if stem + ".asm" in files:
            files[stem + ".asm"][dot + extension] = data
    return [(diagnostics[name], files[name]) for name in names], run.stdout


def in_batches(check_batch, binary, items, jobs):
    """check_batch((binary, batch)) for every batch of BATCH items, in
    parallel, in the items' order: the first of what it gives must be its
    differing items, each (label, source, Difference)."""
    return in_parallel(check_batch, [(binary, items[i:i + BATCH]) for i in range(0, len(items), BATCH)], jobs)


def alone(check_batch, binary, item):
    """The place where one item, in a batch of its own, differs; None where it does not."""
    differing = check_batch((binary, [item]))[0]
    return differing[0][2].place if differing else None


def in_parallel(function, items, jobs, chunksize=1, ordered=True):
    """function(item) for every item, in `jobs` processes: in the items'
    order, or with ordered=False as they finish."""
    with multiprocessing.Pool(jobs) as pool:
        mapped = pool.imap(function, items, chunksize) if ordered else \
            pool.imap_unordered(function, items, chunksize)
        for result in mapped:
            yield result


def split_lines(data):
    """The lines of data, each with its line feed."""
    lines = data.split(b"\n")
    return [line + b"\n" for line in lines[:-1]] + ([lines[-1]] if lines[-1] else [])


def shrink(parts, still):
    """Drops runs of parts, halving the run's length, while still(parts) holds."""
    chunk = max(1, len(parts) // 2)
    while chunk >= 1:
        i, changed = 0, False
        while i < len(parts):
            candidate = parts[:i] + parts[i + chunk:]
            if still(candidate):
                parts, changed = candidate, True
            else:
                i += chunk
        if not changed:
            chunk //= 2
    return parts


def minimise(files, differs_at, place):
    """Cuts each file down in turn (in the order given: the main file first,
    so that what it stops including shrinks to nothing), whole lines first
    and then bytes, while differs_at(files) still gives the same place;
    returns the files."""
    files = dict(files)
    for name in list(files):
        def still(parts, name=name):
            return differs_at({**files, name: b"".join(parts)}) == place
        lines = shrink(split_lines(files[name]), still)
        files[name] = b"".join(shrink([bytes([c]) for c in b"".join(lines)], still))
    return files


def folder_name(label):
    return re.sub(r"[^A-Za-z0-9.@-]+", "_", label).strip("_")[:120] or "case"


class Report:
    """The differences of a run of a driver: the first `shown` printed as they
    come (all of them with shown=None), each kept under --keep and cut down
    under --minimise, counted by place; finish() prints the summary line and
    gives the exit status."""

    def __init__(self, options, shown=None, source_chars=0):
        self.keep = options.keep
        self.minimising = options.minimise
        self.shown = shown
        self.source_chars = source_chars  # how much of a case's main source to print
        self.differing = 0
        self.by_place = {}
        self.reached = collections.Counter()

    def count(self, features):
        """Counts what a case reached."""
        self.reached.update(features)

    def add(self, label, difference, files=None, extras=None, differs_at=None, name=None):
        """One differing case: its label, its Difference, its files (name ->
        bytes, the main source first), what else a rerun needs (name -> bytes
        or text, kept beside the files) and, for --minimise, differs_at(files),
        the place where the case with other files differs (None if nowhere)."""
        self.differing += 1
        self.by_place[difference.place] = self.by_place.get(difference.place, 0) + 1
        shown = self.shown is None or self.differing <= self.shown
        if shown:
            print("%s: %s" % (label, difference.text))
            if self.source_chars and files:
                print(next(iter(files.values())).decode("latin-1")[:self.source_chars] + "\n")
        minimal = None
        if (self.minimising and differs_at is not None and files
                and self.by_place[difference.place] <= MINIMISED_PER_PLACE):
            minimal = minimise(files, differs_at, difference.place)
            for file_name in files:
                if minimal[file_name] != files[file_name] and shown:
                    print("  minimal %s: %r" % (os.fsdecode(file_name), minimal[file_name]))
        if self.keep:
            self.save(name or folder_name(label), label, difference, files or {}, extras or {},
                      minimal)

    def add_batch(self, differing, check_batch, binary, item_of):
        """The differing items of a batch that check_batch gave; item_of(source)
        makes the item that checks another source the same way."""
        for label, source, difference in differing:
            self.add(label, difference, {"prog.asm": source}, differs_at=lambda files: alone(
                check_batch, binary, item_of(files["prog.asm"])))

    def save(self, name, label, difference, files, extras, minimal):
        folder = os.path.join(self.keep, name)
        written = dict(files)
        for file_name, data in (minimal or {}).items():
            if data != files[file_name]:
                stem, extension = os.path.splitext(os.fsdecode(file_name))
                written[stem + ".min" + extension] = data
        written.update(extras)
        written["difference"] = "%s: %s\n" % (label, difference.text)
        for file_name, data in written.items():
            path = os.path.join(folder, os.fsdecode(file_name))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data.encode("latin-1") if isinstance(data, str) else data)

    def finish(self, summary):
        print(summary)
        return 1 if self.differing else 0
