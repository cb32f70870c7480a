; REG without a name.
REG             ; = ; error@1: REG needs a name in front, without a colon
; summary: 1 errors, 0 symbols used, 0 instructions.
