; A jump to a number: the reader says so, resolution nothing more.
ORG 300         ; =
JMP 5           ; = 012C: 4000 ; error@5: Missing jump target, found '5'
; summary: 1 errors, 0 symbols used, 301 instructions.
