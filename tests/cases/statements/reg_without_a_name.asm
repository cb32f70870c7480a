; REG without a name.
REG             ; = ; error@1: Missing label for REG
; summary: 1 errors, 0 symbols used, 0 instructions.
