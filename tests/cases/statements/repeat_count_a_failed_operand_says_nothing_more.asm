; A REP count that is no number: its message alone.
REP R1          ; = 0000: 6800 ; error@5: Missing 8-bit data, found 'R1'
; summary: 1 errors, 0 symbols used, 1 instructions.
