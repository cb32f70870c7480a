; A second name as the operation.
X Y NOP         ; = ; error@3: Invalid opcode 'Y'
; symbol: 1: UNDEF 0000    0 X
; symbol: 2: UNDEF 0000    0 Y
; summary: 1 errors, 2 symbols used, 0 instructions.
