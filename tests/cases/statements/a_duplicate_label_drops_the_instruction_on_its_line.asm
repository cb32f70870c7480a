; A duplicate label drops the instruction on its line.
L: NOP          ; = 0000: E200 ; note@1: "L" is defined here
L: INC R1       ; = ; error@1: Duplicate symbol 'L'
DEC R2          ; = 0001: D712
; symbol: 1: PADDR 0000    0 L
; summary: 1 errors, 1 symbols used, 2 instructions.
