; A jump one word too far forward.
JMP T           ; = 0000: 4100 ; error@5: Relative address 'T' is too far from the jump
ORG 257         ; =
T: NOP          ; = 0101: E200
; symbol: 1: PADDR 0101  257 T
; summary: 1 errors, 1 symbols used, 258 instructions.
