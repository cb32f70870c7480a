// The fuzz target of the program-memory readers and the disassembler.
//
// Each input is read as every format in turn (recognised from its content,
// then forced as each format that has a reader, and as each block RAM
// format with a given instance and with a given list of instances), in a private temporary directory
// that the process makes its current directory on the first input.
//
// Besides the sanitizers, the target checks what a read must always give:
// the status 0 or 1, exactly one error line of the form "FILE:LINE: error:
// MESSAGE" when it is 1 and nothing when it is 0, and a record that keeps
// its promises (the layout, the depth, which addresses are given). Every
// memory that reads is disassembled, and the text is assembled in this
// process by the console dialogue: it must assemble without an error to
// the same words in the memory size the text selects, or the disassembler
// must have said that no source can hold it. A broken promise aborts, so
// the fuzzer keeps the input as a finding.
//
// Built twice like fuzz_assembly.cpp: with libFuzzer, and with
// replay_main.cpp as a plain program that runs every file it is given.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "control/dialogue.h"
#include "disassembler/disassemble.h"
#include "sandbox.h"

namespace {

// A few hundred kilobytes each: static, not on the stack.
AssemblyState reader;
AssemblyState assembler;
MemoryImage memory;

using fuzz::broken;
using fuzz::check;

const char* const FileNames[] = {"memory.bin", "prog.asm", "prog.txt", "prog.ucf", "prog.orx"};

struct Sandbox {
    std::FILE* answers;  // "prog", then end of input
    std::FILE* sink;     // the console output of the assembly
    std::FILE* errors;   // the error stream of the reads
};

Sandbox setUpSandbox() {
    fuzz::enterSandbox("fuzz_readers", FileNames);
    Sandbox box;
    box.answers = std::tmpfile();
    box.sink = std::fopen("/dev/null", "wb");
    box.errors = std::tmpfile();
    if (box.answers == nullptr || box.sink == nullptr || box.errors == nullptr) {
        broken("cannot open the console files");
    }
    std::fputs("prog\n", box.answers);
    std::fflush(box.answers);
    return box;
}

std::string takeErrors(const Sandbox& box) {
    std::string text;
    std::fflush(box.errors);
    std::rewind(box.errors);
    char chunk[4096];
    std::size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, box.errors)) > 0) text.append(chunk, count);
    std::rewind(box.errors);
    if (ftruncate(fileno(box.errors), 0) != 0) broken("cannot empty the error stream");
    return text;
}

// One line "NAME:LINE: error: MESSAGE\n" (no line number for a message about
// the whole memory), nothing after it.
void checkErrorLine(const std::string& text, const char* name, bool withLine) {
    std::string start = std::string(name) + ":";
    check(text.compare(0, start.size(), start) == 0, "an error line does not name the file");
    std::size_t pos = start.size();
    if (withLine) {
        std::size_t digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos, ++digits;
        check(digits > 0 && text[start.size()] != '0', "an error line has no line number");
        check(text.compare(pos, 1, ":") == 0, "an error line has no ':' after its line number");
        ++pos;
    }
    check(text.compare(pos, 8, " error: ") == 0, "an error line does not say error");
    check(text.size() > pos + 8 + 1 && text.back() == '\n' &&
              text.find('\n') == text.size() - 1,
          "not exactly one error line with a message");
}

void checkRecord(MemoryFormat format) {
    check(memory.format == format || format == MF_AUTO, "the record names another format");
    check(memory.format != MF_AUTO, "the record names no format");
    check(memory.depth >= 0, "a negative depth");
    std::int32_t covered = memory.depth < IMAGE_SIZE ? memory.depth : IMAGE_SIZE;
    bool blockRam = MemoryFormatTable[memory.format].needsBlockRamLayout;
    check((memory.pram == 0) == MemoryFormatTable[memory.format].spansProgram,
          "PRAM 0 for a file that is no hex image, or another PRAM for one");
    if (blockRam) {
        check(memory.pram == 1 || memory.pram == 2 || memory.pram == 4, "a layout of no size");
        check(memory.depth == 1024 * memory.pram, "a block RAM file of the wrong depth");
        check(memory.instanceLength > 0 &&
                  std::strlen(memory.instance) == static_cast<std::size_t>(memory.instanceLength),
              "a block RAM file without its instance");
    }
    if (memory.format == MF_ORX) {
        check(memory.depth <= HEX_IMAGE_MAX_WORDS, "a hex image longer than a program leaves");
    } else {
        check(memory.depth <= IMAGE_SIZE, "a memory deeper than the image");
    }
    bool fullyGiven = blockRam || memory.format == MF_ORX || memory.format == MF_COE;
    for (std::int32_t address = 0; address < IMAGE_SIZE; ++address) {
        bool inside = address < covered;
        check(inside || !memory.given[address], "a word given past the depth");
        check(!fullyGiven || memory.given[address] == inside, "a word missing inside the depth");
        check(memory.given[address] || memory.words[address] == 0, "a word that was not given");
    }
    if (memory.format == MF_MEM) {
        check(memory.depth > 0 && memory.given[memory.depth - 1], "$readmemh depth is not its last word");
    }
}

