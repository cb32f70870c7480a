"""The model's structure layer: the extended language's first pass over the
files of a run, for the command line.

first_pass() reads a main file and what it includes line by line, as the
program does: .INCLUDE, the conditionals (.IFDEF, .IFNDEF, .IF, .ELSEIF,
.ELSE, .ENDIF, on -D names and on the symbols defined by then), .ERROR,
and macros (.MACRO ... .ENDM, calls, the substitution of \\param and \\@,
expansions inside expansions up to the depth bound, local labels of an
expansion). Every row it makes goes to the model's statement assembler in
the order the program assembles them, with the symbols as the earlier rows
left them, so that .IF sees the values the program sees.

The result is the errors in the program's order, each with its file, line,
column where the layer knows it (its own errors, and every note) and the
notes that follow it on the command line, and the program-memory file.
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import orvex_model  # noqa: E402
from orvex_model import DATA, UNDEF, MNEMONIC_INDEX, MAX_LINE, MAX_NAME  # noqa: E402

MAIN = b"prog.asm"
MAX_INCLUDE_DEPTH = 8        # included files open inside one another
MAX_INCLUSIONS = 128         # .INCLUDE directives that open a file, in a run
MAX_SOURCE_FILES = 16        # with the main file
MAX_CONDITION_DEPTH = 16
MAX_MACROS = 64
MAX_PARAMETERS = 8
MAX_MACRO_DEPTH = 16
MAX_EXPANSIONS = 4096
MACRO_TEXT_SIZE = 65536
MAX_MACRO_LINES = 4096
ARGUMENT_TEXT_SIZE = 65536
MAX_EXTRA_ROWS = 8192        # rows from included files and expansions
ROWS = 4096 + MAX_EXTRA_ROWS + 2

NAME_START = frozenset(b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_")
NAME_CHARS = NAME_START | frozenset(b"0123456789")
RESERVED = frozenset(name.upper() for name in MNEMONIC_INDEX if name != b" ")
OPENERS = (b".IFDEF", b".IFNDEF", b".IF")


class TooManyRows(Exception):
    """More rows than the model's line map holds."""


def found_word(text, pos):
    """What stands where a word is missing, as the command line says it."""
    stop = pos
    while stop < len(text) and text[stop] > 32 and text[stop] not in b";,":
        stop += 1
    if stop == pos and text[pos:pos + 1] == b",":
        stop = pos + 1
    return b", found '" + text[pos:stop] + b"'" if stop > pos else b""


def skip_blanks(text, pos):
    while pos < len(text) and text[pos] <= 32:
        pos += 1
    return pos


def word_end(text, pos):
    while pos < len(text) and text[pos] in NAME_CHARS:
        pos += 1
    return pos


DIRECTIVES = OPENERS + (b".ELSEIF", b".ELSE", b".ENDIF", b".INCLUDE", b".ERROR", b".WARNING",
                        b".MACRO", b".ENDM")


def directive_word(text):
    """The structure's directive a line holds, in upper case, its column, and
    the column of a colon label before it (0 without one); b"" for none."""
    start = skip_blanks(text, 0)
    label = 0
    end = word_end(text, start + 1 if text[start:start + 1] == b"@" else start)
    colon = skip_blanks(text, end)
    if end > start and colon < len(text) and text[colon] == 0x3A:
        label, start = start + 1, skip_blanks(text, colon + 1)
    word = text[start:word_end(text, start + 1)].upper() if text[start:start + 1] == b"." else b""
    if word not in DIRECTIVES:
        return b"", 0, 0
    return word, start + 1, label


def quoted_end(text, pos):
    """The position after the string or character literal opened at pos (or
    the end of the line when it does not close); a backslash escapes the
    character after it."""
    quote = text[pos]
    pos += 1
    while pos < len(text):
        if text[pos] == 0x5C:
            pos += 2
            continue
        if text[pos] == quote:
            return pos + 1
        pos += 1
    return len(text)


