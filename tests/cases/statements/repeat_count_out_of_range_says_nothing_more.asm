; A REP count out of range: its message alone.
REP 256         ; = 0000: 6800 ; error@5: 8-bit data 256 is not between -128 and +255
; summary: 1 errors, 0 symbols used, 1 instructions.
