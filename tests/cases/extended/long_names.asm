; A name longer than 32 characters keeps its first 31 and its last: the
; tokenizer, DEFINED() and .IFDEF shorten it alike, so each finds the name
; that another spelling with the same first 31 and last characters defined.
; options: --extended
the_first_thirty_one_characters_of_one_Q EQU 5 ; =
        .IFDEF the_first_thirty_one_characters_of_two_Q ; =
        LDL R1, the_first_thirty_one_characters_of_three_Q ; = 0000: 8051
        .ENDIF ; =
        .IF DEFINED(the_first_thirty_one_characters_Q) ; =
        .IF !DEFINED(the_first_thirty_one_characters_R) ; =
        LDL R2, the_first_thirty_one_characters_Q + 1 ; = 0001: 8062
        .ENDIF ; =
        .ENDIF ; =
        .IFNDEF the_first_thirty_one_characters_of_one_R ; =
        LDL R3, 7 ; = 0002: 8073
        .ENDIF ; =
