; A call to an undefined name.
CALL U          ; = 0000: 0000 ; error@6: Absolute address 'U' is undefined
; symbol: 1: UNDEF 0000    0 U
; summary: 1 errors, 1 symbols used, 1 instructions.
