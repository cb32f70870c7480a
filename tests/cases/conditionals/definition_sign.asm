; A -D value keeps its sign: -5 is below 0, and its word is FFFB.
; options: --extended -DN=-5
.IF N < 0                       ; =
        DW N                    ; = 0000: FFFB
.ELSE                           ; =
        DW 1                    ; = -
.ENDIF                          ; =
