#!/usr/bin/env python3
"""Random ORVEX assembly sources for the differential check.

generate(rng) returns the bytes of one source.  Most sources are plausible
programs (labels, every operand format, directives, jumps both ways, CALL,
LDA, LOAD, numbers in every base); the rest stress the edges: malformed
operands, lexical oddities, line ends, capacity limits of each memory size,
ORG back over stored words, trailing ORG or DS past the image, full symbol
tables and sources with more lines than the line map holds.

Run as a script it writes sources to a directory to read:
    generate.py OUTDIR [COUNT] [SEED]
"""

import os
import random
import sys

sys.dont_write_bytecode = True  # leave no cache files beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orvex_model import (MNEMONIC_TABLE, F_EQU, F_REGDEF, F_DS, F_ORG, F_REPEAT,  # noqa: E402
                         F_WORD, F_RELATIVE, F_ABSOLUTE, F_NONE, F_REG, F_REG_DUP,
                         F_REG_REG, F_REG_CONST4, F_REG_PORT, F_REG_IMM8, F_LOAD16,
                         F_LOAD_ADDR_LO, F_PRAM)

INSTRUCTIONS = [(name.decode(), fmt) for name, _base, fmt in MNEMONIC_TABLE
                if fmt not in (F_EQU, F_REGDEF, F_DS, F_ORG, F_PRAM) and name != b" "]
BY_FORMAT = {}
for _name, _fmt in INSTRUCTIONS:
    BY_FORMAT.setdefault(_fmt, []).append(_name)
MNEMONIC_NAMES = [name.decode() for name, _b, _f in MNEMONIC_TABLE if name != b" "]

WORDS_OF = {F_LOAD16: 2, F_LOAD_ADDR_LO: 2}

STRAY = ["_", ".", "(", ")", "'", '"', "@", "!", "?", "[", "]", "{", "}", "*", "/", "\\",
         "=", "<", ">", "%", "&", "|", "^", "~", "`", "\x7f", "\x80", "\xe9", "\xff"]


