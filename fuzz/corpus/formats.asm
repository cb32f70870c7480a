; every operand format, with labels and directives
        PRAM 2
COUNT   EQU 12
MASK8   EQU $FF
PORT    EQU 100
ACC     REG R3
BUF     DS 4
start:  LDL R1, 5
        LDH R1, -1
        LOAD R2, $1234
        LDA R4, far
        DW #1010101010101010
        CALL sub
loop:   JMP start
        JZ loop
        JNZ ahead
        JL ahead
        JT ahead
        JNL ahead
        JF ahead
        JC ahead
        JAGE ahead
        JBLE ahead
        JNC ahead
        JALT ahead
        JBGT ahead
ahead:  RET
        RL
        RZ
        LOOP
        LNZ
        MARK
        REP 2
        REP 255
        UMUL R1, R2
        MAC ACC, R15
        FDIV
        TST R4, 7
        CLL
        STC
        CMP R1, R2
        CPI R1, COUNT
        CPZ R9
        OUT R2, 127
        IN R15, PORT
        WR R1, R2
        RD R2, R1
        XCHG R5, R6
        ADD R1, R2
        SUB R1, R2
        ADI R3, 15
        INC R3
        DEC R3
        MOV R10, R11
        CNEG R1, R2
        NOT R1, R2
        AND R1, R2
        OR R1, R2
        NOP
        XOR R5, R5
        CLR R5
        MASK R1, 3
        SET R1, 4
        SXL R2
        INS4 R1, R2
        SWAP R7
        REV R1, R2
        SHR R1, 15
        SHL R1, 1
        ROR R1
        ROL R1
        ASR R1
        LPL R1
        LR R2
        LDL R1, MASK8
        LDL R2, BUF
sub:    RET
        ORG $100
far:    NOP
        ORG 300
        JMP far
