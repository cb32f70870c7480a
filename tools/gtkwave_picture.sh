#!/usr/bin/env bash
# Makes docs/gtkwave.png, the picture of the waveform filters in
# docs/files.md: GTKWave under Xvfb on an Icarus run of the ROM of a small
# program, the program counter's trace through the --pc-filter file and the
# instruction bus through --decode, grabbed with xwd.
#
#   tools/gtkwave_picture.sh [ORVEXASM]   (default: build/default/orvexasm)
#
# Needs iverilog, gtkwave, xvfb (xvfb-run), xauth, x11-apps (xwd), python3.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
asm="$(realpath "${1:-$root/build/default/orvexasm}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

cat > prog.asm <<'ASM'
        PRAM 1
start:  LOAD R1, $1234
loop:   ADD  R1, R2
        JNZ  loop
        CALL sub
        JMP  start
sub:    RET
ASM
"$asm" -f verilog --pc-filter prog.asm
cat > tb.v <<'VERILOG'
`timescale 1ns / 1ps
module tb;
    reg clk = 0;
    reg [9:0] pc = 0;
    wire [15:0] instr;
    integer i;
    prog rom (.clk(clk), .addr(pc), .data(instr));
    initial begin
        $dumpfile("run.vcd");
        $dumpvars(0, tb);
        for (i = 0; i < 7; i = i + 1) begin
            #20 clk = 1;
            #20 clk = 0;
            pc = pc + 1;
        end
        $finish;
    end
endmodule
VERILOG
iverilog -o tb.vvp tb.v prog.v
vvp -n tb.vvp >/dev/null
printf '#!/bin/sh\nexec "%s" --decode\n' "$asm" > decode.sh
chmod +x decode.sh
cat > view.tcl <<'TCL'
gtkwave::addSignalsFromList [list tb.clk tb.pc tb.instr]
gtkwave::highlightSignalsFromList [list {tb.pc[9:0]}]
gtkwave::installFileFilter [gtkwave::setCurrentTranslateFile [file normalize prog.filter]]
gtkwave::unhighlightSignalsFromList [list {tb.pc[9:0]}]
gtkwave::highlightSignalsFromList [list {tb.instr[15:0]}]
gtkwave::installProcFilter [gtkwave::setCurrentTranslateProc [file normalize decode.sh]]
gtkwave::unhighlightSignalsFromList [list {tb.instr[15:0]}]
gtkwave::/Time/Zoom/Zoom_Full
TCL
# GTKWave reads .gtkwaverc in the current folder: a window that fills the screen.
printf 'initial_window_x 1200\ninitial_window_y 300\nhide_sst 1\ninitial_window_xpos 0\ninitial_window_ypos 0\n' > .gtkwaverc
cat > grab.sh <<'SH'
gtkwave -S view.tcl run.vcd >/dev/null 2>&1 &
viewer=$!
sleep 4
xwd -root -silent > shot.xwd
kill "$viewer"
SH
timeout 60 xvfb-run -a -s "-screen 0 1200x300x24" sh grab.sh

# The 24-bit ZPixmap of xwd as a PNG, cut below the traces.
python3 - shot.xwd "$root/docs/gtkwave.png" 210 <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
h = struct.unpack('>25I', data[:100])
header_size, width, height, byte_order, bpl, ncolors = h[0], h[4], h[5], h[7], h[12], h[19]
height = min(height, int(sys.argv[3]))
offset = header_size + ncolors * 12
rows = []
for y in range(height):
    line = data[offset + y * bpl: offset + y * bpl + width * 4]
    pixels = bytearray()
    for x in range(width):
        b0, b1, b2, b3 = line[4 * x: 4 * x + 4]
        pixels += bytes((b2, b1, b0)) if byte_order == 0 else bytes((b1, b2, b3))
    rows.append(b'\0' + bytes(pixels))
def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
open(sys.argv[2], 'wb').write(b'\x89PNG\r\n\x1a\n' +
    chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
    chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) + chunk(b'IEND', b''))
PY
echo "wrote docs/gtkwave.png"
