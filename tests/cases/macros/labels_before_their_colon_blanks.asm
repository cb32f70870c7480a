; A colon label may have blanks before its colon: before a call, as before a
; mnemonic, it is defined and the macro expanded; before a directive it is
; refused as such and the directive still acts, as without the blanks.
; options: --extended
; summary: 2 errors, 3 symbols used, 5 instructions.
; symbol: 1: PADDR 0000    0 lab
; symbol: 2: PADDR 0002    2 lab@x
; symbol: 3: PADDR 0004    4 TWO
        .MACRO TWO v            ; =
        DW      \v, \v + 1
        .ENDM
lab :   TWO 3                   ; =
;+   10+0000: 0003         DW      3, 3 + 1
;+      0001: 0004
@x :    TWO 5                   ; =
;+   10+0002: 0005         DW      5, 5 + 1
;+      0003: 0006
TWO :   NOP                     ; = 0004: E200
L :     .MACRO LABELLED         ; = ; error@1: A label cannot stand before this directive
        NOP
E :     .ENDM                   ; = ; error@1: A label cannot stand before this directive
