; A duplicate DS name reserves nothing.
L: NOP          ; = 0000: E200 ; note@1: "L" is defined here
L DS 4          ; = ; error@1: Duplicate symbol 'L'
NOP             ; = 0001: E200
; symbol: 1: PADDR 0000    0 L
; summary: 1 errors, 1 symbols used, 2 instructions.
