; A call one past maxaddr.
BIG EQU 2048    ; =
CALL BIG        ; = 0000: 0800 ; error@6: Absolute address 'BIG' is too large
; symbol: 1: DATA  0800 2048 BIG
; summary: 1 errors, 1 symbols used, 1 instructions.
