// A VHDL-93 ROM: an entity with ports clk, addr and data and a constant
// array of the words, read synchronously so that synthesis infers block RAM.
// Nothing reads it back.

#include <cstring>

#include "formats/format_text.h"
#include "formats/formats.h"
#include "formats/hex_digits.h"

// ORDER: RomFileNames holds every name declared or used here.
void writeVhdl(const MemoryImage& image, TextChannel& channel) {
    const char* entityName = image.moduleName;
    int depth = image.depth;
    // The address port runs from bits - 1 down to 0, so its width follows the depth of the image.
    int bits = memoryAddressBits(depth);
    writeHeaderLine(image, channel, "--");
    writeRomComment(channel, "--");
    writeText(channel, "library ieee;");
    writeLineEnd(channel);
    writeText(channel, "use ieee.std_logic_1164.all;");
    writeLineEnd(channel);
    // Needed for `unsigned` and `to_integer`, which turn the address port into an array index in
    // the process below.
    writeText(channel, "use ieee.numeric_std.all;");
    writeLineEnd(channel);
    writeLineEnd(channel);
    writeText(channel, "entity ");
    writeText(channel, entityName);
    writeText(channel, " is");
    writeLineEnd(channel);
    writeText(channel, "    port (");
    writeLineEnd(channel);
    writeText(channel, "        clk  : in  std_logic;");
    writeLineEnd(channel);
    writeText(channel, "        addr : in  std_logic_vector(");
    writeNumber(channel, bits - 1, 0);
    writeText(channel, " downto 0);");
    writeLineEnd(channel);
    writeText(channel, "        data : out std_logic_vector(15 downto 0)");
    writeLineEnd(channel);
    writeText(channel, "    );");
    writeLineEnd(channel);
    writeText(channel, "end entity ");
    writeText(channel, entityName);
    writeChar(channel, ';');
    writeLineEnd(channel);
    writeLineEnd(channel);
    writeText(channel, "architecture rtl of ");
    writeText(channel, entityName);
    writeText(channel, " is");
    writeLineEnd(channel);
    writeText(channel, "    type word_array is array (0 to ");
    // The bound includes its last index, hence depth - 1. It must agree with the number of entries
    // written below, as the aggregate has to give every element a value.
    writeNumber(channel, depth - 1, 0);
    writeText(channel, ") of std_logic_vector(15 downto 0);");
    writeLineEnd(channel);
    writeText(channel, "    constant words : word_array := (");
    writeLineEnd(channel);

    // "        16#000# => x"8051","
    char line[32];
    // A template of 29 bytes, of which only the digits change: the address at offsets 11 to 13,
    // the word at 21 to 24. The offsets in the loop depend on this exact text. Naming each index
    // also keeps a ROM of one word valid, since VHDL does not allow an aggregate of a single
    // element by position.
    std::memcpy(line, "        16#000# => x\"0000\",\r\n", 29);
    for (std::int32_t address = 0; address < depth; ++address) {
        formatAddress3(address, line + 11);
        formatHex4(imageWord(image, address), line + 21);
        if (address + 1 < depth) {
            writeChars(channel, line, 29);
        } else {
            // 26 bytes reach to the closing quote at offset 25. VHDL allows no comma before the
            // closing parenthesis, so the line end is written separately.
            writeChars(channel, line, 26);  // no comma after the last
            writeLineEnd(channel);
        }
    }
    writeText(channel, "    );");
    writeLineEnd(channel);
    writeText(channel, "begin");
    writeLineEnd(channel);
    writeText(channel, "    process (clk)");
    writeLineEnd(channel);
    writeText(channel, "    begin");
    writeLineEnd(channel);
    writeText(channel, "        if rising_edge(clk) then");
    writeLineEnd(channel);
    // Assigned only on the rising edge, so a word appears on `data` after the clock edge that
    // samples its address.
    writeText(channel, "            data <= words(to_integer(unsigned(addr)));");
    writeLineEnd(channel);
    writeText(channel, "        end if;");
    writeLineEnd(channel);
    writeText(channel, "    end process;");
    writeLineEnd(channel);
    writeText(channel, "end architecture rtl;");
    writeLineEnd(channel);
}
