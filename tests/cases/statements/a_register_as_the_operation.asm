; A register as the operation.
R3 NOP          ; = ; error@1: Invalid opcode 'R3'
; summary: 1 errors, 0 symbols used, 0 instructions.
