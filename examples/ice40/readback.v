// Reads every address of a bitstream's ROM: the netlist that icebox_vlog
// makes of the unpacked bitstream (module chip, one port per pin of
// rom.pcf) is clocked at each address, and the word is printed in hex.
`timescale 1ns / 1ns
module readback;
    reg clk = 0;
    reg [9:0] addr = 0;
    wire [15:0] data;
    integer i;

    chip rom (
        .clk(clk),
        .\addr[0] (addr[0]),
        .\addr[1] (addr[1]),
        .\addr[2] (addr[2]),
        .\addr[3] (addr[3]),
        .\addr[4] (addr[4]),
        .\addr[5] (addr[5]),
        .\addr[6] (addr[6]),
        .\addr[7] (addr[7]),
        .\addr[8] (addr[8]),
        .\addr[9] (addr[9]),
        .\data[0] (data[0]),
        .\data[1] (data[1]),
        .\data[2] (data[2]),
        .\data[3] (data[3]),
        .\data[4] (data[4]),
        .\data[5] (data[5]),
        .\data[6] (data[6]),
        .\data[7] (data[7]),
        .\data[8] (data[8]),
        .\data[9] (data[9]),
        .\data[10] (data[10]),
        .\data[11] (data[11]),
        .\data[12] (data[12]),
        .\data[13] (data[13]),
        .\data[14] (data[14]),
        .\data[15] (data[15])
    );

    initial begin
        for (i = 0; i < 1024; i = i + 1) begin
            addr = i;
            #5 clk = 1;
            #5 clk = 0;
            $display("%h", data);
        end
        $finish;
    end
endmodule
