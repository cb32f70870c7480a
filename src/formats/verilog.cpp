// A Verilog-2001 ROM: a module with ports clk, addr and data, the words in
// an initial block, read synchronously so that synthesis infers block RAM.
// Nothing reads it back.

#include <cstring>

#include "formats/format_text.h"
#include "formats/formats.h"
#include "formats/hex_digits.h"

namespace {

// "[N:0]" for the address, padded to the width of "[15:0]".
void writeAddressRange(TextChannel& channel, int bits) {
    writeChar(channel, '[');
    writeNumber(channel, bits - 1, 0);
    writeText(channel, bits - 1 < 10 ? ":0]  " : ":0] ");
}

}  // namespace

// ORDER: RomFileNames holds every name declared or used here.
void writeVerilog(const MemoryImage& image, TextChannel& channel) {
    const char* moduleName = image.moduleName;
    int depth = image.depth;
    int bits = memoryAddressBits(depth);
    writeHeaderLine(image, channel, "//");
    writeRomComment(channel, "//");
    // As generated IP has it: beside a test bench with a timescale, a module
    // without one is a warning in Icarus and an error in Verilator.
    writeText(channel, "`timescale 1ns / 1ps");
    writeLineEnd(channel);
    writeText(channel, "module ");
    writeText(channel, moduleName);
    writeText(channel, " (");
    writeLineEnd(channel);
    writeText(channel, "    input  wire        clk,");
    writeLineEnd(channel);
    writeText(channel, "    input  wire ");
    writeAddressRange(channel, bits);
    writeText(channel, "addr,");
    writeLineEnd(channel);
    writeText(channel, "    output reg  [15:0] data");
    writeLineEnd(channel);
    writeText(channel, ");");
    writeLineEnd(channel);
    writeLineEnd(channel);
    writeText(channel, "    reg [15:0] words [0:");
    writeNumber(channel, depth - 1, 0);
    writeText(channel, "];");
    writeLineEnd(channel);
    writeLineEnd(channel);
    writeText(channel, "    initial begin");
    writeLineEnd(channel);

    // "        words[12'h000] = 16'h8051;"
    char line[40];
    std::memcpy(line, "        words[", 14);
    int used = 14;
    used += formatDecimal(bits, line + used);
    line[used++] = '\'';
    line[used++] = 'h';
    int addressAt = used;
    used += 3;
    std::memcpy(line + used, "] = 16'h", 8);
    used += 8;
    int wordAt = used;
    used += 4;
    std::memcpy(line + used, ";\r\n", 3);
    used += 3;
    for (std::int32_t address = 0; address < depth; ++address) {
        formatAddress3(address, line + addressAt);
        formatHex4(imageWord(image, address), line + wordAt);
        writeChars(channel, line, used);
    }

    writeText(channel, "    end");
    writeLineEnd(channel);
    writeLineEnd(channel);
    writeText(channel, "    always @(posedge clk)");
    writeLineEnd(channel);
    writeText(channel, "        data <= words[addr];");
    writeLineEnd(channel);
    writeText(channel, "endmodule");
    writeLineEnd(channel);
}
