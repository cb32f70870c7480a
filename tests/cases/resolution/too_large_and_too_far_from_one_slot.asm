; Too large and too far from one slot.
BIG EQU 5000    ; =
JMP BIG         ; = 0000: 4187 ; error@5: Relative address 'BIG' is too large
;^ error@5: Relative address 'BIG' is too far from the jump
; symbol: 1: DATA  1388 5000 BIG
; summary: 2 errors, 1 symbols used, 1 instructions.
