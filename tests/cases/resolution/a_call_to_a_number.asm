; A call to a number: the reader says so, resolution nothing more.
CALL 5          ; = 0000: 0000 ; error@6: Missing address, found '5'
; summary: 1 errors, 0 symbols used, 1 instructions.
