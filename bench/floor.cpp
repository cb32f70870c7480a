// The floor of the timing benchmark: a program that does the I/O of one
// assembler run and nothing else. It reads the answer at the prompt, reads
// the source and echoes each line, reads the source again and writes a
// listing row per line, pads the listing to the size given on the command
// line (the size of the assembler's listing of the same source), writes a
// block RAM file of 262 lines and reads the answer at the exit prompt. No
// line is assembled. Output files are complete or untouched, so each is
// written under a temporary name and renamed over its place when complete,
// as a run must. An assembler run cannot be faster than this.
//
//   floor [LISTING_BYTES]   (console answers on standard input)
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/textio.h"

namespace {

constexpr int BUFFER_SIZE = 1 << 16;
constexpr int LINE_LIMIT = 132;

char consoleBuffer[BUFFER_SIZE];
char writeBuffer[BUFFER_SIZE];

[[noreturn]] void fail(const char* what) {
    std::perror(what);
    std::exit(1);
}

int formatNumber(long value, char* out) {
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = 0; i < count; ++i) out[i] = digits[count - 1 - i];
    return count;
}

void put(std::FILE* file, const char* text, std::size_t length) {
    if (std::fwrite(text, 1, length, file) != length) fail("write");
}
void put(std::FILE* file, const char* text) { put(file, text, std::strlen(text)); }

// Reads one console line; false at the end of input.
bool readAnswer() {
    int c = std::getchar();
    if (c == EOF) return false;
    while (c != EOF && c != '\n') c = std::getchar();
    return true;
}

// The source is read through the assembler's own line reader, so that the
// floor pays for exactly the reading that a run pays for.
struct Source {
    TextChannel channel{};

    explicit Source(const char* baseName) {
        if (!openForReading(channel, baseName, static_cast<int>(std::strlen(baseName)), ".asm")) {
            fail(baseName);
        }
    }
    void close() { closeChannel(channel); }
    // Returns the length, or -1 after the last line.
    int line(char* text) { return readLine(channel, text, LINE_LIMIT); }
};

struct Output {
    std::FILE* file;
    char name[180];
    char temporary[190];
};

Output createFile(const char* name) {
    Output output{};
    std::snprintf(output.name, sizeof output.name, "%s", name);
    std::snprintf(output.temporary, sizeof output.temporary, "%s.floor-tmp", name);
    output.file = std::fopen(output.temporary, "wb");
    if (output.file == nullptr) fail(name);
    std::setvbuf(output.file, writeBuffer, _IOFBF, BUFFER_SIZE);
    return output;
}

void closeFile(Output& output) {
    if (std::fclose(output.file) != 0) fail("close");
    if (std::rename(output.temporary, output.name) != 0) fail("rename");
}

}  // namespace

int main(int argc, char** argv) {
    long listingBytes = argc > 1 ? std::atol(argv[1]) : 0;
    std::setvbuf(stdout, consoleBuffer, _IOFBF, BUFFER_SIZE);
    put(stdout, "VORUDA Assembler v0.9 - Generates UCF file to initialize block RAM.\r\n");
    put(stdout, "Enter source file name: C:\\");
    std::fflush(stdout);
    char name[160] = "./";
    if (std::fgets(name + 2, 127, stdin) == nullptr) return 1;
    name[std::strcspn(name, "\r\n")] = '\0';
    std::size_t baseLength = std::strlen(name);
    char path[170];

    // First pass: echo.
    std::memcpy(path, name, baseLength);
    std::strcpy(path + baseLength, ".asm");
    char text[LINE_LIMIT + 40];
    char row[LINE_LIMIT + 40];
    {
        Source source{name + 2};
        long number = 0;
        for (int length; (length = source.line(text)) >= 0;) {
            int used = formatNumber(++number, row);
            row[used++] = ':';
            row[used++] = ' ';
            std::memcpy(row + used, text, static_cast<std::size_t>(length));
            used += length;
            row[used++] = ' ';
            row[used++] = '(';
            used += formatNumber(length, row + used);
            std::memcpy(row + used, ")\r\n", 3);
            put(stdout, row, static_cast<std::size_t>(used) + 3);
        }
        source.close();
    }

    // Second pass: a listing row per line, then padding to the given size.
    {
        Source source{name + 2};
        std::strcpy(path + baseLength, ".txt");
        Output listingFile = createFile(path);
        std::FILE* listing = listingFile.file;
        long written = 0;
        const char* head = "ORVEX Assembler v0.9  floor listing\r\n0 errors, 0 symbols used, 0 "
                           "instructions.\r\n\r\nLine Addr  Inst Source\r\n";
        put(listing, head);
        written += static_cast<long>(std::strlen(head));
        long number = 0;
        for (int length; (length = source.line(text)) >= 0;) {
            char digits[24];
            int count = formatNumber(++number, digits);
            int used = 0;
            for (int pad = 4 - count; pad > 0; --pad) row[used++] = ' ';
            std::memcpy(row + used, digits, static_cast<std::size_t>(count));
            used += count;
            std::memcpy(row + used, " 0000: 0000 ", 12);
            used += 12;
            std::memcpy(row + used, text, static_cast<std::size_t>(length));
            used += length;
            std::memcpy(row + used, "\r\n", 2);
            used += 2;
            put(listing, row, static_cast<std::size_t>(used));
            written += used;
        }
        source.close();
        const char* filler = "     0000: 0000\r\n";
        while (listingBytes - written >= 2 * 17) {
            put(listing, filler, 17);
            written += 17;
        }
        if (listingBytes - written >= 2) {
            std::memset(row, ' ', static_cast<std::size_t>(listingBytes - written - 2));
            std::memcpy(row + listingBytes - written - 2, "\r\n", 2);
            put(listing, row, static_cast<std::size_t>(listingBytes - written));
        }
        closeFile(listingFile);
    }
    put(stdout, "0 errors, 0 symbols used, 0 instructions.\r\n");

    // The block RAM file: two header lines, four blocks of a comment and 64 lines.
    std::strcpy(path + baseLength, ".ucf");
    Output ucfFile = createFile(path);
    std::FILE* ucf = ucfFile.file;
    put(ucf, "# Program RAM initialization generated by ORVEX assembler v0.9\r\n");
    put(ucf, "# floor\r\n");
    for (int block = 0; block < 4; ++block) {
        char line[120];
        std::snprintf(line, sizeof line, "# RAM %d\r\n", block);
        put(ucf, line);
        for (int index = 0; index < 64; ++index) {
            std::snprintf(line, sizeof line, "INST \"pgmram%d\" INIT_%02X = 256'h", block, index);
            std::size_t length = std::strlen(line);
            std::memset(line + length, '0', 64);
            std::memcpy(line + length + 64, " ;\r\n", 4);
            put(ucf, line, length + 68);
        }
    }
    closeFile(ucfFile);

    put(stdout, "Press ENTER to exit...");
    std::fflush(stdout);
    readAnswer();
    return 0;
}
