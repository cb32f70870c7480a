; A duplicate constant leaves its operand unread.
X EQU 1         ; = ; note@1: "X" is defined here
X EQU .         ; = ; error@1: Duplicate symbol 'X'
; symbol: 1: DATA  0001    1 X
; summary: 1 errors, 1 symbols used, 0 instructions.
