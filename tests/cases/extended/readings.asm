; The extended language's literals and spellings, each with the words of
; its base spelling; a source opts in with .EXTENDED as its first statement.
; options:
        .EXTENDED           ; =
BUF_LEN EQU 0x41            ; =
_top:   ldl r1, 'A'         ; = 0000: 8411
        LDL R2, BUF_LEN     ; = 0001: 8412
        ldh r3, '\n'        ; = 0002: 90A3
        LDL R4, 41h         ; = 0003: 8414
        LDL R5, 0b101       ; = 0004: 8055
        LDL R6, -0x10       ; = 0005: 8F06
        DW '\x7F'           ; = 0006: 007F
        jmp _top            ; = 0007: 41F8
        CALL 0x10           ; = 0008: 0010
table:  ORG $20             ; =
        JMP table           ; = 0020: 41FF
