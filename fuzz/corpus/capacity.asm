        PRAM 1
        ORG 1022
        NOP
        NOP
        NOP
        PRAM 4
        ORG 4094
        LOAD R1, 7
        NOP
        LDA R1, top
top:    NOP
        NOP
