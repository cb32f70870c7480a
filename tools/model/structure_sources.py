"""Sources in several files, with conditional blocks and macros, made from
the generator's random sources: the input of structure_differential.py.

split_source() turns one source into a main file, lib/a.inc (which the main
file includes), lib/b.inc (which lib/a.inc includes beside itself) and
lib/c.inc (which only macro bodies include), with parts in blocks on -D
names, and .ELSEIF, .ELSE and .ENDIF lines where no block of their own is
open (first in the main file, first in an included file while the includer
has a block open, in a body called inside a block). With macros, some runs
of lines become macro bodies first: the operands that a run names become
parameters (so that a call with the original operands makes the original
lines again, and calls with others make others), labels become local ones
or unique ones through \\@, and a call stands where the run stood, then
perhaps more calls. Beside those, macros made for one purpose: recursion to
the depth bound, recursion that an .IF ends, nesting, local loops, \\@ as a
value, strings and character literals that a substitution must leave alone,
lines too long after expansion, conditionals and .INCLUDE in bodies, and
broken definitions.
"""

import re

from orvex_model import MNEMONIC_INDEX

NAME_START = frozenset(b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_")
NAME_CHARS = NAME_START | frozenset(b"0123456789")
PARAMETER_NAMES = [b"reg", b"value", b"n", b"x", b"target", b"_a1", b"src", b"dst", b"count",
                   b"Addr", b"k9", b"v"]
DEFINITION = re.compile(rb"^[\x00-\x20]*[A-Za-z_]\w*[\x00-\x20]+(EQU|REG|DS)\b", re.IGNORECASE)
KEYWORDS = frozenset(name.upper() for name in MNEMONIC_INDEX) | {b"LOW", b"HIGH", b"DEFINED"}


def stray(rng):
    """A .ELSEIF, .ELSE or .ENDIF for a place where no block of its own is
    open: at the start of a file, in a body called inside a block."""
    return rng.choice([b" ", b"\t", b"        "]) + rng.choice([
        b".ELSEIF 1", b".elseif 0", b".ELSEIF", b".ElseIf DEFINED(D1)", b".ELSE", b".else ; none open",
        b".ENDIF", b".endif X"])


def code_end(line):
    """Where the comment of a line begins (its length without one)."""
    pos = 0
    while pos < len(line):
        c = line[pos]
        if c in (0x22, 0x27):
            pos += 1
            while pos < len(line) and line[pos] != c:
                pos += 2 if line[pos] == 0x5C else 1
            pos += 1
            continue
        if c == 0x3B:
            return pos
        pos += 1
    return len(line)


def operand_tokens(line):
    """The operands a line names, as (start, end): registers, numbers and
    names after the operation word, outside strings and the comment."""
    end = code_end(line)
    tokens = []
    pos = 0
    words = 0
    while pos < end:
        c = line[pos]
        if c in (0x22, 0x27):
            pos += 1
            while pos < end and line[pos] != c:
                pos += 2 if line[pos] == 0x5C else 1
            pos += 1
            continue
        if c in NAME_CHARS or c in b"$#":
            start = pos
            pos += 1
            while pos < end and line[pos] in NAME_CHARS:
                pos += 1
            after = pos
            while after < end and line[after] <= 32:
                after += 1
            word = line[start:pos]
            if after < end and line[after] == 0x3A:
                continue  # a label
            if start > 0 and line[start - 1] in b"@\\":
                continue
            words += 1
            if words == 1 or word.upper() in KEYWORDS:
                continue
            if c in b"$#" and pos == start + 1:
                continue
            tokens.append((start, pos))
            continue
        pos += 1
    return tokens


def label_at(line):
    """The colon label a line opens with: (name, start, end of the colon)."""
    pos = 0
    while pos < len(line) and line[pos] <= 32:
        pos += 1
    start = pos
    if pos >= len(line) or line[pos] not in NAME_START:
        return None
    while pos < len(line) and line[pos] in NAME_CHARS:
        pos += 1
    name = line[start:pos]
    while pos < len(line) and line[pos] <= 32:
        pos += 1
    if pos < len(line) and line[pos] == 0x3A and name.upper() not in KEYWORDS:
        return name, start, pos + 1
    return None


def replace_word(line, name, replacement):
    """Every whole-word use of a name in a line's code, replaced."""
    end = code_end(line)
    out = bytearray()
    pos = 0
    while pos < end:
        c = line[pos]
        if c in NAME_START and (pos == 0 or line[pos - 1] not in NAME_CHARS and line[pos - 1] not in b"$#\\@"):
            stop = pos
            while stop < end and line[stop] in NAME_CHARS:
                stop += 1
            out += replacement if line[pos:stop] == name else line[pos:stop]
            pos = stop
            continue
        out.append(c)
        pos += 1
    return bytes(out) + line[end:]


class Macros:
    """The macros of one source: their definitions and calls."""

    def __init__(self, rng, sound):
        self.rng = rng
        self.sound = sound        # no faults made on purpose
        self.serial = 0
        self.defined = []         # (name, parameter count): what a nested call may call
        self.names = set()

    def chance(self, p):
        return self.rng.random() < p

    def new_name(self):
        self.serial += 1
        r = self.rng.random()
        if r < 0.08:
            # long enough that its local labels' full names reach 32 characters, or pass it
            return b"L" + b"o" * self.rng.randint(17, 27) + b"ng%d" % self.serial
        styles = [b"M%d", b"mac_%d", b"_Wait%d", b"Delay%d", b"LDI%d", b"put%dx"]
        return self.rng.choice(styles) % self.serial

    def blank(self):
        return self.rng.choice([b" ", b" ", b"\t", b"  ", b"        ", b" \x0b", b"\x01 "])

    def separator(self):
        return self.rng.choice([b",", b", ", b" , ", b",\t", b"\t,", b" \x00, "])

    def header(self, name, parameters):
        text = self.blank() + self.rng.choice([b".MACRO", b".macro", b".Macro"]) + b" " + name
        if parameters:
            text += self.blank() + b",".join(p if self.chance(0.5) else b" " + p for p in parameters)
        if self.chance(0.1):
            text += b" ; " + b"the macro"
        return text

    def end(self):
        return self.blank() + self.rng.choice([b".ENDM", b".endm", b".ENDM ; done", b".Endm"])

    def call(self, name, arguments, label=None):
        text = label + self.rng.choice([b":", b":", b" :"]) + self.blank() if label else self.blank()
        text += name
        if arguments:
            text += self.blank()
            text += arguments[0]
            for argument in arguments[1:]:
                text += self.separator() + argument
        if self.chance(0.1):
            text += b" ; a call, \\x"
        return text

    def wrong_count(self, arguments):
        if arguments and self.chance(0.5):
            return arguments[:-1]
        return arguments + [self.rng.choice([b"1", b"R2", b"", b"(3,4)"])]

    # -- a run of the source's lines made a macro ----------------------------------

    def from_lines(self, run):
        """A definition from a run of lines, and the calls that stand for it."""
        rng = self.rng
        name = self.new_name()
        body = list(run)
        label = None
        first = label_at(body[0]) if body else None
        if first is not None and self.chance(0.4):
            # The first line's label goes to the call.
            label = first[0]
            body[0] = body[0][:first[1]] + body[0][first[2]:]
        # Labels of the body: kept, made local, or unique with \@.
        labels = [found[0] for found in (label_at(line) for line in body) if found is not None]
        way = rng.choice(["keep", "local", "unique"])
        for found in labels:
            if way == "local":
                body = [replace_word(line, found, b"@" + found) for line in body]
            elif way == "unique":
                body = [replace_word(line, found, found + b"\\@") for line in body]
        # Operands that become parameters.
        texts = []
        for line in body:
            for start, end in operand_tokens(line):
                if line[start:end] not in texts:
                    texts.append(line[start:end])
        rng.shuffle(texts)
        texts = texts[:rng.randint(0, min(len(texts), 4 if self.sound or self.chance(0.9) else 9))]
        parameters = rng.sample(PARAMETER_NAMES, min(len(texts), len(PARAMETER_NAMES)))
        if len(texts) > len(parameters):
            parameters += [b"p%d" % i for i in range(len(texts) - len(parameters))]
        new_body = []
        for line in body:
            out = bytearray()
            pos = 0
            for start, end in operand_tokens(line):
                word = line[start:end]
                if word in texts:
                    out += line[pos:start] + b"\\" + parameters[texts.index(word)]
                    pos = end
            new_body.append(bytes(out) + line[pos:])
        definition = [self.header(name, parameters)] + new_body + [self.end()]
        calls = [self.call(name, list(texts), label)]
        defines = (way == "keep" and labels) or any(DEFINITION.match(line) for line in body)
        for _ in range(0 if self.sound and defines else rng.choice([0, 0, 1, 1, 2, 3])):
            calls.append(self.call(name, [self.other_argument(t) for t in texts]))
        if not self.sound and self.chance(0.1):
            at = rng.randrange(len(calls))
            calls[at] = self.call(name, self.wrong_count(list(texts)))
        self.defined.append((name, len(parameters)))
        return definition, calls

    def other_argument(self, text):
        """Another operand of the same kind, or the same one written so that
        its splitting is put to the test."""
        rng = self.rng
        r = rng.random()
        if text[:1] in b"Rr" and text[1:].isdigit():
            return b"R%d" % rng.randint(0, 15) if r < 0.8 else text
        if text.isdigit() or text[:1] in b"$#":
            if r < 0.3:
                return b"(" + text + b")"
            if r < 0.4:
                return b"LOW(" + text + b")"
            if r < 0.5:
                return b"','"
            if r < 0.8:
                return b"%d" % rng.randint(0, 15)
            return text
        return text

    # -- macros made for one purpose ---------------------------------------------------

    def special(self, files_of_body):
        """One definition and its calls, chosen at random."""
        rng = self.rng
        name = self.new_name()
        if self.sound or self.chance(0.65):
            kind = rng.choice(["counted", "nesting", "loop", "serial", "quotes", "blocks", "include",
                               "indirect", "arguments", "names"])
        else:
            kind = rng.choice(["recursion", "long", "broken", "unknown", "open", "endif", "twice",
                               "mutual", "unclosed", "labels"])
        b = self.blank
        if kind == "indirect" and self.defined:
            # The macro called is an argument: the call's name stands at \op.
            inner, count = rng.choice(self.defined)
            body = [b() + b"NOP", b() + b"\\op " + b", ".join([b"\\x"] * count), b() + b"DW \\x"]
            self.defined.append((name, 2))
            calls = [self.call(name, [inner, b"%d" % rng.randint(0, 9)]) for _ in range(rng.randint(1, 2))]
            return kind, [self.header(name, [b"op", b"x"])] + body + [self.end()], calls
        if kind in ("indirect", "arguments"):
            # Arguments that test the splitting: empty ones, commas inside
            # parentheses, quotes and literals, a comment after them.
            body = [b() + b"DW \\a", b() + b"DW \\b + 0", b() + b"DW \\c"]
            self.defined.append((name, 3))
            calls = []
            for _ in range(rng.randint(1, 3)):
                arguments = [rng.choice([b"1", b"", b"(1+2)", b"LOW((3))", b"','", b"';'", b"'\\''", b"$F"])
                             for _ in range(3)]
                text = self.call(name, arguments)
                if self.chance(0.2):
                    text += b" ; one, two, three, four"
                if self.chance(0.1):
                    text = b" " + name + rng.choice([b" (1, 2), 3", b" 1), (2, 3", b" 4), 5, 6", b"(7),8,9"])
                calls.append(text)
            return "arguments", [self.header(name, [b"a", b"b", b"c"])] + body + [self.end()], calls
        if kind == "names":
            # A label of the macro's name, a call in another case, .IFDEF on
            # the name: a macro name is never a symbol.
            body = [b() + b"DW 3"]
            self.defined.append((name, 0))
            calls = [self.call(name, []), name + b": NOP", self.call(name.lower() if name != name.lower()
                                                                   else name.upper(), []),
                     b" .IFDEF " + name, b" DW 4", b" .ENDIF", b" DW DEFINED(" + name + b")", self.call(name, []),
                     name + rng.choice([b" EQU 5", b" equ 6", b" DS 2", b" REG R3", b" NOP", b" :NOP"])]
            return kind, [self.header(name, [])] + body + [self.end()], calls
        if kind == "mutual":
            other = self.new_name()
            first = [self.header(name, [b"n"]), b() + b"DW \\n", b() + other + b" \\n", self.end()]
            second = [self.header(other, [b"n"]), b() + b"DW \\@", b() + name + b" \\n+1", self.end()]
            return kind, first + second, [self.call(name, [b"0"])]
        if kind == "labels":
            # Labels before directives: refused, and the directive still acts.
            label = lambda: rng.choice([b"lab\\@:", b"@l:", b"x :", b"y:", b"@z :"])
            body = [label() + b" .IFDEF D1", b() + b"DW 1", label() + b" .ELSE", b() + b"DW 2",
                    label() + b" .ENDIF", label() + b' .ERROR "in a body"']
            definition = [self.header(name, [])] + body + [rng.choice([b"e: .ENDM", b" .ENDM", b"@e : .endm"])]
            calls = [self.call(name, []), rng.choice([b"i: ", b"i :", b" "]) + b'.INCLUDE "lib/c.inc"',
                     rng.choice([b"m: .MACRO", b" .MACRO", b"m :.macro"]) + b" " + self.new_name(), b" DW 5",
                     rng.choice([b"n: .MACRO X", b"e: .ENDM", b" .ENDM"]), b"k: .ENDM"]
            self.defined.append((name, 0))
            return kind, definition, calls
        if kind == "unclosed":
            # Open to the end of its file, which it takes as its body.
            return kind, [self.header(name, [])], []
        if kind == "recursion":
            body = [b() + b"DW \\n", b() + name + b" \\n+1"]
            return kind, [self.header(name, [b"n"])] + body + [self.end()], [self.call(name, [b"1"])]
        if kind == "counted":
            body = [b() + b"DW \\n", b() + b".IF \\n > 0", b() + name + b" \\n-1", b() + b".ENDIF"]
            calls = [self.call(name, [b"%d" % rng.randint(0, 18)]) for _ in range(rng.randint(1, 2))]
            self.defined.append((name, 1))
            return kind, [self.header(name, [b"n"])] + body + [self.end()], calls
        if kind == "nesting" and self.defined:
            inner, count = rng.choice(self.defined)
            arguments = [b"\\a" if self.chance(0.5) else b"R%d" % rng.randint(0, 9) for _ in range(count)]
            if not self.sound and self.chance(0.15):
                arguments = self.wrong_count(arguments)
            body = [b() + b"NOP", self.call(inner, arguments), b() + b"LDL R1, \\@ & 255"]
            if self.chance(0.3):
                body.append(self.call(inner, arguments, rng.choice([b"@in", b"n\\@", b"n\\@x"])))
            self.defined.append((name, 1))
            calls = [self.call(name, [b"R%d" % rng.randint(0, 15)]) for _ in range(rng.randint(1, 3))]
            return kind, [self.header(name, [b"a"])] + body + [self.end()], calls
        if kind in ("loop", "nesting"):
            body = [b"@loop:" + b() + b"DEC \\r", b() + b"JNZ @loop", b() + b"JMP @loop" + b(), b"@out: RET"]
            if self.chance(0.3):
                body.insert(0, b"top\\@: NOP")
                body.append(b() + b"JMP top\\@")
            self.defined.append((name, 1))
            calls = [self.call(name, [b"R%d" % rng.randint(0, 15)],
                               b"@x%d" % i if self.chance(0.2) else None) for i in range(rng.randint(1, 3))]
            if self.chance(0.3):
                # A colon label of the expansion opens the scope of the rows after the call.
                calls += [b"@after: NOP", b" JMP @after"]
            return "loop", [self.header(name, [b"r"])] + body + [self.end()], calls
        if kind == "broken" and self.chance(0.3):
            # Names and parameters at their bounds: the definition is sound.
            name = b"A" * 32 if self.chance(0.5) else name
            parameters = [b"p%d" % i for i in range(8)]
            parameters[0] = b"q" * 32
            body = [b() + b"DW " + b" + ".join(b"\\" + p for p in parameters)]
            self.defined.append((name, 8))
            calls = [self.call(name, [b"%d" % i for i in range(rng.choice([8, 8, 7, 9]))])]
            return "limits", [self.header(name, parameters)] + body + [self.end()], calls
        if kind == "serial":
            body = [b() + b"DW \\@", b() + b"LDL R\\n, \\@ + \\n"]
            self.defined.append((name, 1))
            calls = [self.call(name, [b"%d" % rng.randint(0, 15)]) for _ in range(rng.randint(1, 3))]
            return kind, [self.header(name, [b"n"])] + body + [self.end()], calls
        if kind == "quotes":
            body = [b() + b'DW "\\n", \\n, "\\"\\n"', b() + b"LDL R1, '\\n' ; \\n in a comment \\zz",
                    b() + b"LDL R2, '\\'' + \\n", b() + b"LDL R3, \\s"]
            self.defined.append((name, 2))
            arguments = [rng.choice([b"1", b"'\"'", b"','", b"(2+3)", b"  7  ", b"$7", b"';'"]),
                         rng.choice([b"'a'", b"','", b"';'", b"5"])]
            return kind, [self.header(name, [b"n", b"s"])] + body + [self.end()], [self.call(name, arguments)]
        if kind == "long":
            # Expanded to 131 to 134 characters, or more; the end of the line
            # is where an error may stand.
            filler = b"1+" * rng.randint(40, 60)
            body = [b"        DW " + filler + b"\\v" + rng.choice([b"", b"+", b",", b" 1"])]
            self.defined.append((name, 1))
            room = 131 - len(body[0]) + 2
            calls = [self.call(name, [rng.choice([b"1", b"12345", b"1+" * rng.randint(5, 30) + b"1",
                                                  b"9" * max(1, room + rng.randint(0, 3))])])
                     for _ in range(rng.randint(1, 2))]
            return kind, [self.header(name, [b"v"])] + body + [self.end()], calls
        if kind == "blocks":
            body = [b() + b".IFDEF D1", b() + b"DW 1", b() + b".ELSEIF \\c == 2", b() + b"DW 2",
                    b() + b".ELSE", b() + b"DW \\c", b() + b".ENDIF"]
            if not self.sound and self.chance(0.3):
                body.insert(rng.randint(0, len(body)), b() + b'.ERROR "made by \\@"')
            if self.chance(0.3):
                body.insert(rng.randint(0, len(body)), b() + b".IFNDEF D2")
            self.defined.append((name, 1))
            calls = [self.call(name, [b"%d" % rng.randint(0, 3)]) for _ in range(rng.randint(1, 2))]
            return kind, [self.header(name, [b"c"])] + body + [self.end()], calls
        if kind == "include":
            included = files_of_body if self.sound or self.chance(0.8) else b"none.inc"
            body = [b() + b"NOP", b() + b'.INCLUDE "' + included + b'"', b() + b"DW \\w"]
            self.defined.append((name, 1))
            calls = [self.call(name, [b"%d" % rng.randint(0, 99)]) for _ in range(rng.randint(1, 2))]
            return kind, [self.header(name, [b"w"])] + body + [self.end()], calls
        if kind == "broken":
            header = rng.choice([
                b".MACRO", b".MACRO   ", b".MACRO 9x", b".MACRO ; no name", b".MACRO Add", b".MACRO equ x",
                b".MACRO ldl", b".MACRO " + name + b" a b", b".MACRO " + name + b" a,",
                b".MACRO " + name + b" a, , b", b".MACRO " + name + b" x, x",
                b".MACRO " + name + b" a,b,c,d,e,f,g,h,i", b".MACRO " + name + b" a )",
                b".MACRO " + name + b" a, 1b", b".MACRO " + b"A" * 33, b".MACRO " + name + b" " + b"p" * 33,
                b".MACRO " + name + b" a,b,c,d,e,f,g,h,a",
            ])
            body = [b() + b"NOP", b() + b".MACRO inner", b() + b"DW 5"]
            return kind, [b() + header] + body + [self.end()], [self.call(name, [])]
        if kind == "unknown":
            body = [b() + b"LDL R1, \\n + \\N", b() + b"DW \\nn", b() + b"NOP \\", b() + b"DW \\@1, \\@",
                    b() + b"DW \\n_1, \\n\\n", b"lab\\@x\\@: DW \\@\\@"]
            self.defined.append((name, 1))
            return kind, [self.header(name, [b"n"])] + body + [self.end()], [self.call(name, [b"3"])]
        if kind == "open":
            body = [b() + b".IFNDEF D2", b() + b"DW 7"]
            return kind, [self.header(name, [])] + body + [self.end()], [self.call(name, [])]
        if kind == "endif":
            # A block open around the call is not the expansion's.
            body = [b() + b"NOP", stray(rng)]
            if self.chance(0.3):
                body.insert(1, stray(rng))
            calls = [self.call(name, [])]
            if self.chance(0.7):
                opener = rng.choice([b".IFDEF D1", b".IF 1", b".IF 0", b".IFNDEF D2", b".if DEFINED(D2)"])
                calls = [b() + opener] + calls + [b() + b".ENDIF"]
            return kind, [self.header(name, [])] + body + [self.end()], calls
        # twice: the same name defined twice, or .ENDM alone
        if self.chance(0.5):
            return "twice", [self.header(name, []), b() + b"NOP", self.end(), self.header(name, []),
                             self.end()], [self.call(name, [])]
        return "twice", [b() + b".ENDM"], []


def macroise(rng, lines, body_include):
    """The lines as items (lists of lines that stay together): some runs made
    macros and called, macros made for one purpose put in; and the kinds
    of macro made."""
    macros = Macros(rng, rng.random() < 0.3)
    kinds = []
    items = [[line] for line in lines]
    definitions_first = rng.random() < 0.3
    kept_first = []
    for _ in range(rng.randint(1, 4)):
        if not items:
            break
        start = rng.randrange(len(items))
        length = rng.randint(1, 8)
        run = [line for item in items[start:start + length] for line in item]
        if any(line.lstrip().startswith(b".") for line in run):
            continue
        definition, calls = macros.from_lines(run)
        kinds.append("lines")
        items[start:start + length] = [[call] for call in calls]
        if definitions_first:
            kept_first.append(definition)
        else:
            items.insert(start, definition)
    for _ in range(rng.choice([0, 1, 1, 2, 3])):
        kind, definition, calls = macros.special(body_include)
        kinds.append(kind)
        at = rng.randint(0, len(items))
        items[at:at] = [[call] for call in calls]
        if definitions_first and kind not in ("broken", "twice", "unclosed"):
            kept_first.append(definition)
        else:
            items.insert(at, definition)
    return kept_first + items, kinds


def split_source(rng, source, macros, bounds=("macros", "expansions", "rows", "includes")):
    """The files of a run from one source, and the kinds of macro in them."""
    lines = source.split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    kinds = []
    if macros and rng.random() < 0.04:
        return bounds_source(rng, bounds)
    if macros and rng.random() < 0.85:
        items, kinds = macroise(rng, lines, b"lib/c.inc")
    else:
        items = [[line] for line in lines]
    cuts = sorted(rng.randint(0, len(items)) for _ in range(4))
    spans = [(0, cuts[0]), (cuts[0], cuts[1]), (cuts[1], cuts[2]), (cuts[2], cuts[3]), (cuts[3], len(items))]
    parts = [[line for item in items[a:b] for line in item] for a, b in spans]
    # A body defined in the library includes c.inc beside itself.
    parts[1:4] = [[line.replace(b'"lib/c.inc"', b'"c.inc"') for line in part] for part in parts[1:4]]

    def block(name, inside, otherwise):
        opener = rng.choice([b".IFDEF ", b".ifndef ", b".IFNDEF ", b".IF DEFINED(", b"  .if !defined ("])
        opener += name + (b")" if b"(" in opener else b"")
        return [opener] + inside + [b"  .ELSE"] + otherwise + [b".ENDIF ; " + name]

    main = [b".EXTENDED"] + parts[0] + [b'.INCLUDE "lib/a.inc"'] + parts[4]
    lib = block(b"D1", parts[1], parts[2]) + [b'        .INCLUDE "b.inc" ; beside me']
    nested = block(b"D2", parts[3], [])
    included = [b"        NOP ; c.inc", b"        LDL R1, 5"]
    # Lines that close no block of their own file: first in the main file,
    # or first in an included file while the includer's block is open.
    if rng.random() < 0.1:
        main.insert(1 if rng.random() < 0.7 else rng.randint(1, len(main)), stray(rng))
    if rng.random() < 0.15:
        opener = rng.choice([b" .IF 1", b" .IFNDEF D1", b" .IFDEF D2", b" .IF 0", b" .IF DEFINED(D1)"])
        at = main.index(b'.INCLUDE "lib/a.inc"')
        main[at:at + 1] = [opener, main[at]] + rng.choice([[], [b" .ELSE", b" NOP"]]) + [b" .ENDIF"]
        lib[0:0] = [stray(rng) for _ in range(rng.choice([1, 1, 2, 3]))]
    if rng.random() < 0.1:
        included.insert(0, stray(rng))
    if rng.random() < 0.1:
        # A condition that names a symbol not defined by its line: one that
        # a later line defines, or one that nothing does.
        at = rng.randint(1, len(main))
        main[at:at] = [rng.choice([b" .IF LATE_C", b" .IF NEVER_C + 1", b" .IF 0", b" .if LATE_C * NEVER_C"]),
                       b" NOP", rng.choice([b" .ELSEIF NEVER_C", b" .ELSEIF LATE_C == 2", b" .ELSE"]),
                       b" NOP", b" .ENDIF"]
        main.append(b"LATE_C EQU 2")
    if kinds and rng.random() < 0.2:
        main[1:1] = [b" .MACRO CMAC v", b" DW \\v", b" JMP nowhere\\@", b" .ENDM"]
        included.append(b"        CMAC 3")
    if rng.random() < 0.3:
        included.append(rng.choice([b"        JMP nowhere_c", b"@c: NOP", b"        LDL R1, 300",
                                    b"c_label: NOP", b" .MACRO CDEF\n DW 9\n .ENDM\n CDEF"]))
    files = {b"prog.asm": main, b"lib/a.inc": lib, b"lib/b.inc": nested, b"lib/c.inc": included}
    return {name: b"\n".join(text) + b"\n" for name, text in files.items()}, kinds


BOUNDS = ["macros", "expansions", "rows", "includes"]
# Sources at the bounds of body and argument text are long: only
# --pool-bounds makes them.
POOL_BOUNDS = ["body text", "argument text"]


def bounds_source(rng, kinds):
    """A run at one of the bounds of macros, at the bound or just past it:
    the macros, the expansions, the rows of expansions and included files,
    the includes, the body text, the argument text."""
    kind = rng.choice(kinds)
    near = rng.choice([-1, 0, 0, 1, 2])
    lines = [b".EXTENDED", b" PRAM 0"]
    if kind == "macros":
        count = 64 + near
        for i in range(count):
            lines += [b" .MACRO X%d" % i, b" NOP", b" .ENDM"]
        lines += [b" X%d" % (count - 2), b" X%d" % (count - 1)]
    elif kind == "expansions":
        lines += [b" .MACRO M0", rng.choice([b" ; one row", b" DW \\@"]), b" .ENDM", b" .MACRO M1"]
        lines += [b" M0"] * 15 + [b" .ENDM"]
        lines += [b" M1"] * 255 + [b" M0"] * (16 + near) + [b" NOP", b" M1"]
    elif kind == "rows" and rng.random() < 0.4:
        # The rows of included files count with those of expansions.
        rows = rng.choice([64, 100])
        included = [b" ; a row of c.inc"] * (rows - 1) + [b" DW 2"]
        lines += [b" .MACRO INCC", b' .INCLUDE "lib/c.inc"', b" .IFDEF NOPE", b" .ENDM"]
        for _ in range((8192 + near) // rows):
            lines.append(rng.choice([b' .INCLUDE "lib/c.inc"', b" INCC"]))
        lines += [b" NOP", b" INCC", b' .INCLUDE "lib/c.inc"', b" NOP"]
        return ({b"prog.asm": b"\n".join(lines) + b"\n", b"lib/c.inc": b"\n".join(included) + b"\n"},
                ["bound of rows"])
    elif kind == "rows":
        body = rng.choice([50, 100, 127])
        total = 8192 + near
        lines += [b" .MACRO R%d" % i for i in range(1)] + [b" ; a row"] * (body - 1) + [b" NOP", b" .ENDM"]
        lines += [b" .MACRO ONE", b" DW 1", b" .ENDM"]
        lines += [b" R0"] * (total // body) + [b" ONE"] * (total % body) + [b" NOP", b" ONE", b" R0"]
    elif kind == "body text":
        width = rng.choice([64, 128])
        count = 65536 // width
        lines += [b" .MACRO BIG"] + [b";" + b"x" * (width - 1)] * (count - 1)
        lines += [b";" + b"x" * (width - 2 + near), b" .ENDM", b" .MACRO AFTER", b" NOP", b" .ENDM", b" AFTER"]
    elif kind == "argument text":
        width = rng.choice([64, 128])
        lines += [b" .MACRO ARG a", b" ; \\a", b" .ENDM"]
        lines += [b" ARG " + b"1" * width] * (65536 // width - 1) + [b" ARG " + b"1" * (width + near)]
        lines += [b" ARG 2", b" NOP"]
    else:
        lines += [b" .MACRO INCC", b' .INCLUDE "lib/c.inc"', b" .ENDM"]
        lines += [b" INCC"] * (126 + near) + [b' .INCLUDE "lib/c.inc"', b" INCC"]
    return {b"prog.asm": b"\n".join(lines) + b"\n", b"lib/c.inc": b" NOP\n"}, ["bound of " + kind]
