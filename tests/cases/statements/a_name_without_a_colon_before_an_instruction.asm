; A name without a colon before an instruction.
X NOP           ; = 0000: E200 ; warning@1: a name without a colon, which makes no label, is ignored: 'X'
; symbol: 1: UNDEF 0000    0 X
; summary: 0 errors, 1 symbols used, 1 instructions.
