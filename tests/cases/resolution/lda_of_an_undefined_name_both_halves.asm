; LDA of an undefined name: both halves.
LDA R1,U        ; = 0000: 8001 9001 ; error@8: Lower half of address 'U' is undefined
;^ error@8: Upper half of address 'U' is undefined
; symbol: 1: UNDEF 0000    0 U
; summary: 2 errors, 1 symbols used, 2 instructions.
