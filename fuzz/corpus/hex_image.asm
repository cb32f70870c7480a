        PRAM 0
        LOAD R1, $ABCD
        DW $1234
        DW $ABCD
here:   JMP here
        ORG 5000
