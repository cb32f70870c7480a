; Undefined at 256: one slot, two messages.
ORG 256         ; =
JMP U           ; = 0100: 40FF ; error@5: Relative address 'U' is undefined ; error@5: Relative address 'U' is too far from the jump
; symbol: 1: UNDEF 0000    0 U
; summary: 2 errors, 1 symbols used, 257 instructions.
