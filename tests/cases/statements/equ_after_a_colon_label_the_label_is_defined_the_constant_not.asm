; EQU after a colon label: the label is defined, the constant not.
NOP             ; = 0000: E200
X: EQU 5        ; = ; error@4: EQU needs a name in front, without a colon
; symbol: 1: PADDR 0001    1 X
; summary: 1 errors, 1 symbols used, 1 instructions.
