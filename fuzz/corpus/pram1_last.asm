        PRAM 1
        ORG 1021
a:      LDA R1, a
        JMP a
