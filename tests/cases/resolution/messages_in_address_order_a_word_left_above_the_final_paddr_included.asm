; Messages in address order, a word left above the final paddr included.
ORG 10          ; =
JMP U1          ; = 000A: 41F5 ; error@5: Relative address 'U1' is undefined
ORG 0           ; =
JMP U2          ; = 0000: 41FF ; error@5: Relative address 'U2' is undefined
; symbol: 1: UNDEF 0000    0 U1
; symbol: 2: UNDEF 0000    0 U2
; summary: 2 errors, 2 symbols used, 1 instructions.
