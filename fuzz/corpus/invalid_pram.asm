        PRAM 3
        NOP
