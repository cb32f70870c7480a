; What a newcomer writes first: each error names the word, the value and
; the expression at fault, at the column of the word, not of its operand.
; options: --extended
CMD_JEDEC EQU $9F                 ; =
start:  BLINK 3                   ; = ; error@9: Invalid opcode 'BLINK'
        BLINK 4                   ; = ; error@9: Invalid opcode 'BLINK'
        UART_WAIT                 ; = ; error@9: Label 'UART_WAIT' without colon
        LDL R1, CMD_JEDEC + 0x100 ; = 0000: 8001
;^ error@17: 8-bit data 415 (CMD_JEDEC + 0x100) is not between -128 and +255
        LDL R1, $1FF              ; = 0001: 8001 ; error@17: 8-bit data 511 ($1FF) is not between -128 and +255
        OUT R1, CMD_JEDEC         ; = 0002: B801 ; error@17: 'CMD_JEDEC' is not an EQU constant between 0 and 127
        TST R1, 16                ; = 0003: AC01 ; error@17: 4-bit constant 16 is not between 0 and 15
        .DW 1, 2                  ; = ; error@9: Unknown directive '.DW'
;^ note@9: did you mean 'DW'? words and bytes are stored by DW, without a dot
        .ORG 0x10                 ; = ; error@9: Unknown directive '.ORG'
;^ note@9: did you mean 'ORG'? ORG, EQU, REG and DS are written without a dot
        LDL R1, R2                ; = 0004: 8001 ; error@17: Missing 8-bit data, found 'R2'
        ADD R1 R2                 ; = 0005: D201 ; error@16: Missing comma, found 'R2'
        JMP R3                    ; = 0006: 4000 ; error@13: Missing jump target, found 'R3'
        LDL R1, +300              ; = 0007: 8001 ; error@17: 8-bit data 300 is not between -128 and +255
        LDL R1, -0x81             ; = 0008: 8001 ; error@17: 8-bit data -129 (-0x81) is not between -128 and +255
