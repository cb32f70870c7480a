; The messages of bad operands in the order they are found, and the word
; still stored with the fallback values.
ADD .R1, R2
;^ = 0000: D200 ; error@5: Syntax error at '.' ; error@5: Missing register, found '.' ; error@5: Syntax error at '.'
;^ error@5: Missing comma, found '.' ; error@5: Syntax error at '.' ; error@5: Missing register, found '.'
ADD R1 R2
;^ = 0001: D201 ; error@8: Missing comma, found 'R2' ; error@10: Missing register
ADD R1 ; R2
;^ = 0002: D201 ; error@12: Missing comma ; error@12: Missing register
ADD R1, R2, R3  ; = 0003: D221 ; warning@11: text after the operands is ignored: ', R3'
; summary: 10 errors, 0 symbols used, 4 instructions.
