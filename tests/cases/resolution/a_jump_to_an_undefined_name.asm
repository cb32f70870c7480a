; A jump to an undefined name.
JMP NOWHERE     ; = 0000: 41FF ; error@5: Relative address 'NOWHERE' is undefined
; symbol: 1: UNDEF 0000    0 NOWHERE
; summary: 1 errors, 1 symbols used, 1 instructions.
