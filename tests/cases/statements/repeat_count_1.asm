; REP 1 is refused: the word stays that of REP 2.
REP 1           ; = 0000: 6800 ; error@5: Repeat count 1 is not between 2 and 255
; summary: 1 errors, 0 symbols used, 1 instructions.
