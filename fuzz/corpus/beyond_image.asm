        PRAM 4
        ORG 4095
last:   LDA R2, last
        PRAM 200
        ORG 60000
        DS 65535
