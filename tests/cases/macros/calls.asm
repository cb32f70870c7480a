; Calls: each argument in place of its parameter, \@ the expansion's number,
; not in strings, character literals or the comment; the arguments split at
; the commas outside parentheses, strings and literals, their blanks trimmed.
; options: --extended
; summary: 6 errors, 7 symbols used, 35 instructions.
; symbol: 1: DATA  0010   16 BUFLEN
; symbol: 2: PADDR 0000    0 start
; symbol: 3: PADDR 001D   29 wait
; symbol: 4: PADDR 001D   29 DELAY.8@loop
; symbol: 5: PADDR 001F   31 wait@again
; symbol: 6: PADDR 001F   31 DELAY.9@loop
; symbol: 7: DATA  0005    5 LOADW
BUFLEN  EQU 16                  ; =
        .MACRO LOADW reg, value ; =
        LDL     \reg, LOW(\value)
        LDH     \reg, HIGH(\value)
        .ENDM                   ; =
        .MACRO PAIR n, t        ; =
        DW      \n, \@
        DW      \t, "\n", '\t' ; \n
        .ENDM
        .MACRO NONE
        .ENDM
        .MACRO DELAY n
@loop:  LDL     R2, \n
        JMP     @loop
        .ENDM
start:  LOADW   R1, BUFLEN-1    ; =
;+   15+0000: 80F1         LDL     R1, LOW(BUFLEN-1)
;+   16+0001: 9001         LDH     R1, HIGH(BUFLEN-1)
        PAIR    (1,2), 3        ; = ; error@prog.asm:19:17: Missing closing parenthesis ; note@9: in expansion of macro 'PAIR'
;+   19+0002: 0000         DW      (1,2), 2
;+      0003: 0002
;+   20+0004: 0003         DW      3, "\n", '\t' ; \n
;+      0005: 000A
;+      0006: 0009
        PAIR    "a,b", ','      ; =
;+   19+0007: 0061         DW      "a,b", 3
;+      0008: 002C
;+      0009: 0062
;+      000A: 0003
;+   20+000B: 002C         DW      ',', "\n", '\t' ; \n
;+      000C: 000A
;+      000D: 0009
        PAIR	 4  ,  5 	; 6, 7 ; =
;+   19+000E: 0004         DW      4, 4
;+      000F: 0004
;+   20+0010: 0005         DW      5, "\n", '\t' ; \n
;+      0011: 000A
;+      0012: 0009
        PAIR    6,              ; = ; error@prog.asm:20:19: Missing 16-bit data ; note@9: in expansion of macro 'PAIR'
;+   19+0013: 0006         DW      6, 5
;+      0014: 0005
;+   20+0015: 0000         DW      , "\n", '\t' ; \n
;+      0016: 000A
;+      0017: 0009
        PAIR    ';', '\''       ; =
;+   19+0018: 003B         DW      ';', 6
;+      0019: 0006
;+   20+001A: 0027         DW      '\'', "\n", '\t' ; \n
;+      001B: 000A
;+      001C: 0009
        NONE    ; none          ; =
        NONE    1               ; = ; error@9: Wrong number of arguments for macro 'NONE': 1 given, 0 expected
        PAIR                    ; = ; error@9: Wrong number of arguments for macro 'PAIR': 0 given, 2 expected
        PAIR    1, 2, 3         ; = ; error@9: Wrong number of arguments for macro 'PAIR': 3 given, 2 expected
; More arguments than a macro can have parameters: all of them counted.
        PAIR    1,2,3,4,5,6,7,8,9,10
;^ = ; error@9: Wrong number of arguments for macro 'PAIR': 10 given, 2 expected
wait:   DELAY   3               ; =
;+   25+001D: 8032 @loop:  LDL     R2, 3
;+   26+001E: 41FE         JMP     @loop
@again: DELAY   4               ; =
;+   25+001F: 8042 @loop:  LDL     R2, 4
;+   26+0020: 41FE         JMP     @loop
        JMP     @again          ; = 0021: 41FD
LOADW   EQU     5               ; =
        LDL     R3, LOADW       ; = 0022: 8053
