; A jump one word too far back.
NOP             ; = 0000: E200
T: NOP          ; = 0001: E200
ORG 257         ; =
JZ T            ; = 0101: 48FF ; error@4: Relative address 'T' is too far from the jump
; symbol: 1: PADDR 0001    1 T
; summary: 1 errors, 1 symbols used, 258 instructions.
