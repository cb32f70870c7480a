; DS with a name reserves and defines.
ORG 50          ; =
BUF DS 10       ; =
NOP             ; = 003C: E200
; symbol: 1: DADDR 0032   50 BUF
; summary: 0 errors, 1 symbols used, 61 instructions.
