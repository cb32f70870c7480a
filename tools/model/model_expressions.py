"""The extended language's expressions, DW lists and forward references, for
the model (orvex_model.Run inherits this mixin). Written from the language's
description, not from the program: C's operators and precedence over 32-bit
two's complement values, LOW, HIGH, DEFINED, "." and names as values."""

MAX_DEPTH = 32            # nested parentheses and unary operators
MAX_KEPT = 4096           # kept expressions
KEPT_NODES = 16384        # their operands and operators together
LINE_WORDS = 132          # words a DW line can hold

# Binary operators by spelling, with their precedence level (1 loosest).
BINARY = {
    b"||": 1, b"&&": 2, b"|": 3, b"^": 4, b"&": 5, b"==": 6, b"!=": 6,
    b"<": 7, b"<=": 7, b">": 7, b">=": 7, b"<<": 8, b">>": 8,
    b"+": 9, b"-": 9, b"*": 10, b"/": 10, b"%": 10,
}

WORD_CHARS = set(b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_")
NAME_START = set(b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_")


def s32(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v & 0x80000000 else v


class Failed(Exception):
    """The expression is refused (reported, or `missing` set)."""


class Forward(Exception):
    """The expression names a symbol without a value yet."""


class ExpressionMixin:
    def init_expressions(self):
        self.kept = []          # [use, where, kind, nodes, line, done]
        self.kept_nodes = 0
        self.pending = set()    # EQU symbols whose value is kept
        self.forward = None     # the nodes of the operand just read, when kept
        self.statement_address = 0

    # -- reading ------------------------------------------------------------

    def x_skip(self):
        line = self.line
        while self.x_pos < len(line) and line[self.x_pos] <= 32:
            self.x_pos += 1

    def x_at_operand_end(self):
        self.x_skip()
        return self.x_pos >= len(self.line) or self.line[self.x_pos] in b";,"

    def x_fail(self, message):
        self.report_error(message)
        raise Failed

    def x_enter(self):
        self.x_depth += 1
        if self.x_depth > MAX_DEPTH:
            self.x_fail(b"Expression too complex (more than 32 nested parentheses and unary operators)")

    def x_close(self):
        self.x_skip()
        if self.x_pos < len(self.line) and self.line[self.x_pos] == 0x29:
            self.x_pos += 1
            self.x_depth -= 1
            return
        self.x_fail(b"Missing closing parenthesis")

    def x_token(self, start):
        self.scan = start
        t = self.next_token()
        self.x_pos = self.scan
        return t

    def x_operator(self):
        two = self.line[self.x_pos:self.x_pos + 2]
        if two in BINARY:
            return two
        one = self.line[self.x_pos:self.x_pos + 1]
        return one if one in BINARY else None

    def x_level(self, level):
        if level > 10:
            self.x_unary()
            return
        self.x_level(level + 1)
        while True:
            self.x_skip()
            if self.x_pos >= len(self.line):
                return
            op = self.x_operator()
            if op is None or BINARY[op] != level:
                return
            self.x_pos += len(op)
            self.x_level(level + 1)
            self.x_nodes.append(("op", op))

    def x_unary(self):
        self.x_skip()
        line = self.line
        start = self.x_pos
        c = line[start:start + 1]
        if c not in (b"+", b"-", b"~", b"!"):
            self.x_primary()
            return
        self.x_pos += 1
        if c in (b"+", b"-") and start == self.x_start and self.x_at_operand_end():
            self.x_nodes.append(("number", 0))   # a sign alone reads 0, as in base
            return
        self.x_enter()
        self.x_unary()
        self.x_depth -= 1
        if c != b"+":
            self.x_nodes.append(("unary", c))

    def x_primary(self):
        self.x_skip()
        line = self.line
        start = self.x_pos
        c = line[start] if start < len(line) else None
        if c == 0x28:
            self.x_pos += 1
            self.x_enter()
            self.x_level(1)
            self.x_close()
            return
        if c == 0x2E and not (start + 1 < len(line) and line[start + 1] in WORD_CHARS):
            self.x_pos += 1
            self.x_nodes.append(("number", self.statement_address))
            return
        if c is not None and (c in NAME_START or c == 0x40):  # "@name", a local label
            self.x_word(start)
            return
        if c is not None and (0x30 <= c <= 0x39 or c in b"$#'"):
            t = self.x_token(start)
            if self.error_count != self.x_errors:
                raise Failed
            self.x_nodes.append(("number", t.value))
            return
        if c is None or c in b";,":
            self.x_fail(b"Missing operand in expression" + (b", found ','" if c == 0x2C else b""))
        t = self.x_token(start)
        if t.kind == 7:  # TK_ERROR: the tokenizer said it, the one error
            raise Failed
        if start == self.x_start:
            self.x_missing = True
            raise Failed
        self.report_error(b"Missing operand in expression, found '" + self.token_text + b"'")
        raise Failed

    def x_word(self, start):
        line = self.line
        stop = start
        while stop < len(line) and line[stop] in WORD_CHARS:
            stop += 1
        after = stop
        while after < len(line) and line[after] <= 32:
            after += 1
        word = line[start:stop].upper()
        if after < len(line) and line[after] == 0x28 and word in (b"LOW", b"HIGH", b"DEFINED"):
            self.x_pos = after + 1
            self.x_enter()
            if word == b"DEFINED":
                self.x_defined()
                return
            self.x_level(1)
            self.x_close()
            self.x_nodes.append(("unary", word))
            return
        t = self.x_token(start)
        kind = t.kind
        if kind == 7:  # TK_ERROR: a local label the tokenizer refused, and said so
            raise Failed
        if kind in (6, 5) and start == self.x_start and self.x_at_operand_end():  # register, mnemonic
            self.x_missing = True
            raise Failed
        if kind == 6 or (kind == 4 and self.sym_kinds[t.value] == 1):
            self.x_fail(b"Register '" + self.token_text + b"' in an expression")
        if kind != 4:
            self.x_fail(b"Missing operand in expression, found '" + self.token_text + b"'")
        if self.error_count != self.x_errors:
            raise Failed
        self.x_nodes.append(("symbol", t.value))

    def x_defined(self):
        self.x_skip()
        line = self.line
        start = self.x_pos
        if start >= len(line) or line[start] not in NAME_START:
            self.x_fail(b"DEFINED needs a name in parentheses")
        stop = start
        while stop < len(line) and line[stop] in WORD_CHARS:
            stop += 1
        self.x_pos = stop
        name = line[start:stop]
        if len(name) > 32:
            name = name[:31] + name[-1:]
        s = self.sym_index.get(name)
        defined = s is not None and self.sym_kinds[s] != 0
        self.x_skip()
        if self.x_pos >= len(line) or line[self.x_pos] != 0x29:
            self.x_fail(b"DEFINED needs a name in parentheses")
        self.x_pos += 1
        self.x_depth -= 1
        self.x_nodes.append(("number", 1 if defined else 0))

    def x_skip_operand(self, pos):
        line = self.line
        quote = None
        while pos < len(line):
            c = line[pos]
            if quote is not None:
                if c == 0x5C:
                    pos += 1
                elif c == quote:
                    quote = None
            elif c in (0x27, 0x22):
                quote = c
            elif c in (0x2C, 0x3B):
                break
            pos += 1
        return min(pos, len(line))

    def read_expression(self):
        """(outcome, value, lone symbol or 0); outcome "value", "missing",
        "failed" or "forward" (then self.x_nodes hold the expression)."""
        line = self.line
        self.x_pos = self.scan
        self.x_skip()
        self.x_start = self.x_pos
        self.x_depth = 0
        self.x_missing = False
        self.x_errors = self.error_count
        self.x_nodes = []
        if self.x_pos >= len(line) or line[self.x_pos] in b";,":
            self.scan = self.x_pos
            return "missing", 0, 0
        try:
            self.x_level(1)
        except Failed:
            if self.x_missing:
                self.scan = self.x_pos
                return "missing", 0, 0
            self.scan = self.x_skip_operand(self.x_pos)
            return "failed", 0, 0
        self.scan = self.x_pos
        nodes = self.x_nodes
        symbol = nodes[0][1] if len(nodes) == 1 and nodes[0][0] == "symbol" else 0
        try:
            return "value", self.x_evaluate(nodes, None), symbol
        except Forward:
            return "forward", 0, symbol
        except Failed:
            return "failed", 0, symbol

    # -- evaluation ---------------------------------------------------------

    def x_error(self, message, late):
        if late is None:
            self.report_error(message)
        else:
            self.error_count += 1
            self.diagnostics.append(("error", message, late))
        raise Failed

    def x_evaluate(self, nodes, late):
        """The value; Forward while a name has none yet; Failed, reported."""
        stack = []
        for kind, v in nodes:
            if kind == "number":
                stack.append(v)
                continue
            if kind == "symbol":
                k = self.sym_kinds[v]
                if k == 0 or v in self.pending:
                    if late is None or k != 0:
                        raise Forward
                    self.x_error(b"Undefined symbol '" + self.sym_names[v] + b"'", late)
                if k == 1:
                    self.x_error(b"Register '" + self.sym_names[v] + b"' in an expression", late)
                stack.append(self.sym_full[v] if k == 4 else self.sym_values[v])
                continue
            b = stack.pop()
            if kind == "unary":
                r = {b"-": -b, b"~": ~b, b"!": int(b == 0),
                     b"LOW": b & 0xFF, b"HIGH": (b >> 8) & 0xFF}[v]
                stack.append(s32(r))
                continue
            a = stack.pop()
            if v in (b"<<", b">>"):
                if not 0 <= b <= 31:
                    self.x_error(b"Shift count %d is not between 0 and 31" % b, late)
                r = a << b if v == b"<<" else a >> b
            elif v in (b"/", b"%"):
                if b == 0:
                    self.x_error(b"Division by zero", late)
                q = abs(a) // abs(b)
                if (a < 0) != (b < 0):
                    q = -q
                r = q if v == b"/" else a - q * b
            else:
                r = {b"||": lambda: int(a != 0 or b != 0), b"&&": lambda: int(a != 0 and b != 0),
                     b"|": lambda: a | b, b"^": lambda: a ^ b, b"&": lambda: a & b,
                     b"==": lambda: int(a == b), b"!=": lambda: int(a != b),
                     b"<": lambda: int(a < b), b"<=": lambda: int(a <= b),
                     b">": lambda: int(a > b), b">=": lambda: int(a >= b),
                     b"+": lambda: a + b, b"-": lambda: a - b, b"*": lambda: a * b}[v]()
            stack.append(s32(r))
        return stack[-1]

    # -- the readers ----------------------------------------------------------

    def x_operand(self):
        self.forward = None
        outcome, value, symbol = self.read_expression()
        # The operand's text, for the messages that show it.
        self.token_text = self.line[self.x_start:self.scan].rstrip(bytes(range(33)))
        if outcome == "forward":
            self.forward = list(self.x_nodes)
        return outcome, value, symbol

    def x_target(self, missing):
        outcome, value, symbol = self.x_operand()
        if outcome == "missing":
            self.report_error(self.missing(missing))
            return -1
        if outcome == "failed":
            return -1
        if outcome == "forward":
            if symbol:
                self.forward = None
                return symbol
            return -1
        if symbol:
            return symbol
        if 0 <= value <= 65535:
            return ("address", value)
        self.report_error(self.out_of_range(b"Address %s is not between 0 and 65535", value))
        return -1

    def x_small(self, high, out_of_range, refused, missing):
        outcome, value, symbol = self.x_operand()
        if outcome == "missing":
            self.report_error(self.missing(missing))
            return 0
        if outcome != "value":
            return 0
        if symbol and self.sym_kinds[symbol] != 4:
            self.report_error(self.refused(refused, symbol))
            return 0
        if 0 <= value <= high:
            return value
        self.report_error(self.refused(refused, symbol) if symbol else self.out_of_range(out_of_range, value))
        return 0

    def x_value(self, low, high, mask, out_of_range, missing):
        outcome, value, _symbol = self.x_operand()
        if outcome == "missing":
            self.report_error(self.missing(missing))
            return 0, False
        if outcome == "forward":
            self.value_read = 0
            return 0, True
        if outcome == "value":
            if low <= value <= high:
                self.value_read = value
                return value & mask, True
            self.report_error(self.out_of_range(out_of_range, value))
        return 0, False

    def keep(self, use, where, kind):
        """Keeps the operand just read, a forward reference; False when full."""
        nodes = self.forward
        self.forward = None
        if len(self.kept) >= MAX_KEPT or self.kept_nodes + len(nodes) > KEPT_NODES:
            self.report_error(b"Too many forward references (at most 4096 expressions of "
                              b"16384 operands and operators)")
            return False
        self.kept.append([use, where, kind, nodes, self.line_number, False])
        self.kept_nodes += len(nodes)
        return True

    def keep_forward(self, use, where, kind):
        if self.forward is not None:
            self.keep(use, where, kind)

    def address_known(self):
        if self.forward is None:
            return True
        self.forward = None
        self.report_error(b"Forward reference not allowed here")
        return False

    def x_string(self):
        """The words of the string at self.scan, or None after its error."""
        line = self.line
        pos = self.scan
        while pos < len(line) and line[pos] <= 32:
            pos += 1
        pos += 1
        words = []
        simple = {0x6E: 10, 0x72: 13, 0x74: 9, 0x30: 0, 0x5C: 0x5C, 0x27: 0x27, 0x22: 0x22}
        hexdigits = b"0123456789abcdefABCDEF"
        while True:
            if pos >= len(line) or line[pos] < 32:
                self.scan = len(line)
                self.report_error(b"Missing closing quote")
                return None
            c = line[pos]
            pos += 1
            if c == 0x22:
                break
            if c == 0x5C:
                escape = line[pos] if pos < len(line) else None
                pos += 1
                if escape in simple:
                    c = simple[escape]
                elif (escape == 0x78 and pos + 1 < len(line) and line[pos] in hexdigits
                      and line[pos + 1] in hexdigits):
                    c = int(line[pos:pos + 2], 16)
                    pos += 2
                else:
                    self.scan = len(line)
                    self.report_error(b"Invalid escape sequence '" + line[pos - 2:min(pos, len(line))] + b"'")
                    return None
            words.append(c)
        self.scan = pos
        if not words:
            self.report_error(b"Empty string")
            return None
        return words

    def word_list(self, index):
        """The extended language's DW: values and strings, a word each."""
        p = self.paddr
        kept_before = (len(self.kept), self.kept_nodes)
        words = []
        line = self.line
        while True:
            pos = self.scan
            while pos < len(line) and line[pos] <= 32:
                pos += 1
            if line[pos:pos + 1] == b'"':
                read = self.x_string()
                words += read if read else [0]
                words = words[:LINE_WORDS]
            elif len(words) < LINE_WORDS:
                v, _ = self.read_imm16()
                if self.forward is not None:
                    self.keep("field", p + len(words), "imm16")
                words.append(v)
            pos = self.scan
            while pos < len(line) and line[pos] <= 32:
                pos += 1
            if line[pos:pos + 1] != b",":
                break
            self.scan = pos + 1
        count = len(words)
        if count > 1 and (p + count - 1 > self.maxaddr or p + count - 1 > 4095):
            del self.kept[kept_before[0]:]
            self.kept_nodes = kept_before[1]
            self.memory_exhausted()
            return
        if any(self.stored[p + i] for i in range(count)):
            self.warn()
        n = self.line_number
        self.line_address[n] = p
        self.line_words[n] = count
        for i, w in enumerate(words):
            self.store(p + i, index, w & 0xFFFF, 0)
        self.paddr = p + count

    # -- after the last line ------------------------------------------------

    def resolve_kept(self):
        progress = True
        while progress:
            progress = False
            for k in self.kept:
                use, where, _kind, nodes, line, done = k
                if use != "equ" or done:
                    continue
                try:
                    v = self.x_evaluate(nodes, line)  # its whole 32-bit value
                except Forward:
                    continue
                except Failed:
                    v = 0
                self.sym_values[where] = v & 0xFFFF
                self.sym_full[where] = v
                self.pending.discard(where)
                k[5] = True
                progress = True
        for k in self.kept:
            if k[0] == "equ" and not k[5]:
                self.error_count += 1
                self.diagnostics.append(
                    ("error", b"Circular definition of '" + self.sym_names[k[1]] + b"'", k[4]))
                k[5] = True
        self.pending.clear()
        for use, where, kind, nodes, line, _done in self.kept:
            if use == "equ":
                continue
            try:
                v = self.x_evaluate(nodes, line)
            except (Forward, Failed):
                continue
            # A later line may have stored its own word there (an ORG back).
            def owns(a):
                return a < 4096 and self.slot_line[a] == line

            if use == "target":
                if not 0 <= v <= 65535:
                    self.error_count += 1
                    # the operand's text is gone with its line: the value alone
                    self.diagnostics.append(("error", b"Address %d is not between 0 and 65535" % v, line))
                    continue
                if kind == "address":
                    if owns(where):
                        self.field_b[where] = ("address", v)
                    if owns(where + 1):
                        self.field_b[where + 1] = ("address", v)
                elif owns(where):
                    self.field_a[where] = ("address", v)
                continue
            low, high, message = {
                "const4": (0, 15, b"4-bit constant %d is not between 0 and 15"),
                "port": (0, 127, b"Port number %d is not between 0 and 127"),
                "imm8": (-128, 255, b"8-bit data %d is not between -128 and +255"),
                "count": (-128, 255, b"8-bit data %d is not between -128 and +255"),
                "imm16": (-32768, 65535, b"16-bit data %d is not between -32768 and +65535"),
                "load": (-32768, 65535, b"16-bit data %d is not between -32768 and +65535"),
            }[kind]
            if not low <= v <= high:
                self.error_count += 1
                self.diagnostics.append(("error", message % v, line))
                continue
            if kind == "count":
                v &= 0xFF
                if v < 2:
                    self.error_count += 1
                    self.diagnostics.append(("error", b"Repeat count %d is not between 2 and 255" % v, line))
                if owns(where):
                    self.field_a[where] = v - 2 if v >= 2 else 0
            elif kind == "load":
                if owns(where):
                    self.field_b[where] = v & 0xFF
                if owns(where + 1):
                    self.field_b[where + 1] = (v >> 8) & 0xFF
            elif kind == "imm16":
                if owns(where):
                    self.field_a[where] = v & 0xFFFF
            elif owns(where):
                self.field_b[where] = v & {"const4": 0xF, "port": 0x7F, "imm8": 0xFF}[kind]
