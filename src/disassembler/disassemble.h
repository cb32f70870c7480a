// The disassembler: the words of a program memory back to source text that
// the assembler turns into the same memory file, in the same format.
//
// Every word is decoded from the operand-format table beside the mnemonic
// table, and a choice stands only when encoding it again gives the same
// word. The text has a PRAM line, one statement per word or per LOAD/LDA
// pair with a comment giving its address and words, labels Lxxxx at the
// targets of jumps, CALL and LDA, DW for a word that no instruction row
// makes, and ORG where the text skips addresses. Lines end in CR LF.
#pragma once

#include "formats/formats.h"

constexpr int TEXT_LINE_LIMIT = LINE_MAP_SIZE - 1;  // the source lines the assembler reads
constexpr int LABEL_LIMIT = MAX_SYMBOL - 1;         // one symbol kept for a DS beyond the image

// The PRAM value the text gets: 0 for a hex image, the layout for a block
// RAM file, the depth in 1024-word blocks (rounded up) for the others.
int pramOf(const MemoryImage& memory);

// Writes the text for `memory`, read from `path`, on `out`; with
// `nameHeader` a comment line naming the file comes first. Returns 0, or 1
// when no text can assemble back to the memory (an error line is written
// instead of the text, on the console's error stream).
int disassembleMemory(AssemblyState& state, const MemoryImage& memory, const char* path,
                      TextChannel& out, bool nameHeader);

// Reads the memory file at `path` and writes its text on `out`. `instance`
// picks the block RAMs of a UCF or XDC file (null: the first instance).
// Returns 0, 1 (errors in the input) or 2 (the file cannot be read). The
// file is read on state.memoryFile, so `out` is another channel; it is
// written, not flushed or closed.
int disassembleFile(AssemblyState& state, const char* path, const char* instance, TextChannel& out,
                    bool nameHeader);

// Reads the program-memory file at `path` into `memory` on state.memoryFile
// (readMemoryImage, formats/formats.h, says what it returns).
int readProgramMemory(AssemblyState& state, const char* path, const char* instance,
                      MemoryFormat format, MemoryImage& memory);

// The statement that one instruction word makes, as a process filter of a
// waveform viewer shows it for a trace of the instruction bus: "MNEMONIC
// operands" as the text above writes the same word, with no address known.
// A jump's target is therefore its distance in the extended language's
// terms (".+3": three words on from the jump), a CALL's is the label Lxxxx
// of its address, read as in the widest memory (PRAM 0); a word that no
// instruction makes is a DW; a word that can be the first of a two-word
// instruction ends in a comment saying so. NUL-terminated in `out` of at
// least DECODED_WORD_SIZE; returns its length.
constexpr int DECODED_WORD_SIZE = 64;
int decodeWordText(std::uint16_t word, char* out);

// --decode: a translate filter process of a waveform viewer. Each line of
// the console's input is one word in hex, and gets at once one line out
// (LF-ended, flushed), for the viewer waits for it before it sends the
// next: the word's statement, or a line saying that the value holds X or Z
// bits, is empty, or is no 16-bit word. Until the input ends or the console
// fails.
void decodeLines(Console& console);
