#include "isa/expression.h"

#include <cstring>

#include "isa/names.h"
#include "isa/suggestions.h"
#include "isa/tokenizer.h"
#include "state/report.h"
#include "state/symbols.h"

namespace {

// Passed to readLevel for a whole operand and again inside parentheses, where an operator of any
// level may follow.
constexpr int LOOSEST_LEVEL = 1;  // ||, up to 10 for * / %

// The precedence level of each binary operator, 0 for the others.
constexpr int levelOf(ExpressionOp op) {
    // A result of 0 is what stops the loop in readLevel: binaryOperator gives XOP_NUMBER when no
    // operator stands there, and that falls to the default.
    switch (op) {
    case XOP_OR_ELSE: return 1;
    case XOP_AND_ALSO: return 2;
    case XOP_BIT_OR: return 3;
    case XOP_BIT_XOR: return 4;
    case XOP_BIT_AND: return 5;
    case XOP_EQUAL: case XOP_NOT_EQUAL: return 6;
    case XOP_LESS: case XOP_LESS_EQUAL: case XOP_GREATER: case XOP_GREATER_EQUAL: return 7;
    case XOP_SHIFT_LEFT: case XOP_SHIFT_RIGHT: return 8;
    case XOP_ADD: case XOP_SUBTRACT: return 9;
    case XOP_MULTIPLY: case XOP_DIVIDE: case XOP_REMAINDER: return 10;
    default: return 0;
    }
}

// The cursor over one source line. Its positions are 0-based, while state.scanPos and reported
// columns are 1-based, hence the +1 and -1 wherever the two meet.
struct Reader {
    AssemblyState& state;
    const unsigned char* text;
    int end;
    int pos;             // 0-based
    // Tells an operand that is absent or is no value at all, which may set `missing`, from an
    // error further inside the expression, which is reported here.
    int operandStart;    // 0-based
    // Raised by enter and lowered only when the nested part has been read successfully; a failure
    // abandons the whole Reader, so its count no longer matters.
    int depth;           // nested parentheses and unary operators
    // The error count when the operand began. A higher count after nextToken shows that the
    // tokenizer has already reported something.
    int errorsBefore;
    bool missing;        // the operand begins with no value: nothing reported
};

void skipBlanks(Reader& r) {
    while (r.pos < r.end && r.text[r.pos] <= ' ') ++r.pos;
}

bool atOperandEnd(Reader& r) {
    // Moves r.pos over the blanks even when the answer is false.
    skipBlanks(r);
    return r.pos >= r.end || r.text[r.pos] == ';' || r.text[r.pos] == ',';
}

void emit(Reader& r, ExpressionOp op, std::int32_t value, int pos) {
    ExpressionTables& tables = r.state.expressions;
    // One node per token at most: a line cannot hold more.
    if (tables.scratchCount >= MAX_EXPRESSION_NODES) return;
    // The column is stored 1-based in eight bits, and it is where a later evaluation error of this
    // node points.
    tables.scratch[tables.scratchCount++] = {value, op, static_cast<std::uint8_t>(pos + 1)};
}

// The end of the statement, a comment included, stands one past the line,
// as the tokenizer has it.
int failColumn(const Reader& r, int pos) {
    bool atEnd = pos >= r.end || r.text[pos] == ';';
    return atEnd ? r.end + 1 : pos + 1;
}
void fail(Reader& r, CheckedMessage<0> message, int pos) { reportError(r.state, message, failColumn(r, pos)); }

// No operand at `start`: what stands there instead, the token just read
// from there or a comma, is named.
[[gnu::noinline]] void missingOperand(Reader& r, int start) {
    char shown[LINE_TEXT_SIZE + 16];
    MessageArgument found = textArgument("", 0);
    if (start < r.end && r.text[start] == ',') {
        found = textArgument(", found ','");
    } else if (start < r.end && r.text[start] != ';' && r.state.tokenColumn == start + 1) {
        found = foundArgument(r.state, shown);
    }
    reportError(r.state, MSG_MISSING_OPERAND, failColumn(r, start), {found});
}

// The binary operator at r.pos, with its length; XOP_NUMBER for none.
ExpressionOp binaryOperator(const Reader& r, int& length) {
    // Needs r.pos below r.end, and does not advance it. Two-character spellings are tried first,
    // since otherwise "<<" would be taken as "<" followed by a stray "<".
    unsigned char c = r.text[r.pos];
    unsigned char next = r.pos + 1 < r.end ? r.text[r.pos + 1] : 0;
    length = 2;
    switch (c) {
    case '|': if (next == '|') return XOP_OR_ELSE; length = 1; return XOP_BIT_OR;
    case '&': if (next == '&') return XOP_AND_ALSO; length = 1; return XOP_BIT_AND;
    case '=': if (next == '=') return XOP_EQUAL; break;
    case '!': if (next == '=') return XOP_NOT_EQUAL; break;
    case '<':
        if (next == '<') return XOP_SHIFT_LEFT;
        if (next == '=') return XOP_LESS_EQUAL;
        length = 1;
        return XOP_LESS;
    case '>':
        if (next == '>') return XOP_SHIFT_RIGHT;
        if (next == '=') return XOP_GREATER_EQUAL;
        length = 1;
        return XOP_GREATER;
    default: break;
    }
    // Reached by the one-character operators and also by a lone '=' or '!', which match nothing
    // below and so give XOP_NUMBER.
    length = 1;
    switch (c) {
    case '^': return XOP_BIT_XOR;
    case '+': return XOP_ADD;
    case '-': return XOP_SUBTRACT;
    case '*': return XOP_MULTIPLY;
    case '/': return XOP_DIVIDE;
    case '%': return XOP_REMAINDER;
    default: return XOP_NUMBER;
    }
}

// Declared ahead because the readers are mutually recursive: parentheses and function arguments
// lead back to a full expression.
bool readLevel(Reader& r, int level);

// A nesting step: parentheses and unary operators are bounded, so that no
// source can exhaust the stack.
bool enter(Reader& r, int pos) {
    if (++r.depth <= MAX_EXPRESSION_DEPTH) return true;
    reportError(r.state, MSG_EXPRESSION_TOO_COMPLEX, failColumn(r, pos), {decimalArgument(MAX_EXPRESSION_DEPTH)});
    return false;
}

// The parenthesis that opened at `open` is closed here, or said missing
// there.
bool closeParenthesis(Reader& r, int open) {
    skipBlanks(r);
    if (r.pos < r.end && r.text[r.pos] == ')') {
        ++r.pos;
        --r.depth;
        return true;
    }
    fail(r, MSG_MISSING_PARENTHESIS, open);
    return false;
}

// Whether the word of `length` characters at `start` is `keyword`, in any case.
bool spells(const Reader& r, int start, int length, const char* keyword) {
    return sameInAnyCase(reinterpret_cast<const char*>(r.text) + start, length, keyword);
}

// DEFINED(name): looked up, never entered.
bool readDefined(Reader& r, int start) {
    skipBlanks(r);
    int nameStart = r.pos;
    unsigned char c = r.pos < r.end ? r.text[r.pos] : 0;
    if (!isNameStart(c)) {
        fail(r, MSG_DEFINED_NEEDS_NAME, start);
        return false;
    }
    while (r.pos < r.end && isNameChar(r.text[r.pos])) ++r.pos;
    int length = r.pos - nameStart;
    char kept[SYMBOL_NAME_SIZE];
    const char* name = keptName(reinterpret_cast<const char*>(r.text) + nameStart, length, kept);
    int symbol = findSymbol(r.state, name, length, hashName(name, length));
    bool defined = symbol > 0 && r.state.symbols.symbolKinds[symbol] != UNDEF;
    skipBlanks(r);
    if (r.pos >= r.end || r.text[r.pos] != ')') {
        fail(r, MSG_DEFINED_NEEDS_NAME, start);
        return false;
    }
    ++r.pos;
    --r.depth;
    emit(r, XOP_NUMBER, defined ? 1 : 0, start);
    return true;
}

// A word: a function before "(", else what the tokenizer makes of it.
bool readWord(Reader& r) {
    int start = r.pos;
    int stop = start;
    while (stop < r.end && isNameChar(r.text[stop])) ++stop;
    int after = stop;
    while (after < r.end && r.text[after] <= ' ') ++after;
    if (after < r.end && r.text[after] == '(') {
        bool low = spells(r, start, stop - start, "LOW");
        bool high = spells(r, start, stop - start, "HIGH");
        bool defined = spells(r, start, stop - start, "DEFINED");
        if (low || high || defined) {
            r.pos = after + 1;
            if (!enter(r, start)) return false;
            if (defined) return readDefined(r, start);
            if (!readLevel(r, LOOSEST_LEVEL) || !closeParenthesis(r, after)) return false;
            emit(r, low ? XOP_LOW : XOP_HIGH, 0, start);
            return true;
        }
    }
    r.state.scanPos = start + 1;
    Token token = nextToken(r.state);
    r.pos = r.state.scanPos - 1;
    // A register or mnemonic alone is no value: the reader says what it
    // missed, as base does.
    if ((token.kind == TK_REGISTER || token.kind == TK_MNEMONIC) && start == r.operandStart &&
        atOperandEnd(r)) {
        r.missing = true;
        return false;
    }
    if (token.kind == TK_REGISTER ||
        (token.kind == TK_SYMBOL && r.state.symbols.symbolKinds[token.value] == REG)) {
        int end = r.state.tokenEnd - 1;  // r.pos may stand past the blanks after it
        reportErrorOver(r.state, MSG_REGISTER_IN_EXPRESSION, failColumn(r, start), end + 1,
                        {shownArgument(reinterpret_cast<const char*>(r.text) + start, end - start)});
        return false;
    }
    // A local label the tokenizer refused, which it reported: one fault,
    // one error.
    if (token.kind == TK_ERROR) return false;
    if (token.kind != TK_SYMBOL) {
        missingOperand(r, start);
        return false;
    }
    // The symbol table's overflow has been reported by the tokenizer.
    if (r.state.errorCount != r.errorsBefore) return false;
    emit(r, XOP_SYMBOL, token.value, start);
    return true;
}

bool readPrimary(Reader& r) {
    skipBlanks(r);
    int start = r.pos;
    unsigned char c = r.pos < r.end ? r.text[r.pos] : 0;
    if (c == '(') {
        ++r.pos;
        if (!enter(r, start)) return false;
        return readLevel(r, LOOSEST_LEVEL) && closeParenthesis(r, start);
    }
    if (c == '.' && !(r.pos + 1 < r.end && isNameChar(r.text[r.pos + 1]))) {
        ++r.pos;
        emit(r, XOP_NUMBER, r.state.statementAddress, start);
        return true;
    }
    // A local label, "@name", is a word to the tokenizer.
    if (isNameStart(c) || c == '@') return readWord(r);
    if (isDigit(c) || c == '$' || c == '#' || c == '\'') {
        r.state.scanPos = start + 1;
        Token token = nextToken(r.state);
        r.pos = r.state.scanPos - 1;
        if (r.state.errorCount != r.errorsBefore) return false;
        emit(r, XOP_NUMBER, token.value, start);
        return true;
    }
    if (r.pos >= r.end || c == ';' || c == ',') {
        missingOperand(r, start);
        return false;
    }
    // Any other token is no value. A character that begins none the
    // tokenizer reports, and that is the one error; where the operand
    // begins, the reader says what it missed of any other.
    r.state.scanPos = start + 1;
    Token token = nextToken(r.state);
    r.pos = r.state.scanPos - 1;
    if (token.kind == TK_ERROR) return false;
    if (start == r.operandStart) {
        r.missing = true;
    } else {
        missingOperand(r, start);
    }
    return false;
}

bool readUnary(Reader& r) {
    skipBlanks(r);
    int start = r.pos;
    unsigned char c = r.pos < r.end ? r.text[r.pos] : 0;
    // Prefixes are read before any binary operator is looked for, so they bind tighter: "-2*3"
    // becomes 2, negate, 3, multiply.
    if (c != '+' && c != '-' && c != '~' && c != '!') return readPrimary(r);
    ++r.pos;
    // A sign alone as the whole operand reads 0, as in base.
    if ((c == '+' || c == '-') && start == r.operandStart && atOperandEnd(r)) {
        emit(r, XOP_NUMBER, 0, start);
        return true;
    }
    if (!enter(r, start)) return false;
    // The recursion makes the innermost prefix act first: "-~1" emits 1, complement, negate,
    // giving -2 and then 2.
    if (!readUnary(r)) return false;
    --r.depth;
    // A '+' emits no node, although it counts as a nesting step while its operand is read.
    if (c == '-') emit(r, XOP_NEGATE, 0, start);
    if (c == '~') emit(r, XOP_COMPLEMENT, 0, start);
    if (c == '!') emit(r, XOP_NOT, 0, start);
    return true;
}

// Precedence climbing: the operators of `level` and tighter, each level
// grouping from the left, in one loop rather than one call per level.
bool readLevel(Reader& r, int level) {
    // For "1+2*3" at level 1, this reads 1, finds '+' at level 9 and recurses at 10. There 2 is
    // read, '*' at level 10 is accepted, and 3 is read at level 11. The nodes come out as 1 2 3 *
    // +.
    if (!readUnary(r)) return false;
    for (;;) {
        skipBlanks(r);
        if (r.pos >= r.end) return true;
        int length;
        ExpressionOp op = binaryOperator(r, length);
        int found = levelOf(op);
        // An operator that is too loose is left unread for an outer call, and anything that is no
        // operator is left for whoever reads on from scanPos.
        if (found == 0 || found < level) return true;
        int at = r.pos;
        r.pos += length;
        // The +1 makes equal levels group from the left: in "10-4-3" the inner call stops at the
        // second '-', so the result is 3. With plain `found` it would be 10-(4-3), or 9.
        if (!readLevel(r, found + 1)) return false;
        // Marked with the operator's own position, so that a division by zero or a bad shift count
        // points at the operator.
        emit(r, op, 0, at);
    }
}

// Past the rest of a failed operand: to the next comma outside quotes, or
// the end of the statement.
int skipOperand(const Reader& r, int pos) {
    unsigned char quote = 0;
    for (; pos < r.end; ++pos) {
        unsigned char c = r.text[pos];
        if (quote != 0) {
            // Steps over the escaped character, so that the quote in '\'' does not end the literal
            // early. This can carry pos past the end, which the return value clamps.
            if (c == '\\') ++pos;
            else if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ',' || c == ';') {
            break;
        }
    }
    return pos < r.end ? pos : r.end;
}

enum Evaluation : std::uint8_t { EVALUATED, EVALUATION_FORWARD, EVALUATION_FAILED };

// Where an evaluation reports: the current line, or a kept operand's line.
struct Place {
    // When false, the error goes to the current line through reportError and `line` is not used.
    bool late;
    std::int32_t line;
};

void evaluationError(AssemblyState& state, const Place& place, CheckedMessage<0> message, int column) {
    if (place.late) {
        reportLateError(state, message, SourcePlace{place.line, column});
    } else {
        reportError(state, message, column);
    }
}
template <std::size_t count>
void evaluationError(AssemblyState& state, const Place& place, Checked<count> message, int column,
                     ArgumentArray<count> arguments) {
    if (place.late) {
        reportLateError(state, message, SourcePlace{place.line, column}, arguments);
    } else {
        reportError(state, message, column, arguments);
    }
}

Evaluation evaluateNodes(AssemblyState& state, const ExpressionNode* nodes, int count, const Place& place,
                         std::int32_t& result) {
    std::int32_t stack[MAX_EXPRESSION_NODES];
    int top = 0;
    for (int i = 0; i < count; ++i) {
        const ExpressionNode& node = nodes[i];
        std::int32_t value = 0;
        switch (node.op) {
        case XOP_NUMBER:
            stack[top++] = node.value;
            continue;
        case XOP_SYMBOL: {
            const SymbolTable& symbols = state.symbols;
            int symbol = node.value;
            SymbolKind kind = symbols.symbolKinds[symbol];
            if (kind == UNDEF || symbols.symbolPending[symbol]) {
                if (!place.late || kind != UNDEF) return EVALUATION_FORWARD;
                evaluationError(state, place, MSG_UNDEFINED_SYMBOL, node.column,
                                {shownArgument(symbols.symbolNames[symbol], symbols.symbolNameLengths[symbol])});
                suggestSymbol(state, symbol, SourcePlace{place.line, node.column},
                              symbolKindBit(PADDR) | symbolKindBit(DADDR) | symbolKindBit(DATA));
                return EVALUATION_FAILED;
            }
            if (kind == REG) {
                evaluationError(state, place, MSG_REGISTER_IN_EXPRESSION, node.column,
                                {shownArgument(symbols.symbolNames[symbol], symbols.symbolNameLengths[symbol])});
                return EVALUATION_FAILED;
            }
            stack[top++] = kind == DATA ? symbols.symbolFullValues[symbol] : symbols.symbolValues[symbol];
            continue;
        }
        default:
            break;
        }
        std::uint32_t b = static_cast<std::uint32_t>(stack[--top]);
        std::int32_t sb = static_cast<std::int32_t>(b);
        switch (node.op) {
        case XOP_NEGATE: value = static_cast<std::int32_t>(0u - b); break;
        case XOP_COMPLEMENT: value = static_cast<std::int32_t>(~b); break;
        case XOP_NOT: value = b == 0; break;
        case XOP_LOW: value = static_cast<std::int32_t>(b & 0xFFu); break;
        case XOP_HIGH: value = static_cast<std::int32_t>((b >> 8) & 0xFFu); break;
        default: {
            std::uint32_t a = static_cast<std::uint32_t>(stack[--top]);
            std::int32_t sa = static_cast<std::int32_t>(a);
            switch (node.op) {
            case XOP_OR_ELSE: value = a != 0 || b != 0; break;
            case XOP_AND_ALSO: value = a != 0 && b != 0; break;
            case XOP_BIT_OR: value = static_cast<std::int32_t>(a | b); break;
            case XOP_BIT_XOR: value = static_cast<std::int32_t>(a ^ b); break;
            case XOP_BIT_AND: value = static_cast<std::int32_t>(a & b); break;
            case XOP_EQUAL: value = a == b; break;
            case XOP_NOT_EQUAL: value = a != b; break;
            case XOP_LESS: value = sa < sb; break;
            case XOP_LESS_EQUAL: value = sa <= sb; break;
            case XOP_GREATER: value = sa > sb; break;
            case XOP_GREATER_EQUAL: value = sa >= sb; break;
            case XOP_SHIFT_LEFT:
            case XOP_SHIFT_RIGHT:
                if (sb < 0 || sb > 31) {
                    evaluationError(state, place, MSG_SHIFT_COUNT, node.column, {decimalArgument(sb)});
                    return EVALUATION_FAILED;
                }
                value = node.op == XOP_SHIFT_LEFT ? static_cast<std::int32_t>(a << sb) : sa >> sb;
                break;
            case XOP_ADD: value = static_cast<std::int32_t>(a + b); break;
            case XOP_SUBTRACT: value = static_cast<std::int32_t>(a - b); break;
            case XOP_MULTIPLY: value = static_cast<std::int32_t>(a * b); break;
            case XOP_DIVIDE:
            case XOP_REMAINDER:
                if (b == 0) {
                    evaluationError(state, place, MSG_DIVISION_BY_ZERO, node.column);
                    return EVALUATION_FAILED;
                }
                // The one quotient that does not fit wraps, as the rest.
                if (sa == INT32_MIN && sb == -1) {
                    value = node.op == XOP_DIVIDE ? INT32_MIN : 0;
                } else {
                    value = node.op == XOP_DIVIDE ? sa / sb : sa % sb;
                }
                break;
            default: break;
            }
        }
        }
        stack[top++] = value;
    }
    result = top > 0 ? stack[top - 1] : 0;
    return EVALUATED;
}

}  // namespace

