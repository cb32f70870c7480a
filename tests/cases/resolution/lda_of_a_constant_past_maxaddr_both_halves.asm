; LDA of a constant past maxaddr: both halves.
V EQU $1234     ; =
LDA R3,V        ; = 0000: 8343 9123 ; error@8: Lower half of address 'V' is too large
;^ error@8: Upper half of address 'V' is too large
; symbol: 1: DATA  1234 4660 V
; summary: 2 errors, 1 symbols used, 2 instructions.