// Disassembles the memory into prog.asm, assembles it, and compares the
// words the assembly leaves with those of the memory.
void checkRoundTrip(const Sandbox& box, bool nameHeader) {
    resetState(reader, box.answers, box.sink, box.errors);
    check(createPathForWriting(reader.workFile, "prog.asm"), "cannot create prog.asm");
    int status = disassembleMemory(reader, memory, "memory.bin", reader.workFile, nameHeader);
    closeChannel(reader.workFile);
    check(!channelFailed(reader.workFile), "the text could not be written");
    std::string errors = takeErrors(box);
    check(status == READ_OK || status == READ_BAD_INPUT, "the disassembler gave another status");
    if (status != READ_OK) {
        checkErrorLine(errors, "memory.bin", false);
        return;
    }
    check(errors.empty(), "the disassembler wrote an error but gave status 0");

    std::rewind(box.answers);
    resetState(assembler, box.answers, box.sink, box.sink);
    check(runDialogue(assembler) == 0, "the assembly of the text did not end with status 0");
    check(assembler.errorCount == 0, "the text does not assemble without errors");
    int pram = pramOf(memory);
    check(assembler.romsize == pram, "the text selects another memory size");
    if (memory.format == MF_ORX) {
        check(assembler.paddr == memory.depth, "the hex image of the text has another length");
    }
    for (std::int32_t address = 0; address < IMAGE_SIZE; ++address) {
        std::uint16_t word = assembler.image.words[address];
        if (memory.given[address]) {
            check(word == memory.words[address], "the text assembles to another word");
        } else if (memory.format != MF_ORX && address < memory.depth) {
            // An address the file left out reads as never written.
            check(word == (address < assembler.paddr ? NEVER_WRITTEN_WORD : 0),
                  "an address left out assembles to a word");
        }
    }
    for (const char* name : FileNames) {
        if (std::strcmp(name, "memory.bin") != 0) unlink(name);
    }
}

void readAs(const Sandbox& box, MemoryFormat format, const char* instance, bool nameHeader) {
    resetState(reader, box.answers, box.sink, box.errors);
    int status = readProgramMemory(reader, "memory.bin", instance, format, memory);
    std::string errors = takeErrors(box);
    check(status == READ_OK || status == READ_BAD_INPUT, "a read gave another status");
    if (status == READ_BAD_INPUT) {
        checkErrorLine(errors, "memory.bin", true);
        return;
    }
    check(errors.empty(), "a read wrote an error but gave status 0");
    checkRecord(format);
    checkRoundTrip(box, nameHeader);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Sandbox box = setUpSandbox();
    std::FILE* file = std::fopen("memory.bin", "wb");
    if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) ||
        std::fclose(file) != 0) {
        broken("cannot write the input file");
    }
    bool nameHeader = size % 2 == 1;
    readAs(box, MF_AUTO, nullptr, nameHeader);
    for (int place = 1; place <= readableFormatCount(); ++place) {
        readAs(box, readableFormat(place), nullptr, nameHeader);
    }
    for (int place = 1; place <= readableFormatCount(); ++place) {
        MemoryFormat format = readableFormat(place);
        if (!MemoryFormatTable[format].needsBlockRamLayout) continue;
        // A base the block number follows, and one path per block.
        readAs(box, format, "pgmram", nameHeader);
        readAs(box, format, "pgmram1,pgmram0", nameHeader);
    }
    unlink("memory.bin");
    return 0;
}
