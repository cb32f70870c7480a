; An included file is looked for beside the file that includes it, then in
; each -I folder in order; a name found nowhere names every place tried.
; options: --extended -I inc1 -I inc2
        .INCLUDE "which.inc"    ; =
        .INCLUDE "second.inc"   ; =
        .INCLUDE "outer.inc"    ; =
        .INCLUDE "nowhere.inc"  ; =
;^ error@18: Include file 'nowhere.inc' not found (tried 'nowhere.inc', 'inc1/nowhere.inc', 'inc2/nowhere.inc')
        .INCLUDE "inc2/which.inc" ; =
        .INCLUDE ""             ; = ; error@18: Missing file name in double quotes, found '""'
        .INCLUDE "which.inc" X  ; = ; error@30: Text after the operands: 'X'
        NOP                     ; = 0004: E200
