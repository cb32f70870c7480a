; Text after the last operand is not even scanned.
INC R1 .x       ; = 0000: D611 ; warning@8: text after the operands is ignored: '.x'
; summary: 0 errors, 0 symbols used, 1 instructions.
