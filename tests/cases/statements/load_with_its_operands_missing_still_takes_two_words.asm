; LOAD with its operands missing still takes two words.
LOAD R1
;^ = 0000: 8001 9001 ; error@8: Missing comma ; error@8: Missing 16-bit data
; summary: 2 errors, 0 symbols used, 2 instructions.
