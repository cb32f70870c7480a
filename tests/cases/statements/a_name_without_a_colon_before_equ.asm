; A name without a colon before EQU.
X EQU 5         ; =
LDL R1,X        ; = 0000: 8051
; symbol: 1: DATA  0005    5 X
; summary: 0 errors, 1 symbols used, 1 instructions.