Expression readExpression(AssemblyState& state) {
    ExpressionTables& tables = state.expressions;
    tables.scratchCount = 0;
    Reader r{state, reinterpret_cast<const unsigned char*>(state.lineText), state.lineLength,
             state.scanPos - 1, 0, 0, state.errorCount, false};
    skipBlanks(r);
    r.operandStart = r.pos;
    Expression result{EXPRESSION_MISSING, 0, 0, r.pos + 1, r.pos + 1};
    // An operand that begins with no value leaves the reader's own message
    // to say what is missing, as base does.
    unsigned char c = r.pos < r.end ? r.text[r.pos] : 0;
    bool begins = r.pos < r.end && c != ';' && c != ',';
    if (!begins) {
        state.scanPos = r.pos + 1;
        return result;
    }
    if (!readLevel(r, LOOSEST_LEVEL)) {
        if (r.missing) {
            state.scanPos = r.pos + 1;
            int last = r.pos;
            while (last > r.operandStart && r.text[last - 1] <= ' ') --last;
            result.endColumn = last + 1;
            return result;
        }
        state.scanPos = skipOperand(r, r.pos) + 1;
        result.outcome = EXPRESSION_FAILED;
        return result;
    }
    state.scanPos = r.pos + 1;
    int last = r.pos;
    while (last > r.operandStart && r.text[last - 1] <= ' ') --last;
    result.endColumn = last + 1;
    if (tables.scratchCount == 1 && tables.scratch[0].op == XOP_SYMBOL) result.symbol = tables.scratch[0].value;
    Evaluation evaluation =
        evaluateNodes(state, tables.scratch, tables.scratchCount, Place{false, state.lineNumber}, result.value);
    result.outcome = evaluation == EVALUATED          ? EXPRESSION_VALUE
                     : evaluation == EVALUATION_FORWARD ? EXPRESSION_FORWARD
                                                        : EXPRESSION_FAILED;
    return result;
}

