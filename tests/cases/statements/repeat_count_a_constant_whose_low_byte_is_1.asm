; A REP count whose low byte is 1 is refused; the command line also warns
; that the constant's value is cut to its low 8 bits.
C EQU 257       ; =
REP C           ; = 0000: 6800
;^ warning@5: the name's value 257 does not fit, and only its low 8 bits are kept: 'C'
;^ error@5: Repeat count 257 is not between 2 and 255
; symbol: 1: DATA  0101  257 C
; summary: 1 errors, 1 symbols used, 1 instructions.
