; Expressions: C's operators and precedence over 32 bits, LOW, HIGH and
; DEFINED, "." for the statement's first address, labels and DS names as
; their addresses. Each line's word shows the value it was given.
; options: --extended
BUFLEN  EQU 16                  ; =
LOWBITS EQU ~$F0 & $FF          ; =
start:  LDL R1, BUFLEN-1 ; 15 ; = 0000: 80F1
        LDL R2, 1+2*3 ; 7: * binds tighter than + ; = 0001: 8072
        LDL R2, (1+2)*3 ; 9 ; = 0002: 8092
        LDL R3, 1 << 2 + 1 ; 8: + binds tighter than << ; = 0003: 8083
        LDL R3, 6 & 3 == 3 ; 0: == binds tighter than & ; = 0004: 8003
        LDL R3, 1 | 2 ^ 3 ; 1: ^ binds tighter than | ; = 0005: 8013
        LDL R4, -7 / 2 ; -3: toward zero ; = 0006: 8FD4
        LDL R4, -7 % 2 ; -1 ; = 0007: 8FF4
        LDL R4, -16 >> 2 ; -4: arithmetic ; = 0008: 8FC4
        LDL R5, !0 + !5 + (2 < 3) + (3 <= 2) + (0 || 7) + (5 && 0) ; 3 ; = 0009: 8035
        LDL R5, LOWBITS ; $0F ; = 000A: 80F5
        LOAD R6, table+3        ; = 000B: 81F6 9006
        LDL R7, LOW(table)      ; = 000D: 81C7
        LDH R7, HIGH(table)     ; = 000E: 9007
        LDL R8, DEFINED(BUFLEN) + 2*DEFINED(table) ; table is defined later ; = 000F: 8018
        OUT R1, 1 << 6          ; = 0010: BC01
        TST R1, BUFLEN/2-1      ; = 0011: AC71
        LDL R9, -2147483647-1 >> 31 ; -1 ; = 0012: 8FF9
        LOAD R10, 2147483647 + 2147483647 + 2 ; 2^32 wraps to 0 ; = 0013: 800A 900A
        JMP .+2                 ; = 0015: 4001
        JMP start+1             ; = 0016: 41EA
        CALL table              ; = 0017: 001C
buf     DS 2                    ; =
        LDL R11, buf+1          ; = 001A: 819B
        LDL R11, low(buf)       ; = 001B: 818B
table:  DW .                    ; = 001C: 001C
        LDH R12, HIGH(-300)     ; the high byte of $FED4 ; = 001D: 9FEC
; summary: 0 errors, 5 symbols used, 30 instructions.
