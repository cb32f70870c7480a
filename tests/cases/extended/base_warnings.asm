; The base warnings where the extended language reads a source otherwise:
; a name's value that an 8-bit reader cuts, a register name as an address,
; a label on an ORG line. The words are what they always were.
DELAY   EQU 300             ; =
ACC     REG R5              ; =
        LDL R1, DELAY       ; = 0000: 82C1
;^ warning@17: the name's value 300 does not fit, and only its low 8 bits are kept: 'DELAY'
        JMP ACC             ; = 0001: 4003
;^ warning@13: a register name as an address: its register number is taken as the address: 'ACC'
table:  ORG $10             ; =
;^ warning@1: a label on an ORG line labels the address before the ORG, not the ORG's: 'table'
        JMP table           ; = 0010: 41F1
