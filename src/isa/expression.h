// The expression reader of the extended language: C's operators and
// precedence over 32-bit two's complement values, LOW, HIGH and DEFINED,
// "." for the statement's first address, names as their values.
//
// An expression is read into postfix nodes (state.expressions.scratch) and
// evaluated at once. One that names a symbol not yet defined is a forward
// reference: its nodes can be kept (keepExpression) and evaluated after the
// last line (evaluateKept), where the value only fills a word or an EQU.
#pragma once

#include <cstdint>

#include "state/state.h"

enum ExpressionOp : std::uint8_t {
    XOP_NUMBER, XOP_SYMBOL,
    XOP_NEGATE, XOP_COMPLEMENT, XOP_NOT, XOP_LOW, XOP_HIGH,
    // Binary, by precedence from the loosest: || && | ^ & (== !=) (< <= > >=) (<< >>) (+ -) (* / %)
    XOP_OR_ELSE, XOP_AND_ALSO, XOP_BIT_OR, XOP_BIT_XOR, XOP_BIT_AND,
    XOP_EQUAL, XOP_NOT_EQUAL, XOP_LESS, XOP_LESS_EQUAL, XOP_GREATER, XOP_GREATER_EQUAL,
    XOP_SHIFT_LEFT, XOP_SHIFT_RIGHT, XOP_ADD, XOP_SUBTRACT, XOP_MULTIPLY, XOP_DIVIDE, XOP_REMAINDER,
};

enum ExpressionOutcome : std::uint8_t {
    EXPRESSION_VALUE,    // value holds it
    EXPRESSION_MISSING,  // no expression stands here: the reader says what it missed
    EXPRESSION_FAILED,   // reported; the rest of the operand is skipped
    EXPRESSION_FORWARD,  // names a symbol defined later: the nodes stay in scratch
};

struct Expression {
    ExpressionOutcome outcome;
    std::int32_t value;
    int symbol;           // a lone name: its symbol index; else 0
    std::int32_t column;  // where the operand begins
    std::int32_t endColumn;  // one past its last character but blanks
};

// Reads one expression from scanPos on; scanPos ends after it.
Expression readExpression(AssemblyState& state);

// Copies the scratch nodes into the pool of kept expressions, to fill `use`
// at `where` after the last line. False, with the error reported, when the
// pool is full.
bool keepExpression(AssemblyState& state, KeptUse use, std::int32_t where, std::uint8_t operandKind,
                    std::uint8_t format, std::int32_t column);

// Evaluates a kept expression after the last line: EXPRESSION_VALUE, an
// undefined or register name reported at its place (EXPRESSION_FAILED), or
// EXPRESSION_FORWARD while it names an EQU not yet evaluated.
ExpressionOutcome evaluateKept(AssemblyState& state, const KeptExpression& kept, std::int32_t& value);

// Reads the string that starts at scanPos (its quote) into words, one per
// character, at most `capacity`; returns their number, or -1 with the error
// reported. scanPos ends after the closing quote.
int readString(AssemblyState& state, std::int32_t* words, int capacity);
