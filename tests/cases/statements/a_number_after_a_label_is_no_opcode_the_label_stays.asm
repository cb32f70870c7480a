; A number after a label is no opcode; the label stays.
NOP             ; = 0000: E200
L: 5            ; = ; error@4: Invalid opcode '5'
NOP             ; = 0001: E200
; symbol: 1: PADDR 0001    1 L
; summary: 1 errors, 1 symbols used, 2 instructions.
