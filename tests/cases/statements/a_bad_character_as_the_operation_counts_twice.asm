; A bad character as the operation counts twice.
L: .5           ; = ; error@4: Syntax error at '.' ; error@4: Invalid opcode '.'
; symbol: 1: PADDR 0000    0 L
; summary: 2 errors, 1 symbols used, 0 instructions.
