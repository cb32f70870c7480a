// XDC properties for the block RAMs of PRAM 1, 2 or 4: the INIT values of
// the UCF file, as "set_property INIT_00 256'h... [get_cells {pgmram0}]"
// lines, the instance in braces so that a hierarchical path stays literal.
//
// The reader takes Tcl commands, one a line or separated by ';'; '#' at the
// start of a command begins a comment. "set_property INIT_hh VALUE
// [get_cells NAME]" commands are read; every other command is skipped.

#include <cstring>

#include "formats/block_ram.h"
#include "formats/format_text.h"
#include "formats/formats.h"
#include "formats/hdl_names.h"
#include "formats/hex_digits.h"

namespace {

constexpr int TCL_WORD_SIZE = 600;  // characters kept of one word of an XDC command
constexpr int TCL_WORDS_KEPT = 5;   // words kept of one XDC command

// One word of a Tcl command, as written (braces, quotes and brackets kept).
struct TclWord {
    char text[TCL_WORD_SIZE];
    int length;  // of the whole word; more than TCL_WORD_SIZE when cut
    int line;
};

// Reads one word of a command; returns false at the end of the command (a
// line end or ';' outside braces, brackets and quotes) or of the file. A
// backslash takes the byte after it as it is; before a line end it joins
// the lines.
bool readTclWord(Scanner& s, TclWord& word, bool& commandEnded) {
    commandEnded = false;
    word.length = 0;
    auto keep = [&word](int c) {
        if (word.length < TCL_WORD_SIZE) word.text[word.length] = static_cast<char>(c);
        ++word.length;
    };
    for (;;) {
        skipBlanks(s);
        int c = peekChar(s);
        word.line = s.line;
        if (c < 0 || c == '\n' || c == ';') {
            if (c >= 0) getChar(s);
            commandEnded = true;
            return false;
        }
        if (c != '\\') break;
        getChar(s);
        if (peekChar(s) == '\r') getChar(s);
        if (peekChar(s) == '\n') {
            getChar(s);
            continue;
        }
        keep('\\');  // the backslash begins the word
        if (peekChar(s) >= 0) keep(getChar(s));
        break;
    }
    int depth = 0;  // of braces and brackets
    bool quoted = false;
    for (;;) {
        int c = peekChar(s);
        if (c < 0) break;
        if (depth == 0 && !quoted && (isSpace(c) || c == ';')) break;
        keep(getChar(s));
        if (c == '\\') {
            if (peekChar(s) >= 0) keep(getChar(s));
        } else if (c == '"' && depth == 0) {
            quoted = !quoted;
        } else if (!quoted && (c == '{' || c == '[')) {
            ++depth;
        } else if (!quoted && (c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    if (depth != 0 || quoted) {
        if (s.status != READ_OK) return false;
        return fail(s, word.line, MSG_READ_XDC_UNCLOSED);
    }
    return true;
}

// The text inside one pair of braces or quotes around a whole word.
void unwrap(const char*& text, int& length) {
    if (length >= 2 && ((text[0] == '{' && text[length - 1] == '}') ||
                        (text[0] == '"' && text[length - 1] == '"'))) {
        ++text;
        length -= 2;
    }
}

// The cell name of "[get_cells NAME]" (NAME bare, in braces or in quotes,
// after an optional -quiet); false for any other object.
bool cellName(const char* text, int length, const char*& name, int& nameLength) {
    if (length < 2 || text[0] != '[' || text[length - 1] != ']') return false;
    const char* at = text + 1;
    const char* end = text + length - 1;
    auto nextPart = [&](const char*& part, int& partLength) {
        while (at < end && isSpace(static_cast<unsigned char>(*at))) ++at;
        part = at;
        if (at < end && (*at == '{' || *at == '"')) {
            char close = *at == '{' ? '}' : '"';
            ++at;
            while (at < end && *at != close) ++at;
            if (at < end) ++at;
        } else {
            while (at < end && !isSpace(static_cast<unsigned char>(*at))) ++at;
        }
        partLength = static_cast<int>(at - part);
        return partLength > 0;
    };
    const char* part;
    int partLength;
    if (!nextPart(part, partLength) || !sameInAnyCase(part, partLength, "get_cells")) return false;
    if (!nextPart(part, partLength)) return false;
    if (sameInAnyCase(part, partLength, "-quiet") && !nextPart(part, partLength)) return false;
    if (part[0] == '-') return false;
    // Braces keep brackets literal; bare or in quotes they run a command.
    bool braced = part[0] == '{';
    unwrap(part, partLength);
    const char* rest;
    int restLength;
    if (nextPart(rest, restLength)) return false;
    for (int i = 0; i < partLength; ++i) {
        char c = part[i];
        if (c == '{' || c == '}' || c == '"' || (!braced && (c == '[' || c == ']')) || c == '*' ||
            c == '?' || isSpace(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    name = part;
    nameLength = partLength;
    return true;
}

// The commands an XDC file can begin with, to tell it from other files.
constexpr const char* XdcCommands[] = {
    "set_property",    "create_clock",   "create_generated_clock", "set_input_delay",
    "set_output_delay", "set_false_path", "set_max_delay",          "set_clock_groups",
    "current_instance",
};

}  // namespace

void writeXdc(const MemoryImage& image, TextChannel& channel) {
    int blocks = image.pram;
    writeHeaderLine(image, channel, "#");
    for (int block = 0; block < blocks; ++block) {
        char instance[MEMORY_INSTANCE_SIZE + 1];
        blockInstanceName(image.instance, blocks, block, instance);
        for (int line = 0; line < INIT_LINES_PER_BLOCK; ++line) {
            char data[INIT_DATA_DIGITS];
            formatInitData(image, blocks, block, line, data);
            writeText(channel, "set_property INIT_");
            writeChar(channel, hexDigit(line >> 4));
            writeChar(channel, hexDigit(line));
            writeText(channel, " 256'h");
            writeChars(channel, data, INIT_DATA_DIGITS);
            writeText(channel, " [get_cells {");
            writeText(channel, instance);
            writeText(channel, "}]");
            writeLineEnd(channel);
        }
    }
}

bool readXdc(Scanner& s, const char* instance, MemoryImage& memory) {
    InitBlocks blocks;
    std::memset(&blocks, 0, sizeof blocks);
    blocks.given = instance;
    TclWord words[TCL_WORDS_KEPT];
    for (;;) {
        skipSpace(s);
        int c = peekChar(s);
        if (c < 0) break;
        if (c == '#') {
            readLayoutComment(s, blocks);
            continue;
        }
        if (c == ';') {
            getChar(s);
            continue;
        }
        int count = 0;
        bool ended = false;
        TclWord scratch;
        while (!ended) {
            TclWord& word = count < TCL_WORDS_KEPT ? words[count] : scratch;
            if (!readTclWord(s, word, ended)) break;
            ++count;
        }
        if (s.status != READ_OK) return false;
        if (count == 0) continue;
        TclWord& command = words[0];
        if (count != 4 || !sameInAnyCase(command.text, command.length, "set_property")) continue;
        int index = words[1].length <= TCL_WORD_SIZE ? initIndex(words[1].text, words[1].length) : -1;
        if (index < 0) continue;
        const char* name;
        int nameLength;
        if (words[3].length > TCL_WORD_SIZE ||
            !cellName(words[3].text, words[3].length, name, nameLength)) {
            continue;  // not one named cell: not a memory this reader can tell
        }
        if (nameLength > MEMORY_INSTANCE_SIZE) {
            return fail(s, words[3].line, MSG_READ_NAME_TOO_LONG, {decimalArgument(MEMORY_INSTANCE_SIZE)});
        }
        if (words[2].length > TCL_WORD_SIZE) {
            return fail(s, words[2].line, MSG_READ_XDC_VALUE_LONG,
                        {hexArgument(index, 2), decimalArgument(TCL_WORD_SIZE)});
        }
        const char* value = words[2].text;
        int valueLength = words[2].length;
        unwrap(value, valueLength);
        char cell[MEMORY_INSTANCE_SIZE + 1];
        std::memcpy(cell, name, static_cast<std::size_t>(nameLength));
        cell[nameLength] = '\0';
        if (!noteInitLine(s, blocks, cell, nameLength, index, value, valueLength, words[2].line)) {
            return false;
        }
    }
    if (s.status != READ_OK) return false;
    return assembleBlocks(s, blocks, memory);
}

bool recognisesXdc(const ContentLead& lead) {
    for (const char* command : XdcCommands) {
        if (sameInAnyCase(lead.word, lead.length, command)) return true;
    }
    return false;
}
