// The operand readers: each takes exactly one token of the statement and
// turns it into one operand, checking the kind of token, the kind of a
// symbol and the range of a value. A refused operand costs one reported
// error, and the reader returns its fallback value, so that the statement
// is still stored and no address shifts.
#pragma once

#include <cstdint>

#include "state/report.h"
#include "state/state.h"

std::int32_t readRelativeTarget(AssemblyState& state);  // symbol index, or -1
std::int32_t readAbsoluteTarget(AssemblyState& state);  // symbol index, or -1
std::int32_t readConst4(AssemblyState& state);          // 0 to 15, or 0
std::int32_t readPort(AssemblyState& state);            // 0 to 127, or 0
// The low 8 bits, or 0, telling whether the operand was accepted: an
// accepted 0 and the fallback 0 look alike.
std::int32_t readImm8(AssemblyState& state, bool& accepted);
std::int32_t readImm16(AssemblyState& state);           // low 16 bits, or 0
// An EQU's value: base's 16-bit value; in the extended language any 32-bit
// value (state.valueRead holds it). Returns the low 16 bits, or 0.
std::int32_t readConstantValue(AssemblyState& state);
void expectComma(AssemblyState& state);
std::int32_t readRegister(AssemblyState& state);  // register number, or 0

// Base's warning about a REG name as a jump, CALL or LDA target, whose
// register number is taken as the address.
void warnAboutRegisterTarget(AssemblyState& state, SourcePlace place, int symbol);
