; A name defined later: kept, and evaluated after the last line wherever
; its value only fills a word or an EQU; EQUs in the order they depend on
; each other. An address (ORG, DS, PRAM) must be known on its line.
; options: --extended
SIZE    EQU COUNT*2             ; =
        LDL R1, COUNT           ; = 0000: 8031
        LDL R2, SIZE-1          ; = 0001: 8052
        LOAD R3, table+$100     ; = 0002: 8103 9013
        DW table, LOW(last), HIGH(last) ; = 0004: 0010 0012 0000
        TST R1, COUNT           ; = 0007: AC31
        OUT R1, port+1          ; = 0008: B8A1
        REP COUNT-1             ; = 0009: 6800
        JMP table+1             ; = 000A: 4006
        CALL last-1             ; = 000B: 0011
        LDA R4, table+2         ; = 000C: 8124 9004
        ORG later               ; = ; error@13: Forward reference not allowed here
BUF     DS later                ; = ; error@12: Forward reference not allowed here
        PRAM later              ; = ; error@14: Forward reference not allowed here
        LDL R5, nowhere+1       ; = 000E: 8005 ; error@17: Undefined symbol 'nowhere'
A       EQU B+1                 ; = ; error@13: Circular definition of 'A'
B       EQU A+1                 ; = ; error@13: Circular definition of 'B'
        DW A                    ; = 000F: 0000
table:  NOP                     ; = 0010: E200
COUNT   EQU 3                   ; =
port    EQU 9                   ; =
later   EQU 4                   ; =
        NOP                     ; = 0011: E200
last:   NOP                     ; = 0012: E200
