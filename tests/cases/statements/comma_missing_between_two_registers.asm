; Comma missing between two registers.
ADD R1 R2
;^ = 0000: D201 ; error@8: Missing comma, found 'R2' ; error@10: Missing register
; summary: 2 errors, 0 symbols used, 1 instructions.
