; An address load of a number: the reader says so, resolution nothing more.
LDA R1,5        ; = 0000: 8001 9001 ; error@8: Missing address, found '5'
; summary: 1 errors, 0 symbols used, 2 instructions.
