; REP 1 is refused: the word stays that of REP 2.
REP 1           ; = 0000: 6800 ; error@5: Repeat count not 2-255
; summary: 1 errors, 0 symbols used, 1 instructions.
