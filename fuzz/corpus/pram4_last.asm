        PRAM 4
        ORG 4093
        LOAD R1, 7
last:   NOP