bool keepExpression(AssemblyState& state, KeptUse use, std::int32_t where, std::uint8_t operandKind,
                    std::uint8_t format, std::int32_t column) {
    ExpressionTables& tables = state.expressions;
    if (tables.keptCount >= MAX_KEPT_EXPRESSIONS || tables.poolUsed + tables.scratchCount > KEPT_NODE_POOL_SIZE) {
        reportError(state, MSG_TOO_MANY_FORWARD, column,
                    {decimalArgument(MAX_KEPT_EXPRESSIONS), decimalArgument(KEPT_NODE_POOL_SIZE)});
        return false;
    }
    KeptExpression& kept = tables.kept[tables.keptCount++];
    kept = {where, tables.poolUsed, static_cast<std::int16_t>(tables.scratchCount),
            static_cast<std::int16_t>(state.lineNumber), static_cast<std::uint8_t>(here(state, column).column), use,
            operandKind,
            format, false};
    std::memcpy(tables.pool + tables.poolUsed, tables.scratch,
                static_cast<std::size_t>(tables.scratchCount) * sizeof(ExpressionNode));
    // Reported after the last line: the columns of an expanded row are
    // mapped to its body line's now, while its map is at hand.
    if (lineIsExpanded(state)) {
        for (int node = 0; node < tables.scratchCount; ++node) {
            ExpressionNode& kept = tables.pool[tables.poolUsed + node];
            kept.column = static_cast<std::uint8_t>(here(state, kept.column).column);
        }
    }
    tables.poolUsed += tables.scratchCount;
    return true;
}

