; A name cannot stand in its own EQU: it is still UNDEF there.
X EQU X         ; = ; error@7: 'X' is not an EQU constant or a DS name
LDL R1,X        ; = 0000: 8001
; symbol: 1: DATA  0000    0 X
; summary: 1 errors, 1 symbols used, 1 instructions.
