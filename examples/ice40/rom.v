// The program memory of an ORVEX system on an iCE40, cut down to what the
// program swap needs: a ROM of 1024 words of 16 bits with a synchronous
// read, which Yosys infers as four SB_RAM40_4K block RAMs. Its contents
// come from placeholder.hex, random words that `icebram -g 16 1024` made:
// icebram finds them in the placed bitstream and puts a program's words in
// their place, so the design is synthesised, placed and routed once.
module rom (
    input  wire        clk,
    input  wire [9:0]  addr,
    output reg  [15:0] data
);

    reg [15:0] words [0:1023];

    initial $readmemh("placeholder.hex", words);

    always @(posedge clk) data <= words[addr];

endmodule