ExpressionOutcome evaluateKept(AssemblyState& state, const KeptExpression& kept, std::int32_t& value) {
    // The pooled nodes are only read, so the same expression can be evaluated again after
    // EXPRESSION_FORWARD, once the pending name has its value.
    Evaluation evaluation = evaluateNodes(state, state.expressions.pool + kept.firstNode, kept.nodeCount,
                                          Place{true, kept.line}, value);
    return evaluation == EVALUATED          ? EXPRESSION_VALUE
           : evaluation == EVALUATION_FORWARD ? EXPRESSION_FORWARD
                                              : EXPRESSION_FAILED;
}

int readString(AssemblyState& state, std::int32_t* words, int capacity) {
    const unsigned char* text = reinterpret_cast<const unsigned char*>(state.lineText);
    int end = state.lineLength;
    int start = state.scanPos - 1;
    while (start < end && text[start] <= ' ') ++start;
    int pos = start + 1;
    int count = 0;
    for (;;) {
        // Tab, CR, LF and NUL never stand inside: the string is not closed.
        if (pos >= end || text[pos] < ' ') {
            state.scanPos = end + 1;
            reportError(state, MSG_MISSING_QUOTE, start + 1);
            return -1;
        }
        unsigned char c = text[pos++];
        if (c == '"') break;
        std::int32_t value = c;
        if (c == '\\') {
            int backslash = pos - 1;
            value = readEscape(text, pos, end);
            if (value < 0) {
                state.scanPos = end + 1;
                int stop = pos < end ? pos : end;
                reportError(state, MSG_INVALID_ESCAPE, pos - 1,
                            {shownArgument(reinterpret_cast<const char*>(text) + backslash, stop - backslash)});
                return -1;
            }
        }
        if (count < capacity) words[count++] = value;
    }
    state.scanPos = pos + 1;
    if (count == 0) {
        reportError(state, MSG_EMPTY_STRING, start + 1);
        return -1;
    }
    return count;
}
