; EQU without a name leaves its operand unread.
EQU .           ; = ; error@1: Missing label for EQU
; summary: 1 errors, 0 symbols used, 0 instructions.
