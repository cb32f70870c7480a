; A late PRAM lowers maxaddr under an earlier label.
CALL L          ; = 0000: 05DC ; error@6: Absolute address 'L' is too large
ORG 1500        ; =
L: RET          ; = 05DC: 5000 ; error@4: Word at address 1500 is beyond the program memory
PRAM 1          ; =
; symbol: 1: PADDR 05DC 1500 L
; summary: 2 errors, 1 symbols used, 1501 instructions.
