; Undefined at 255: address 0 is still within reach.
ORG 255         ; =
JMP U           ; = 00FF: 4100 ; error@5: Relative address 'U' is undefined
; symbol: 1: UNDEF 0000    0 U
; summary: 1 errors, 1 symbols used, 256 instructions.