def references(text):
    """The \\word and \\@ of a body line that stand outside strings, character
    literals and the comment: (position of the backslash, word, end)."""
    found = []
    pos = 0
    while pos < len(text):
        c = text[pos]
        if c in (0x22, 0x27):
            pos = quoted_end(text, pos)
        elif c == 0x3B:
            break
        elif c == 0x5C:
            end = word_end(text, pos + 1)
            if end == pos + 1 and end < len(text) and text[end] == 0x40:
                end += 1
            # A backslash before anything else names nothing: it stays as written.
            if end > pos + 1:
                found.append((pos, text[pos + 1:end], end))
            pos = max(end, pos + 1)
        else:
            pos += 1
    return found


def substitute(text, parameters, arguments, number):
    """The expanded line and, per character of it and one past its end, the
    column of the body line it stands for."""
    out = bytearray()
    columns = []
    pos = 0
    for at, word, end in references(text):
        if word == b"@":
            value = b"%d" % number
        elif word in parameters:
            value = arguments[parameters.index(word)]
        else:
            continue
        out += text[pos:at]
        columns += range(pos + 1, at + 1)
        out += value
        columns += [at + 1] * len(value)
        pos = end
    out += text[pos:]
    columns += range(pos + 1, len(text) + 2)
    return bytes(out), columns


def split_arguments(text, pos):
    """The arguments of a call from pos on: up to a comment, split at commas
    outside parentheses, strings and character literals, blanks around each
    removed. No text at all is no argument."""
    pieces = []
    depth = 0
    start = pos
    while pos < len(text):
        c = text[pos]
        if c in (0x22, 0x27):
            pos = quoted_end(text, pos)
            continue
        if c == 0x3B:
            break
        if c == 0x28:
            depth += 1
        elif c == 0x29:
            depth = max(0, depth - 1)  # a ")" that closes nothing opens nothing either
        elif c == 0x2C and depth == 0:
            pieces.append(text[start:pos])
            start = pos + 1
        pos += 1
    pieces.append(text[start:pos])
    blanks = bytes(range(33))
    pieces = [piece.strip(blanks) for piece in pieces]
    return [] if len(pieces) == 1 and not pieces[0] else pieces


class Error:
    """One error as the command line shows it: where, what, and the notes
    after it, each (file, line, column, text)."""

    def __init__(self, path, line, column, message, notes, row=None):
        self.row = row                # the model's row, for a look at its text
        self.path = path
        self.line = line
        self.column = column          # None where the layer does not know it
        self.message = message
        self.notes = notes

    def key(self, with_column):
        return (self.path, self.line, self.column if with_column else None, self.message,
                tuple(self.notes))

    def __repr__(self):
        column = b"?" if self.column is None else b"%d" % self.column
        text = b"%s:%d:%s: %s" % (self.path, self.line or 0, column, self.message)
        for path, line, col, note in self.notes:
            text += b" | %s:%d:%d: %s" % (path, line, col, note)
        return text.decode("latin-1")


class StructuredRun(orvex_model.Run):
    """The model's run with a row's place and its expansion's scope for local
    labels, and the row of each error found after the last line."""

    def __init__(self):
        super().__init__({}, b"")
        self.cli = True
        self.extended = True
        self.base_name = b"C:\\prog"
        self.line_address = [0] * ROWS
        self.line_words = [0] * ROWS
        self.expansion_scope = None   # b"NAME.N" while an expanded row is assembled
        self.resolving = 0

    def resolution_error(self, text):
        self.error_count += 1
        self.diagnostics.append(("error", text, self.slot_line[self.resolving]))

    def local_label_token(self):
        if self.expansion_scope is None:
            return super().local_label_token()
        line = self.line
        start = pos = self.scan
        pos += 1
        while pos < len(line) and (line[pos] in NAME_CHARS):
            pos += 1
        own = line[start:pos]
        if len(own) == 1 or own[1] in orvex_model.DIGITS:
            self.report_error(self.syntax_error(own))
            return orvex_model.Token(orvex_model.TK_ERROR)
        self.scan = pos
        full = self.expansion_scope + own
        if len(own) > MAX_NAME:  # what the source wrote counts, not the expansion's number
            self.report_error(b"Name too long: '" + own + b"' has more than 32 characters")
            return orvex_model.Token(orvex_model.TK_ERROR)
        return self.symbol_token(full)


class FileSource:
    """A file being read: the main file or an included one."""

    def __init__(self, path, data):
        self.path = path
        self.folder = path.rsplit(b"/", 1)[0] + b"/" if b"/" in path else b""
        self.lines = orvex_model.read_source_lines(data)
        self.next = 0