class Gen:
    def __init__(self, rng):
        self.r = rng
        self.name_serial = 0
        self.strict = False  # a clean program: no glued tokens, no lone CR, no name clashes

    # -- small pieces -------------------------------------------------------

    def chance(self, p):
        return self.r.random() < p

    def blank(self):
        r = self.r.random()
        if r < 0.6:
            return " "
        if r < 0.75:
            return "\t"
        if r < 0.9:
            return " " * self.r.randint(2, 8)
        if self.strict:
            return self.r.choice([" \t ", "\t\t", "\x01", "\x00", "\x0b"])
        return self.r.choice(["", " \t ", "\t\t", "\x01", "\x00", "\x0b"])

    def sep(self):
        """What goes between operands around a comma."""
        r = self.r.random()
        if r < 0.5:
            return ","
        if r < 0.8:
            return ", "
        if r < 0.9:
            return " , "
        return self.r.choice([",\t", "\t,", " ,"])

    def new_name(self, long_ok=True):
        self.name_serial += 1
        r = self.r.random()
        if long_ok and r < 0.07:
            # longer than 32 characters
            if self.strict:
                # unique within the 31 characters that are kept whole
                return "L" + str(self.name_serial) + "x" * self.r.randint(30, 45)
            # names that differ only beyond character 31 are one symbol
            return "L" + "x" * self.r.randint(30, 45) + str(self.name_serial)
        if r < 0.3:
            return self.r.choice(["loop", "start", "next", "done", "buf", "tab", "val", "cnt",
                                  "Main", "x", "y", "K", "sub", "data"]) + str(self.name_serial)
        if r < 0.4:
            return "r" + str(self.name_serial)  # lower-case: a symbol, not a register
        letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
        s = self.r.choice(letters)
        for _ in range(self.r.randint(0, 6)):
            s += self.r.choice(letters + "0123456789")
        return s + "Q" + str(self.name_serial)

    def number(self, v):
        """v written in one of the bases the source language knows."""
        r = self.r.random()
        if v < 0:
            return str(v)
        if r < 0.45:
            s = str(v)
            if self.chance(0.05):
                s = "0" * self.r.randint(1, 3) + s
            if self.chance(0.1):
                s = "+" + s
            return s
        if r < 0.8:
            s = "%X" % v
            if self.chance(0.3):
                s = s.lower()
            if self.chance(0.1):
                s = "0" + s
            return "$" + s
        return "#" + bin(v)[2:]

    def weird_number(self):
        return self.r.choice([
            "$", "#", "+", "-", "-$10", "#2", "$FFFFFFFF", "$123456789", "4294967296",
            "2147483648", "99999999999999999999", "-2147483649", "$fFfF", "#111111111111111111",
            "0x10", "1e3", "12AB", "$G", "--5", "+-3", "-0", str(self.r.randint(-10**6, 10**6)),
            "$%X" % self.r.randint(0, 0xFFFFFFFF), "-" + str(self.r.randint(0, 70000)),
        ])

    # -- operands -----------------------------------------------------------

    def reg(self, ctx, valid=True):
        if valid:
            if ctx["regs"] and self.chance(0.25):
                return self.r.choice(ctx["regs"])
            return "R%d" % self.r.randint(0, 15)
        return self.r.choice([
            "R16", "R01", "r1", "5", "$3", self.any_symbol(ctx), "", ",", "." + "R1",
            self.r.choice(MNEMONIC_NAMES), ":", self.r.choice(STRAY), ";R1",
        ])

    def value_in(self, ctx, low, high, symbol_kinds):
        r = self.r.random()
        if r < 0.2 and "data" in symbol_kinds:
            fits = [n for n, v in ctx["data"] if low <= v <= high or symbol_kinds == "data_any"]
            if fits:
                return self.r.choice(fits)
        if r < 0.3 and symbol_kinds == "data_any" and ctx["daddr"]:
            return self.r.choice(ctx["daddr"])
        if r < 0.4:
            return self.number(self.r.choice([low, high, max(low, 0), min(high, 1)]))
        return self.number(self.r.randint(low, high))

    def bad_value(self, ctx, low, high):
        return self.r.choice([
            self.number(high + 1) if high + 1 >= 0 else str(high + 1),
            str(low - 1), str(self.r.randint(high + 1, high + 100000)),
            self.weird_number(), self.any_symbol(ctx), "R%d" % self.r.randint(0, 15), "",
            ",", ":", self.r.choice(STRAY), "; comment",
            self.r.choice(ctx["labels"]) if ctx["labels"] else "zz",
        ])

    def any_symbol(self, ctx):
        pools = [p for p in (ctx["labels"], [n for n, _ in ctx["data"]], ctx["daddr"],
                             ctx["regs"], ctx["undef"]) if p]
        if not pools or self.chance(0.15):
            name = self.new_name()
            ctx["undef"].append(name)
            return name
        return self.r.choice(self.r.choice(pools))

    def target(self, ctx, valid=True):
        if valid and ctx["labels"]:
            return self.r.choice(ctx["labels"])
        if valid:
            return self.any_symbol(ctx)
        return self.r.choice([self.any_symbol(ctx), "5", "$10", "", "R1", ",",
                              self.r.choice(STRAY), self.r.choice(MNEMONIC_NAMES)])

    def operands(self, fmt, ctx, valid):
        """Operand text for an instruction of this format."""
        bad = (lambda: not valid and self.chance(0.4))
        imm8 = (lambda: self.bad_value(ctx, -128, 255) if bad()
                else self.value_in(ctx, -128, 255, "data_any"))
        imm16 = (lambda: self.bad_value(ctx, -32768, 65535) if bad()
                 else self.value_in(ctx, -32768, 65535, "data_any"))
        c4 = (lambda: self.bad_value(ctx, 0, 15) if bad() else self.value_in(ctx, 0, 15, "data"))
        port = (lambda: self.bad_value(ctx, 0, 127) if bad()
                else self.value_in(ctx, 0, 127, "data"))
        reg = (lambda: self.reg(ctx, not bad()))
        comma = (lambda: self.r.choice(["", " ", ";", ":", ".", ",,"]) if bad() else self.sep())
        if fmt == F_REPEAT:
            if not valid and self.chance(0.3):
                return self.r.choice(["0", "1", "$1", "-1", "256", "-128", "-129", "2", "255"])
            return self.value_in(ctx, 2, 255, "data_any") if self.chance(0.9) else imm8()
        if fmt == F_WORD:
            return imm16()
        if fmt in (F_RELATIVE, F_ABSOLUTE):
            return self.target(ctx, not bad())
        if fmt == F_NONE:
            return ""
        if fmt in (F_REG, F_REG_DUP):
            return reg()
        if fmt == F_REG_REG:
            return reg() + comma() + reg()
        if fmt == F_REG_CONST4:
            return reg() + comma() + c4()
        if fmt == F_REG_PORT:
            return reg() + comma() + port()
        if fmt == F_REG_IMM8:
            return reg() + comma() + imm8()
        if fmt == F_LOAD16:
            return reg() + comma() + imm16()
        if fmt == F_LOAD_ADDR_LO:
            return reg() + comma() + self.target(ctx, not bad())
        raise ValueError(fmt)

    def trailer(self, valid):
        r = self.r.random()
        if r < 0.02:
            # a comment that runs past the 132 characters that are kept
            return self.blank() + ";" + "".join(self.r.choice("abc ;,\t$R1")
                                                for _ in range(self.r.randint(100, 200)))
        if r < 0.25:
            return self.blank() + ";" + self.comment_text()
        if not valid and r < 0.35:
            return self.blank() + self.r.choice([", R3", "extra", "R1 R2", "$FF", ":"])
        if r < 0.4:
            return self.r.choice(["", " ", "\t", "  "])
        return ""

    def comment_text(self):
        r = self.r.random()
        if r < 0.5:
            return self.r.choice([" the loop", " ; nested", "", " R1, R2 ; x", " LDL R1,5",
                                  " \xe9t\xe9", " \x80\xff", "\t tab"])
        return "".join(self.r.choice("abc XYZ,.:;_$#-+012") for _ in range(self.r.randint(0, 30)))

    # -- statements ---------------------------------------------------------

    def instruction_line(self, ctx, valid, label=None, fmt=None):
        if fmt is None:
            fmt = self.r.choice(list(BY_FORMAT))
        name = self.r.choice(BY_FORMAT[fmt])
        text = ""
        if label is not None:
            text += label + self.r.choice([":", ":", " :", ":\t"]) + self.blank()
        elif self.chance(0.3):
            text += self.blank()
        ops = self.operands(fmt, ctx, valid)
        text += name
        if ops:
            text += self.blank() or " "
            text += ops
        text += self.trailer(valid)
        return text, WORDS_OF.get(fmt, 1)

    def directive_line(self, ctx, valid, kind):
        if kind == "EQU":
            name = self.new_name()
            v = self.r.randint(0, 65535) if self.chance(0.5) else self.r.randint(0, 20)
            if self.chance(0.15):
                v = self.r.choice([0, 15, 16, 127, 128, 255, 256, 65535, 2047, 2048, 4095])
            written = self.number(v)
            if not valid and self.chance(0.3):
                written = self.bad_value(ctx, -32768, 65535)
                v = None
            if v is not None:
                if v > 32767 and self.chance(0.2):
                    written = str(v - 65536)  # the same 16 bits, written negative
                ctx["data"].append((name, v))
            return name + self.blank() + "EQU" + self.blank() + written + self.trailer(valid)
        if kind == "REG":
            name = self.new_name()
            operand = self.reg(ctx, valid or self.chance(0.6))
            ctx["regs"].append(name)
            return name + self.blank() + "REG" + self.blank() + operand + self.trailer(valid)
        raise ValueError(kind)

    # -- whole sources ------------------------------------------------------

    def fresh_ctx(self):
        return {"labels": [], "data": [], "daddr": [], "regs": [], "undef": []}

    def plausible(self, valid):
        """A program: labels, jumps both ways, constants, aliases, data."""
        ctx = self.fresh_ctx()
        lines = []
        count = self.r.randint(1, 60 if self.chance(0.8) else 250)
        # labels are chosen in advance so that jumps can go forward as well
        planned = [self.new_name() for _ in range(self.r.randint(1, max(1, count // 4)))]
        ctx["labels"] = list(planned)
        to_define = list(planned)
        self.r.shuffle(to_define)
        if self.chance(0.3):
            pram = self.r.choice([0, 1, 2, 4, 4, 1, 0, 3, 8, 255]) if self.chance(0.9) else \
                self.r.randint(0, 255)
            lines.append(self.blank() + "PRAM" + self.blank() + self.number(pram))
        if self.chance(0.2):
            lines.append("ORG " + self.number(self.r.randint(0, 40)))
        for _ in range(count):
            r = self.r.random()
            if r < 0.08:
                lines.append(self.directive_line(ctx, valid, "EQU"))
            elif r < 0.11:
                lines.append(self.directive_line(ctx, valid, "REG"))
            elif r < 0.14:
                name = self.new_name()
                size = self.r.choice([0, 1, 2, 5, 16]) if self.chance(0.8) else self.r.randint(0, 40)
                lines.append(name + self.blank() + "DS" + self.blank() + self.number(size)
                             + self.trailer(valid))
                ctx["daddr"].append(name)
            elif r < 0.18:
                lines.append(self.r.choice(["", "", ";" + self.comment_text(),
                                            self.blank() + "; " + self.comment_text(),
                                            "   ", "\t"]))
            elif r < 0.2 and to_define:
                lines.append(to_define.pop() + ":" + self.trailer(valid))
            elif r < 0.22:
                lines.append(self.blank() + "DW" + self.blank()
                             + self.value_in(ctx, -32768, 65535, "data_any"))
            else:
                label = to_define.pop() if to_define and self.chance(0.3) else None
                text, _w = self.instruction_line(ctx, valid, label)
                lines.append(text)
            if not valid and self.chance(0.08):
                lines.append(self.mutation(ctx))
        for name in to_define:
            lines.append(name + ": " + self.r.choice(["NOP", "RET", "JMP " + name, ""]))
        return lines

    def mutation(self, ctx):
        """A line that is wrong in one of the ways users get wrong."""
        r = self.r.randint(0, 26)
        lab = self.r.choice(ctx["labels"]) if ctx["labels"] else "lab"
        return [
            lambda: lab + ": NOP",                                   # maybe a duplicate
            lambda: lab + " EQU 5",
            lambda: "EQU 5",
            lambda: "REG R1",
            lambda: "DS 4",
            lambda: lab + ": EQU 7",
            lambda: lab + ": DS 3",
            lambda: self.new_name() + " REG " + self.new_name(),
            lambda: "ADD R1 R2",
            lambda: "ADD .R1, R2",
            lambda: "ADD R1, R2, R3",
            lambda: "LOOP: NOP",
            lambda: "MY_LABEL: NOP",
            lambda: "12AB",
            lambda: "5 NOP",
            lambda: "R1: NOP",
            lambda: ", NOP",
            lambda: self.new_name() + " " + self.new_name(),
            lambda: self.new_name(),
            lambda: self.new_name() + " NOP",
            lambda: "ldl R1,5",
            lambda: self.r.choice(STRAY) + " NOP",
            lambda: "X" + self.new_name() + " EQU X" + self.new_name(),
            lambda: "JMP " + self.weird_number(),
            lambda: "LDL R1," + self.weird_number(),
            lambda: "LDL R1," + " " * self.r.randint(118, 128) + "255",
            lambda: lab + ":" + "\t" * self.r.randint(120, 135) + "NOP",
        ][r]()

    def capacity(self):
        """Programs that run up to the end of the selected memory."""
        lines = []
        pram = self.r.choice([None, 0, 1, 2, 3, 4, 5, 8, 255, 1, 4])
        if pram is None:
            maxaddr = 2047
        else:
            lines.append("PRAM " + self.number(pram))
            maxaddr = 16383 if pram == 0 else pram * 1024 - 1
        limit = min(maxaddr, 4095)
        start = limit - self.r.randint(0, 6)
        ctx = self.fresh_ctx()
        here = self.new_name()
        lines.append("start:")
        ctx["labels"] = ["start", here]
        lines.append("ORG " + self.number(max(0, start)))
        lines.append(here + ":")
        for _ in range(self.r.randint(1, 10)):
            r = self.r.random()
            if r < 0.25:
                lines.append("LOAD R1, " + self.number(self.r.randint(0, 65535)))
            elif r < 0.4:
                lines.append("LDA R2, " + self.r.choice(ctx["labels"]))
            elif r < 0.5:
                lines.append(self.r.choice(["", "; note", "  ", "X EQU 3", "\t"]))
            elif r < 0.55:
                lines.append(self.new_name() + ": LOAD R3, 1")
            else:
                text, _w = self.instruction_line(ctx, True)
                lines.append(text)
        if self.chance(0.3):
            lines.append("ORG " + self.number(self.r.randint(0, 65535)))
            if self.chance(0.5):
                lines.append("NOP")
        if self.chance(0.2):
            # a later, smaller memory under the words already stored (placed
            # before the memory is full, where it is not refused itself)
            at = self.r.randint(lines.index(here + ":") + 1, len(lines))
            lines.insert(at, "PRAM " + self.number(self.r.choice([1, 2, 3])))
        if self.chance(0.3):
            lines.append(self.r.choice(["; after the end", "   ", "\t; t"]))
        return lines

    def org_games(self):
        """ORG back over stored words, and a final location past the image."""
        ctx = self.fresh_ctx()
        lines = []
        pram = self.r.choice([None, 0, 0, 4, 1, 2])
        if pram is not None:
            lines.append("PRAM %d" % pram)
        names = [self.new_name(long_ok=False) for _ in range(4)]
        ctx["labels"] = names
        for i, name in enumerate(names):
            lines.append("ORG " + self.number(self.r.randint(0, 60)))
            lines.append(name + ":")
            for _ in range(self.r.randint(0, 6)):
                text, _w = self.instruction_line(ctx, True)
                lines.append(text)
            if self.chance(0.3):
                lines.append(self.new_name() + " DS " + self.number(self.r.randint(0, 20)))
        r = self.r.random()
        if r < 0.3:
            lines.append("ORG " + self.number(self.r.randint(0, 30)))  # final paddr below stored words
        elif r < 0.5:
            lines.append("ORG " + self.number(self.r.randint(4090, 4200)))
        elif r < 0.65:
            lines.append("big DS " + self.number(self.r.randint(4000, 4200)))
        elif r < 0.7:
            lines.append("ORG 65535")
        if self.chance(0.3):
            lines.append("")
        if self.chance(0.15):
            lines.append("; after the end")
        return lines

    def jump_distances(self):
        """Jumps, calls and address loads at the edges of their ranges."""
        self.strict = True
        lines = []
        pram = self.r.choice([None, None, 0, 1, 4])
        if pram is not None:
            lines.append("PRAM %d" % pram)
        for k in range(self.r.randint(1, 4)):
            target = self.r.randint(0, 1400)
            at = max(0, target - 1 + self.r.choice([-257, -256, -255, 254, 255, 256, 0, -1]))
            name = "t%d" % k
            if self.chance(0.5):
                lines += ["ORG %d" % target, name + ": NOP", "ORG %d" % at,
                          self.r.choice(["JMP ", "JZ ", "JBGT ", "CALL ", "LDA R1, "]) + name]
            else:
                lines += ["ORG %d" % at, self.r.choice(["JMP ", "JNZ ", "JC "]) + name,
                          "ORG %d" % target, name + ": NOP"]
            if self.chance(0.2):
                lines.append(name + "x EQU %d" % self.r.choice([1023, 1024, 2047, 2048, 4095, 4096]))
                lines.append("CALL " + name + "x")
        if self.chance(0.3):
            lines.append("PRAM %d" % self.r.choice([1, 2, 4, 0]))
        return lines

    def token_soup(self):
        """Lines of random tokens of the language, in no particular order."""
        names = [self.new_name(long_ok=False) for _ in range(self.r.randint(1, 6))]
        vocabulary = (MNEMONIC_NAMES + ["R%d" % i for i in range(16)] + names * 6
                      + [",", ",", ":", ":", ";", "5", "0", "1", "255", "-1", "$1234", "#101",
                         "65536", "-129", "2048", "R16", "\x80", "_", "."])
        lines = []
        for _ in range(self.r.randint(1, 40)):
            tokens = [self.r.choice(vocabulary) for _ in range(self.r.randint(0, 6))]
            lines.append("".join(t + self.r.choice([" ", " ", "\t", ""]) for t in tokens))
        return lines

    def lexical(self):
        """Lines that probe the reader and the tokenizer."""
        lines = []
        for _ in range(self.r.randint(1, 25)):
            r = self.r.random()
            if r < 0.15:
                n = self.r.choice([131, 132, 133, 140, 200, self.r.randint(100, 300)])
                body = "LDL R1,5 ;"
                lines.append(body + "".join(self.r.choice("abc ;,\t") for _ in range(n - len(body))))
            elif r < 0.3:
                lines.append("".join(chr(self.r.randint(0, 255)) for _ in range(self.r.randint(0, 20))))
            elif r < 0.5:
                lines.append(self.r.choice([
                    "NOP\x1aignored", "\x1a", "LD\x1aL", "NOP\rNOP", "A\rB: NOP", "\r", "\t\tNOP",
                    "NOP;\x1a", "NOP\x00", "\x00NOP", "\xa0NOP", "NOP\x80", "LDL R1,\x80",
                    "LDL R1,$1\x80", "\x7f", "JMP\x0bx", ";" * 5, ": :", ",,,", "ORG", "PRAM",
                    "DW", "EQU", "REP", "CALL", "LDA", "LOAD", "LOAD R1", "LDA R1,", "LDA R1,5",
                    "x EQU", "x REG", "x DS", "x DS x", "y EQU y", "z REG z",
                ]))
            elif r < 0.65:
                lines.append(self.mutation(self.fresh_ctx()))
            else:
                ctx = self.fresh_ctx()
                text, _w = self.instruction_line(ctx, self.chance(0.5))
                lines.append(text)
        return lines

    def symbol_overflow(self):
        lines = []
        self.strict = True
        n = self.r.randint(995, 1010)
        for i in range(n):
            if self.chance(0.02):
                lines.append("JMP s%d" % self.r.randint(0, n + 5))
            lines.append("s%d EQU %d" % (i, i % 300))
        for _ in range(self.r.randint(1, 6)):
            lines.append(self.r.choice(["extra: NOP", "s5: NOP", "t1 EQU 3", "JMP zz",
                                        "LDL R1, s3", "CALL s998", "s1 EQU 1", "q: RET"]))
        return lines

    def many_lines(self):
        lines = []
        total = self.r.choice([4094, 4095, 4096, 4097, 4100])
        for i in range(total):
            r = self.r.random()
            if r < 0.5:
                lines.append("")
            elif r < 0.7:
                lines.append(";")
            else:
                lines.append("NOP")
        if self.chance(0.5):
            lines[-1] = "LOAD R1, 5"
        return lines

    def join(self, lines):
        """Joins lines with a mix of line ends; sometimes a Ctrl-Z at the end."""
        style = self.r.random()
        parts = []
        for i, line in enumerate(lines):
            if style < 0.5:
                end = "\n"
            elif style < 0.75:
                end = "\r\n"
            elif self.strict:
                end = self.r.choice(["\n", "\r\n", "\r\r\n"])
            else:
                end = self.r.choice(["\n", "\r\n", "\r\n", "\n", "\r\r\n", "\r"])
            parts.append(line)
            if i < len(lines) - 1 or self.chance(0.8):
                parts.append(end)
        text = "".join(parts)
        if self.chance(0.05):
            text += "\x1a" + self.r.choice(["", "\r\n", "NOP\n", "garbage"])
        return text.encode("latin-1")


def corner_cases():
    """Hand-picked (source, console input) pairs at the edges of each rule."""
    p = b"prog\n"
    cases = [
        # the line reader
        b"", b"\r", b"NOP\r", b"NOP\rX\n", b"\x1a", b"NOP\n\x1aNOP\n", b"NOP\x1aJMP x\nNOP\n",
        b"\r\x1aNOP\nNOP\n", b"NOP\r\n\x1a", b"\n\n\n", b"NOP\n\r\n\x1a", b"\r\r\r\n",
        b"A" * 132 + b"\r\nNOP\n", b"A" * 132 + b"\rB\nNOP\n", b";" + b"A" * 131 + b"\x1a\nNOP",
        b";" + b"A" * 140 + b"\r\n\x1aNOP", b"NOP" + b"\r" * 200 + b"\n", b";" + b"A" * 131 + b"\r\r\n",
        b";" + b"A" * 131 + b"\rB\r\n\x1a", b"NOP\x00\x01\x1f\x20\n", b"\x1aNOP", b"NOP\n\x1a\x1a",
        b"NOP\x1a\r\nNOP\r\n", b"NOP\x1a", b"\r\n", b"\t\n", b" ", b"\x1a\n",
        b"A" * 131 + b"\x1a" + b"B" * 10 + b"\nNOP\n",
        # the tokenizer
        b"LDL R1,-$10", b"LDL R1,$", b"LDL R1,#", b"LDL R1,+", b"LDL R1,-", b"DW $FFFFFFFF",
        b"DW 4294967296", b"DW 2147483648", b"DW $123456789", b"LDL R1,99999999999999999999",
        b"DW -2147483648", b"DW #11111111111111111111111111111111", b"LDL R1,12AB", b"12AB",
        b"MY_LABEL: NOP", b"R01 REG R1\nMOV R01, R01", b"r1 EQU 3\nTST R1, r1", b"ldl R1,5",
        b"A" * 32 + b": NOP\nJMP " + b"A" * 32, b"A" * 33 + b": NOP\nJMP " + b"A" * 31 + b"B" * 5 + b"A",
        b"R" + b"1" * 40 + b" EQU 4", b"LDL R1,\x80", b"\x7fNOP", b"NOP\xff", b"LDL\x00R1,\x015",
        b"LDL R1;,5", b"LDL R1,$fF", b"LDL R1,#101", b"LDL R1,007", b"LDL R1,+7", b"ADD .R1, R2",
        # statements
        b"X: Y: NOP", b"X Y: NOP", b"X : NOP", b": NOP", b"NOP:", b"LOOP: NOP", b"X EQU 5\nX: NOP",
        b"X: NOP\nX EQU 5", b"X EQU X", b"NOP\nX DS X\nNOP", b"X REG X", b"X REG R1\nMOV X, X",
        b"EQU 5", b"X: EQU 5", b"X: DS 3\nNOP", b"X: REG R1", b"PRAM 3", b"PRAM 256", b"PRAM -1",
        b"ORG 65536", b"ORG -1", b"ORG -1\nNOP", b"REP 0", b"REP 1", b"REP 256", b"REP -1", b"REP -128",
        b"X EQU 257\nREP X", b"X EQU 258\nREP X", b"REP", b"REP R1", b"B DS 1\nREP B",
        b"PRAM 1\nORG 1023\nLOAD R1,5", b"PRAM 1\nORG 1023\nX: LOAD R1,5\nJMP X",
        b"PRAM 1\nORG 1022\nLOAD R1,5\nNOP", b"PRAM 1\nORG 1023\nLDA R1,X\nX: NOP",
        b"PRAM 0\nORG 4095\nLOAD R1,1", b"PRAM 0\nORG 4095\nNOP\nNOP", b"PRAM 5\nORG 4096\nNOP",
        b"PRAM 0\nORG 4094\nLOAD R1,1\nNOP", b"PRAM 0\nORG 5000", b"PRAM 0\nbig DS 5000",
        b"PRAM 0\nORG 4096", b"PRAM 0\nORG 4097\n\n", b"PRAM 4\nORG 4096", b"PRAM 4\nORG 4095\nNOP",
        b"ORG 3000", b"ORG 3000\n;", b"ORG 2047\nNOP\nNOP", b"NOP\nNOP\nNOP\nORG 1",
        b"ORG 10\nJMP far\nORG 0\nfar: NOP", b"ORG 300\nJMP x\nORG 0", b"ORG 5\nJMP a\nORG 0\nJMP b",
        b"X EQU 2048\nCALL X", b"X EQU 2047\nCALL X", b"X REG R5\nCALL X\nJMP X", b"LDA R1, nowhere",
        b"LDA R1, 5", b"JMP 5", b"CALL", b"ORG 1500\nL: NOP\nORG 0\nJMP L\nPRAM 1",
        b"ORG 1500\nNOP\nPRAM 1\nNOP", b"ORG 300\nJZ x\nx: NOP", b"ORG 256\nJMP nowhere",
        b"ORG 255\nJMP nowhere", b"JMP t\nORG 256\nt: NOP", b"JMP t\nORG 257\nt: NOP",
        b"ORG 300\nt: NOP\nORG 45\nJMP t", b"ORG 300\nt: NOP\nORG 44\nJMP t",
        b"X EQU 65535\nY EQU 10000\nZ EQU -1\nW EQU -32768\nV EQU -32769",
        b"NOP\nNOP\nORG 0\nEQ EQU 1", b"LOAD R1,$1234\nORG 1\nNOP", b"LDA R2, L\nORG $345\nL: NOP",
        b"B: DS 3\nNOP", b"B DS 65535\nNOP", b"NOP\nB DS 65535", b"ORG 65535\nB DS 65535",
        b"X DS 10\nLDL R1, X\nLOAD R2, X\nTST R1, X\nOUT R1, X",
        b"C EQU 15\nP EQU 127\nTST R1, C\nOUT R2, P\nIN R3, C", b"C EQU 16\nTST R1, C\nOUT R1, 128",
        b"L: NOP\nLDL R1, L\nDW L", b"IN R15, 0\nOUT R2, 127\nLDL R0,-1\nLDH R7,255\nDW -1",
        b"SHR R1,15\nTST R4,7\nADD R1,R2\nMOV R10,R11\nINC R3\nCLR R5\nNOP\nRET",
        b"ADD R1 R2", b"ADD R1, R2, R3", b"ADD R1 ; c", b"L: L: NOP", b"L EQU 1 2", b"5",
        b"NOP\n   \n\t\n; c\nX EQU 1\n", b"PRAM 2\nPRAM 4\nORG 4095\nNOP\nPRAM 1",
        # a full memory refuses no line of blanks or a comment; a later PRAM under stored words
        b"PRAM 1\nORG 1023\nlast: JMP last\n; end\n   \n\t;\n", b"PRAM 1\nORG 1023\nNOP\nL:\n",
        b"PRAM 1\nORG 1023\nNOP\n;\nORG 0\n", b"PRAM 0\nORG 5000\n; far\n \x00\n",
        b"PRAM 4\nORG 2000\nDW $1234\nORG 0\nPRAM 1\nNOP\n", b"ORG 1500\nJMP x\nORG 0\nPRAM 1",
        b"ORG 1023\nLOAD R1,5\nORG 0\nPRAM 1", b"ORG 1000\nB DS 500\nORG 0\nNOP\nPRAM 1",
        b"PRAM 4\nORG 3072\nDW 1\nPRAM 3", b"ORG 1023\nDW 7\nORG 0\nPRAM 1",
    ]
    out = [dict(source=c, console_input=p + b"\n" * 3) for c in cases]
    # the console dialogue
    out += [dict(source=c, console_input=i) for c, i in [
        (b"NOP\n", b"prog\r\n\r\n"), (b"NOP\n", b"nothere\nprog\n\n"), (b"NOP\n", b""),
        (b"NOP\n", b"prog"), (b"EQU\nEQU\nEQU\n", b"prog\nabc\n\r\nxyz"), (b"NOP\n", b"\n\n"),
        (b"NOP\n", b"a" * 200 + b"\nprog\n"), (b"NOP\n", b"prog \nprog\n"),
        (b"NOP\n", b"prog.asm\nprog\n"), (b"EQU\n", b"prog\n"), (b"EQU\nEQU\n", b"prog\n\n\n\n\n"),
        (b"NOP\n", b"pr\x00og\nprog\n"), (b"NOP\n", b"prog\r\r\nprog\n"),
    ]]
    out += [
        dict(source=b"NOP\n", name="a" * 124 + ".asm", console_input=b"a" * 130 + b"\n"),
        dict(source=b"NOP\n", name="a" * 124 + ".asm", console_input=b"a" * 124 + b"\n"),
        dict(source=b"NOP\n", name="a" * 124 + ".asm", console_input=b"a" * 123 + b"\n"),
        dict(source=b"NOP\n", name=".asm", console_input=b"\n"),
        dict(source=b"NOP\n", name="prog .asm", console_input=b"prog \n"),
        dict(source=b"NOP\n", name="sub/prog.asm", console_input=b"sub\\prog\n"),
        dict(source=b"NOP\n", name="sub/prog.asm", console_input=b"sub/prog\n"),
        dict(source=b"NOP\n", name="prog.asm.asm", console_input=b"prog.asm\n"),
        dict(source=b"NOP\n", console_input=b"d\nprog\n", dirs=("d.asm",)),
    ]
    # files that cannot be created: a directory stands where the file would go
    out += [dict(source=s, console_input=p, dirs=d) for s, d in [
        (b"NOP\n", ("prog.txt",)), (b"NOP\n", ("prog.ucf",)), (b"PRAM 0\nNOP\n", ("prog.orx",)),
        (b"PRAM 0\nNOP\n", ("prog.txt", "prog.orx")), (b"EQU\n", ("prog.txt",)),
        (b"PRAM 1\n", ("prog.orx",)), (b"NOP\n", ("prog.asm.txt",))]]
    # a name that leads to the source is no file the run may make
    out += [dict(source=s, console_input=p, links=l) for s, l in [
        (b"NOP\n", {"prog.txt": "prog.asm"}), (b"NOP\n", {"prog.ucf": "prog.asm"}),
        (b"PRAM 0\nNOP\n", {"prog.orx": "step", "step": "prog.asm"}),
        (b"EQU\n", {"prog.txt": "./prog.asm"}), (b"NOP\n", {"prog.txt": "prog.txt"}),
        (b"NOP\n", {"prog.txt": "out.txt"})]]
    out += [dict(source=b"NOP\n", console_input=b"real\n", name="src/real.asm",
                 links={"real.asm": "src/real.asm", "real.txt": "src/real.asm"}),
            dict(source=b"NOP\n", console_input=b"real\n", name="real.asm",
                 links={"real.ucf": "/dev/full"})]
    # names that open no source, each with its reason
    out += [dict(source=b"NOP\n", console_input=i) for i in [
        b"nodir\\prog\nprog\n", b"prog.asm/x\nprog\n", b"\\prog\n", b"/nonexistent-orvexasm/prog\n",
        b"a" * 124 + b"b\nprog\n", b"pr\x1bog\nprog\n"]]
    # files and a console that cannot take what is written
    out += [dict(source=s, console_input=p, full=f) for s, f in [
        (b"NOP\n", ("prog.txt",)), (b"NOP\n", ("prog.ucf",)), (b"PRAM 0\nNOP\n", ("prog.orx",)),
        (b"EQU\n", ("prog.ucf",)), (b"PRAM 4\n", ("prog.ucf",))]]
    out += [dict(source=b"NOP\n", console_input=p, stdout_full=True),
            dict(source=b"NOP\n", console_input=b"", stdout_full=True)]
    # full symbol table
    many = b"".join(b"s%d EQU %d\n" % (i, i) for i in range(998))
    out += [dict(source=many + tail, console_input=p) for tail in [
        b"t1: NOP\nt2: NOP\nt3 EQU 4\nJMP t4\ns5: NOP\nLDL R1, s997\n",
        b"t1 EQU 300\nt2: NOP\nCALL t9\n", b"t1 DS 3\nt2 REG R3\nMOV t8, R1\nDW t7\n"]]
    # more lines than the line map holds
    body = b"NOP\n" * 4094
    out += [dict(source=s, console_input=p) for s in (body + b"LOAD R1,5\nLOAD R2,6\nNOP\n", body + b"\n\nNOP\n",
                                 body + b"NOP\n", body + b"NOP\nNOP", b"\n" * 4095 + b"X: NOP\n\n")]
    return out


def generate(rng):
    g = Gen(rng)
    r = rng.random()
    if r < 0.35:
        g.strict = True
        lines = g.plausible(True)
    elif r < 0.70:
        lines = g.plausible(False)
    elif r < 0.80:
        g.strict = rng.random() < 0.7
        lines = g.capacity()
    elif r < 0.85:
        g.strict = rng.random() < 0.7
        lines = g.org_games()
    elif r < 0.88:
        lines = g.jump_distances()
    elif r < 0.93:
        lines = g.lexical()
    elif r < 0.97:
        lines = g.token_soup()
    elif r < 0.99:
        lines = g.symbol_overflow()
    else:
        lines = g.many_lines()
    return g.join(lines)


def labelled_sources(paths, count, seed):
    """(label, source) for the files at paths, the corner cases and count
    random sources: what the drivers that check every source read."""
    labelled = []
    for path in paths:
        with open(path, "rb") as f:
            labelled.append((path, f.read()))
    for index, case in enumerate(corner_cases()):
        labelled.append(("corner case %d" % index, case["source"]))
    for index in range(count):
        labelled.append(("random source %d (seed %d)" % (index, seed),
                         generate(random.Random(seed * 1000003 + index))))
    return labelled


def main():
    if len(sys.argv) < 2:
        print("usage: generate.py OUTDIR [COUNT] [SEED]", file=sys.stderr)
        return 2
    outdir = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    os.makedirs(outdir, exist_ok=True)
    for i in range(count):
        data = generate(random.Random(seed * 1000003 + i))
        with open(os.path.join(outdir, "case%05d.asm" % i), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
