; DS after a colon label reserves nothing.
ORG 50          ; =
BUF: DS 10      ; = ; error@6: DS needs a name in front, without a colon
NOP             ; = 0032: E200
; symbol: 1: PADDR 0032   50 BUF
; summary: 1 errors, 1 symbols used, 51 instructions.