class Expansion:
    """An expansion being read: its body lines, substituted as they are read."""

    def __init__(self, macro, number, arguments, call_row, call):
        self.macro = macro
        self.number = number
        self.arguments = arguments
        self.call_row = call_row
        self.call = call              # the note at the call: (file, line, column, text)
        self.next = 0
        # An .INCLUDE in a body is looked for beside the file that defined the macro.
        self.folder = macro["folder"]


class FirstPass:
    def __init__(self, files, defines):
        self.files = files
        self.run = StructuredRun()
        self.places = [None] * ROWS   # per row: (file, line, columns of an expanded row, notes)
        self.texts = [None] * ROWS
        self.extra = {}               # index in the diagnostics -> (column, notes of its own)
        self.sources = []
        self.forward_conditions = []  # (row, first symbol not yet defined) of each such condition
        self.conditions = []          # open blocks, innermost last
        self.macros = {}
        self.definition = None        # the macro being defined
        self.body_text = 0
        self.body_lines = 0
        self.expansions = 0
        self.argument_text = 0
        self.inclusions = 0
        self.included_in_expansions = 0
        self.files_read = [MAIN]
        self.extra_rows = 0
        self.rows_run_out = False     # past the bound no more files or expansions are read
        for name in sorted(defines):
            symbol = self.run.symbol_token(name).value
            self.run.define(symbol, DATA, 1)

    # -- reports --------------------------------------------------------------

    def error(self, row, column, message, notes=()):
        """An error of this layer at a row: the column in the row's text."""
        run = self.run
        run.error_count += 1
        run.diagnostics.append(("error", message, row))
        self.extra[len(run.diagnostics) - 1] = (column, list(notes))

    def place(self, row, column):
        """The file, line and column that a column of a row stands for."""
        path, line, columns, _notes = self.places[row]
        if column is not None and columns is not None:
            column = columns[min(column, len(columns)) - 1]
        return path, line, column

    def errors(self):
        found = []
        for index, (kind, message, row) in enumerate(self.run.diagnostics):
            if kind != "error":
                continue
            if row is None:
                found.append(Error(MAIN, None, None, message, []))
                continue
            column, own = self.extra.get(index, (None, []))
            path, line, column = self.place(row, column)
            found.append(Error(path, line, column, message, own + list(self.places[row][3]), row))
        return found

    # -- the sources ------------------------------------------------------------

    def level(self):
        return len(self.sources)

    def expansion_depth(self):
        return sum(isinstance(s, Expansion) for s in self.sources)

    def skipping(self):
        return bool(self.conditions) and not self.conditions[-1]["assembled"]

    def read_row(self):
        """The next row: (text, file, line, columns, notes, expansion), or None
        at the end of the top source."""
        source = self.sources[-1]
        if isinstance(source, FileSource):
            if source.next >= len(source.lines):
                return None
            source.next += 1
            return source.lines[source.next - 1], source.path, source.next, None, (), None
        body = source.macro["body"]
        if source.next >= len(body):
            return None
        line, text = body[source.next]
        source.next += 1
        macro = source.macro
        expanded, columns = substitute(text, macro["parameters"], source.arguments, source.number)
        notes = [source.call]
        # The notes of the enclosing expansions follow, innermost first.
        notes += list(self.places[source.call_row][3])
        return expanded, macro["path"], line, columns, tuple(notes), source

    def end_source(self):
        """The end of the top source: the blocks it left open, and a
        definition its file left open, are reported."""
        source = self.sources[-1]
        level = self.level()
        run = self.run
        for block in [b for b in self.conditions if b["level"] == level]:
            self.error(block["row"], block["column"],
                       block["opener"] + b" without .ENDIF before the end of its file")
        self.conditions = [b for b in self.conditions if b["level"] < level]
        if self.definition is not None and self.definition["level"] == level:
            self.error(self.definition["row"], self.definition["column"],
                       b".MACRO without .ENDM before the end of its file")
            self.definition = None
        self.sources.pop()
        if self.sources:
            # a scope opened inside the file or the expansion ends with it
            run.local_scope = source.outer_scope
        if isinstance(source, FileSource) and self.sources:
            run.statement_seen = True

    def run_pass(self):
        run = self.run
        self.sources.append(FileSource(MAIN, self.files[MAIN]))
        row = 0
        while self.sources:
            got = self.read_row()
            if got is None:
                self.end_source()
                continue
            text, path, line, columns, notes, expansion = got
            if len(self.sources) > 1:
                if self.extra_rows == MAX_EXTRA_ROWS:
                    self.cut_short()
                    continue
                self.extra_rows += 1
            row += 1
            if row >= ROWS:
                raise TooManyRows
            self.places[row] = (path, line, columns, notes)
            self.texts[row] = text
            run.line_number = row
            run.line_address[row] = -1
            run.line_words[row] = 0
            if len(self.sources) == 1 and line >= orvex_model.LINE_MAP_SIZE:
                # The main file's lines past the line map are read, not assembled.
                if line == orvex_model.LINE_MAP_SIZE:
                    self.error(row, 1, b"Too many source lines")
                continue
            self.row(row, text, expansion)
        for at, symbol in self.forward_conditions:
            if symbol and run.sym_kinds[symbol] == UNDEF:
                self.error(at, None, b"Undefined symbol '" + run.sym_names[symbol]
                           + b"' in a condition (.IFDEF tells whether a name is defined)")
            else:
                self.error(at, None, b"Forward reference not allowed here")
        if run.kept:
            run.resolve_kept()
        run.resolve_addresses()
        run.encode_words()

    # -- one row ----------------------------------------------------------------

    def cut_short(self):
        """No more rows from included files and expansions: the files and
        expansions being read end where they are, reported at the outermost
        one's directive or call, without the blocks they left open."""
        outer = self.sources[1]
        self.rows_run_out = True
        self.conditions = [b for b in self.conditions if b["level"] == 1]
        if self.definition is not None and self.definition["level"] > 1:
            self.definition = None
        self.run.local_scope = outer.outer_scope
        del self.sources[1:]
        self.error(outer.opened_row, outer.opened_column, b"Too many lines from included files and "
                   b"macro expansions (at most 8192); the rest is not read")
        self.run.statement_seen = True

    def row_skipped(self, word):
        """Whether a row is skipped: a conditional's row by the block around
        it, .ELSE, .ELSEIF and .ENDIF by the lines around their own block."""
        if word in OPENERS or word not in (b".ELSEIF", b".ELSE", b".ENDIF"):
            return self.skipping()
        top = self.conditions[-1] if self.conditions else None
        return top is not None and top["level"] == self.level() and not top["outer"]

    def row(self, row, text, expansion):
        run = self.run
        word, column, label = directive_word(text)
        if self.definition is not None and word not in (b".MACRO", b".ENDM"):
            word = b""  # a line of the body
        conditional = word in OPENERS or word in (b".ELSEIF", b".ELSE", b".ENDIF")
        skipped = self.row_skipped(word)
        if label and word and not skipped:
            # No directive has an address; it still acts, so that its block is read as one.
            self.error(row, label, b"A label cannot stand before this directive")
        if expansion is not None and len(text) > MAX_LINE and not skipped:
            self.error(row, 1, b"Line too long after macro expansion (more than 132 characters)")
            return
        if self.definition is not None:
            self.definition_row(row, text, word, column)
            return
        if conditional:
            self.conditional(row, text, word, column)
            run.statement_seen = True
            return
        if self.skipping():
            return
        if word == b".MACRO":
            self.open_definition(row, text, column)
            run.statement_seen = True
            return
        if word == b".ENDM":
            self.error(row, column, b".ENDM without .MACRO")
            run.statement_seen = True
            return
        if word == b".INCLUDE":
            self.include(row, text, column)
            return
        if word == b".ERROR":
            self.source_error(row, text, column)
            run.statement_seen = True
            return
        if word == b".WARNING":
            run.statement_seen = True
            return
        call = self.call_at(text)
        if call is not None:
            self.call(row, text, expansion, *call)
            run.statement_seen = True
            return
        self.assemble(text, expansion)

    def assemble(self, text, expansion):
        run = self.run
        run.line = text
        run.expansion_scope = (expansion.macro["name"] + b".%d" % expansion.number
                               if expansion is not None else None)
        if text:
            rest = text.lstrip(bytes(range(33)))
            statement = bool(rest) and rest[0] != 0x3B
            run.assemble_statement()
            if statement:
                run.statement_seen = True
        run.expansion_scope = None

    def source_error(self, row, text, column):
        pos = skip_blanks(text, column - 1 + len(b".ERROR"))
        close = text.find(b'"', pos + 1) if pos < len(text) and text[pos] == 0x22 else -1
        if close < 0:
            self.error(row, pos + 1, b"Missing text in double quotes" + found_word(text, pos))
            return
        after = skip_blanks(text, close + 1)
        if after < len(text) and text[after] != 0x3B:
            self.error(row, after + 1, orvex_model.text_after(text[after:]))
            return
        self.error(row, column, text[pos + 1:close])

    # -- conditionals -------------------------------------------------------------

    def rest_is_empty(self, row, text, pos):
        pos = skip_blanks(text, pos)
        if pos >= len(text) or text[pos] == 0x3B:
            return True
        self.error(row, pos + 1, orvex_model.text_after(text[pos:]))
        return False

    def condition(self, row, text, pos):
        """The value of .IF and .ELSEIF, through the model's expressions."""
        run = self.run
        run.line = text
        run.scan = pos
        run.place = orvex_model.PLACE_VALUE
        run.statement_address = run.paddr
        before = run.error_count
        outcome, value, _symbol = run.read_expression()
        if outcome == "missing":
            if run.error_count == before:
                self.error(row, run.scan + 1, b"Missing expression" + found_word(text, run.scan))
            return False
        if outcome == "forward":
            # whether the name is defined later or nowhere is said after the last line
            first = next((v for k, v in run.x_nodes if k == "symbol" and run.sym_kinds[v] == UNDEF), 0)
            self.forward_conditions.append((row, first))
            return False
        if outcome == "failed" or run.error_count != before:
            return False
        return self.rest_is_empty(row, text, run.scan) and value != 0

    def conditional(self, row, text, word, column):
        level = self.level()
        pos = word_end(text, column)
        top = self.conditions[-1] if self.conditions else None
        if word in OPENERS:
            outer = not self.skipping()
            if len(self.conditions) == MAX_CONDITION_DEPTH:
                if outer:
                    self.error(row, column, b"Conditional nesting too deep (at most 16 blocks inside one another)")
                return
            value = False
            if outer and word == b".IF":
                value = self.condition(row, text, pos)
            elif outer:
                start = skip_blanks(text, pos)
                end = word_end(text, start) if start < len(text) and text[start] in NAME_START else start
                if end == start:
                    ended = start >= len(text) or text[start] == 0x3B
                    self.error(row, len(text) + 1 if ended else start + 1, b"Missing name" + found_word(text, start))
                elif self.rest_is_empty(row, text, end):
                    name = text[start:end]
                    if len(name) > MAX_NAME:
                        name = name[:MAX_NAME - 1] + name[-1:]
                    symbol = self.run.sym_index.get(name)
                    value = symbol is not None and self.run.sym_kinds[symbol] != UNDEF
            assembled = outer and value != (word == b".IFNDEF")
            self.conditions.append({"row": row, "column": column, "level": level, "outer": outer,
                                    "assembled": assembled, "taken": assembled, "else": False,
                                    "opener": word})
            return
        if top is None or top["level"] != level:
            self.error(row, column, word + b" without .IF, .IFDEF or .IFNDEF in this file")
            return
        skipped = not top["outer"]
        if word != b".ELSEIF" and not skipped:
            self.rest_is_empty(row, text, pos)  # reported, and the directive still acts
        if word == b".ENDIF":
            self.conditions.pop()
            return
        if top["else"]:
            if not skipped:
                self.error(row, column, word + b" after .ELSE in one block")
            return
        if word == b".ELSE":
            top["else"] = True
            top["assembled"] = not skipped and not top["taken"]
        else:
            top["assembled"] = not skipped and not top["taken"] and self.condition(row, text, pos)
        top["taken"] = top["taken"] or top["assembled"]

    # -- .INCLUDE -------------------------------------------------------------------

    def include(self, row, text, column):
        run = self.run
        run.statement_seen = True
        pos = skip_blanks(text, word_end(text, column))
        close = text.find(b'"', pos + 1) if pos < len(text) and text[pos] == 0x22 else -1
        if close <= pos + 1:
            self.error(row, pos + 1, b"Missing file name in double quotes" + found_word(text, pos))
            return
        after = skip_blanks(text, close + 1)
        if after < len(text) and text[after] != 0x3B:
            self.error(row, after + 1, orvex_model.text_after(text[after:]))
            return
        name = text[pos + 1:close]
        if self.rows_run_out:
            return
        files_open = sum(isinstance(s, FileSource) for s in self.sources)
        if files_open - 1 == MAX_INCLUDE_DEPTH:
            self.error(row, pos + 1, b"Include nesting too deep (at most 8 files inside one another)")
            return
        if self.inclusions == MAX_INCLUSIONS:
            self.error(row, pos + 1, b"Too many includes (at most 128 in a run)")
            return
        path = name if name.startswith(b"/") else self.sources[-1].folder + name
        if path not in self.files:
            self.error(row, pos + 1, b"Include file '%s' not found (tried '%s')" % (name, path))
            return
        if any(isinstance(s, FileSource) and s.path == path for s in self.sources):
            self.error(row, pos + 1, b"Recursive include '" + name + b"'")
            return
        if path not in self.files_read:
            if len(self.files_read) == MAX_SOURCE_FILES:
                self.error(row, pos + 1, b"Too many source files (at most 16 with the main file)")
                return
            self.files_read.append(path)
        self.inclusions += 1
        self.included_in_expansions += self.expansion_depth() > 0
        self.sources.append(FileSource(path, self.files[path]))
        self.sources[-1].opened_row, self.sources[-1].opened_column = row, pos + 1
        self.sources[-1].outer_scope = run.local_scope
        # An included file may open with .EXTENDED, as the main file may.
        run.statement_seen = False

    # -- macro definitions -----------------------------------------------------------

    def open_definition(self, row, text, column):
        """The .MACRO line: a definition opens up to its .ENDM, and defines the
        macro when this line is sound."""
        definition = {"row": row, "column": column, "level": self.level(), "sound": False,
                      "name": None, "parameters": [], "body": []}
        self.definition = definition
        pos = skip_blanks(text, word_end(text, column))
        if pos >= len(text) or text[pos] not in NAME_START:
            self.error(row, pos + 1, b"Missing macro name" + found_word(text, pos))
            return
        end = word_end(text, pos)
        name = text[pos:end]
        name_column = pos + 1
        if len(name) > MAX_NAME:
            self.error(row, pos + 1, b"Name too long: '" + name + b"' has more than 32 characters")
            return
        if name.upper() in RESERVED:
            self.error(row, pos + 1, b"Macro name '" + name + b"' is a mnemonic or directive")
            return
        if name in self.macros:
            first = self.macros[name]
            self.error(row, pos + 1, b"Macro '" + name + b"' is defined twice",
                       [first["at"] + (b'"' + name + b'" is defined here',)])
            return
        if len(self.macros) == MAX_MACROS:
            self.error(row, pos + 1, b"Too many macros (at most 64)")
            return
        parameters = []
        pos = skip_blanks(text, end)
        if pos < len(text) and text[pos] != 0x3B:
            while True:
                if pos >= len(text) or text[pos] not in NAME_START:
                    self.error(row, pos + 1, b"Missing parameter name" + found_word(text, pos))
                    return
                end = word_end(text, pos)
                parameter = text[pos:end]
                if len(parameter) > MAX_NAME:
                    self.error(row, pos + 1, b"Name too long: '" + parameter + b"' has more than 32 characters")
                    return
                if parameter in parameters:
                    self.error(row, pos + 1, b"Parameter '" + parameter + b"' is named twice")
                    return
                if len(parameters) == MAX_PARAMETERS:
                    self.error(row, pos + 1, b"Too many macro parameters (at most 8)")
                    return
                parameters.append(parameter)
                pos = skip_blanks(text, end)
                if pos >= len(text) or text[pos] == 0x3B:
                    break
                if text[pos] != 0x2C:
                    stop = pos + 1
                    while stop < len(text) and text[stop] in NAME_CHARS:
                        stop += 1
                    self.error(row, pos + 1, b"Missing comma, found '" + text[pos:stop] + b"'")
                    return
                pos = skip_blanks(text, pos + 1)
        path, line, _column = self.place(row, None)
        definition.update({"sound": True, "name": name, "parameters": parameters, "path": path,
                           "folder": self.sources[-1].folder, "at": (path, line, name_column)})

    def definition_row(self, row, text, word, column):
        definition = self.definition
        if word == b".ENDM":
            self.definition = None
            self.rest_is_empty(row, text, word_end(text, column))
            if definition["sound"]:
                self.macros[definition["name"]] = definition
            return
        if word == b".MACRO":
            self.error(row, column, b".MACRO inside a macro definition")
            return
        if not definition["sound"]:
            return
        for at, found, _end in references(text):
            if found != b"@" and found not in definition["parameters"]:
                self.error(row, at + 1, b"Unknown macro parameter '\\" + found + b"'")
        if self.body_text + len(text) > MACRO_TEXT_SIZE or self.body_lines == MAX_MACRO_LINES:
            # The macro is not defined; the lines up to its .ENDM are still its.
            self.error(row, 1, b"Macro bodies too long (at most 65536 characters and 4096 lines in a run)")
            definition["sound"] = False
            self.body_text -= sum(len(kept) for _line, kept in definition["body"])
            self.body_lines -= len(definition["body"])
            return
        self.body_text += len(text)
        self.body_lines += 1
        _path, line, _column = self.place(row, None)
        definition["body"].append((line, text))

    # -- calls -------------------------------------------------------------------------

    def call_at(self, text):
        """(macro, column of its name, where the arguments begin, end of the
        label or 0) when the row calls a macro."""
        pos = skip_blanks(text, 0)
        label_end = 0
        start = pos + 1 if pos < len(text) and text[pos] == 0x40 else pos
        if start < len(text) and text[start] in NAME_START:
            end = word_end(text, start)
            after = skip_blanks(text, end)
            if after < len(text) and text[after] == 0x3A:
                label_end = after + 1
                pos = skip_blanks(text, after + 1)
        if pos >= len(text) or text[pos] not in NAME_START:
            return None
        end = word_end(text, pos)
        macro = self.macros.get(text[pos:end])
        if macro is None:
            return None
        # In "NAME EQU 5" the operation is EQU: NAME is the symbol it defines.
        after = skip_blanks(text, end)
        if text[after:word_end(text, after)].upper() in (b"EQU", b"REG", b"DS"):
            return None
        return macro, pos + 1, end, label_end

    def call(self, row, text, expansion, macro, column, arguments_at, label_end):
        if label_end:
            # The label is defined as a label-only line defines it.
            self.assemble(text[:label_end], expansion)
        if self.rows_run_out:
            return
        arguments = split_arguments(text, arguments_at)
        name = macro["name"]
        if len(arguments) != len(macro["parameters"]):
            self.error(row, column, b"Wrong number of arguments for macro '%s': %d given, %d expected"
                       % (name, len(arguments), len(macro["parameters"])))
            return
        if self.expansion_depth() == MAX_MACRO_DEPTH:
            self.error(row, column, b"Macro nesting too deep")
            return
        if self.expansions == MAX_EXPANSIONS:
            self.error(row, column, b"Too many macro expansions (at most 4096 in a run)")
            return
        size = sum(len(a) for a in arguments)
        if self.argument_text + size > ARGUMENT_TEXT_SIZE:
            self.error(row, column, b"Macro arguments too long (at most 65536 characters in a run)")
            return
        self.argument_text += size
        self.expansions += 1
        note = self.place(row, column) + (b"in expansion of macro '" + name + b"'",)
        self.sources.append(Expansion(macro, self.expansions, arguments, row, note))
        self.sources[-1].opened_row, self.sources[-1].opened_column = row, column
        self.sources[-1].outer_scope = self.run.local_scope


def first_pass(files, defines):
    """The errors (Error) of a run of the main file with -D names, and its
    program-memory files by extension."""
    state = FirstPass(files, defines)
    state.run_pass()
    run = state.run
    if run.error_count == 0:
        run.write_command_line_memory_file()
    written = {name[len("prog"):]: data for name, data in run.written.items()}
    return state.errors(), written, state
