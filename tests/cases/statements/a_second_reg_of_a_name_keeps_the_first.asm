; A second REG of a name keeps the first.
A REG R1        ; = ; note@1: "A" is defined here
A REG R2        ; = ; error@1: Duplicate symbol 'A'
INC A           ; = 0000: D611
; symbol: 1: REG   0001    1 A
; summary: 1 errors, 1 symbols used, 1 instructions.
