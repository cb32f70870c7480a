; Local labels: "@name" belongs to the last colon label, which a constant
; does not end; the symbol dump shows its full name.
; options:
        .EXTENDED               ; =
@early: NOP                     ; = ; error@1: Local label '@early' before the first label
start:  LDL R1, 3               ; = 0000: 8031
@wait:  DEC R1                  ; = 0001: D711
        JNZ @wait               ; = 0002: 4BFE
        JMP @done               ; = 0003: 4000
@done:  NOP                     ; = 0004: E200
DELAY   EQU 5                   ; =
@after: JMP @wait               ; = 0005: 41FB
next:   JMP @wait               ; = 0006: 4000
@wait:  NOP                     ; = 0007: E200
name_of_twenty_three_ch: NOP    ; = 0008: E200
@eight_ch: NOP                  ; = 0009: E200
@nine_chr: NOP                  ; = 000A: E200
name_of_twenty_three_c: NOP     ; = 000B: E200
@ten_chars0: NOP                ; =
;^ error@1: Name too long: 'name_of_twenty_three_c@ten_chars0' has more than 32 characters
        JMP @9                  ; = 000C: 4000 ; error@13: Syntax error at '@9'
; symbol: 1: PADDR 0000    0 start
; symbol: 2: PADDR 0001    1 start@wait
; symbol: 3: PADDR 0004    4 start@done
; symbol: 4: DATA  0005    5 DELAY
; symbol: 5: PADDR 0005    5 start@after
; symbol: 6: PADDR 0006    6 next
; symbol: 7: PADDR 0007    7 next@wait
; symbol: 8: PADDR 0008    8 name_of_twenty_three_ch
; symbol: 9: PADDR 0009    9 name_of_twenty_three_ch@eight_ch
; symbol: 10: PADDR 000A   10 name_of_twenty_three_ch@nine_chr
; symbol: 11: PADDR 000B   11 name_of_twenty_three_c
