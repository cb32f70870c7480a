; EQU without a name leaves its operand unread.
EQU .           ; = ; error@1: EQU needs a name in front, without a colon
; summary: 1 errors, 0 symbols used, 0 instructions.
