; PRAM 0 selects 16384 addresses, of which the image holds the first 4096:
; the command line names the last address a word can take.
        PRAM 0          ; =
        ORG 4095        ; =
        NOP             ; = 0FFF: E200
        NOP             ; = ; error: Program memory exhausted (address 4096, memory ends at 4095 with PRAM 0)
