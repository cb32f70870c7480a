; A REP count whose low byte is 1 is refused.
C EQU 257       ; =
REP C           ; = 0000: 6800 ; error@5: Repeat count not 2-255
; symbol: 1: DATA  0101  257 C
; summary: 1 errors, 1 symbols used, 1 instructions.
