; A third operand is ignored.
ADD R1,R2,R3    ; = 0000: D221 ; warning@10: text after the operands is ignored: ',R3'
; summary: 0 errors, 0 symbols used, 1 instructions.
