; A comment where the second register belongs.
ADD R1 ; copy
;^ = 0000: D201 ; error@14: Missing comma ; error@14: Missing register
; summary: 2 errors, 0 symbols used, 1 instructions.
