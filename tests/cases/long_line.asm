; Only the first 132 characters of a line are read; the command line says
; so. An annotation that would make its line longer stands below it (";^").
        NOP ; the comment runs on past the last character that is read, and what follows it is not seen and what it says is not checked by anyone at all, xxxxxxxxxxxxxxxxxxxx
;^ = 0000: E200 ; warning@133: the line is longer than 132 characters; the rest is ignored
        LDL R1,7 ; = 0001: 8071
