; DW takes a list of values and strings: one word per value and per
; character, each further word on its own row of the listing.
; options: --extended
        DW 1, 'A', "Hi!", msg+2, LOW(msg) ; = 0000: 0001 0041 0048 0069 0021 000E 000C
        DW "\t\"\x7F\\", -1     ; = 0007: 0009 0022 007F 005C FFFF
msg:    DW "é"                  ; each byte a word: UTF-8 makes two ; = 000C: 00C3 00A9
        DW 1,
;^ = 000E: 0001 0000 ; error@14: Missing 16-bit data
        DW 1,,2                 ; = 0010: 0001 0000 0002 ; error@14: Missing 16-bit data
        DW ""                   ; = 0013: 0000 ; error@12: Empty string
        DW "abc                 ; = 0014: 0000 ; error@12: Missing closing quote
        DW 5, "a\qb", 6         ; = 0015: 0005 0000 ; error@17: Invalid escape sequence '\q'
        DW 7                    ; = 0017: 0007
