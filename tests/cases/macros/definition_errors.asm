; Each error of a .MACRO line: the line still opens a definition up to its
; .ENDM, whose body is listed, not assembled, and defines no macro. The
; annotations of a body line stand on it: a line below would be in the body.
; options: --extended
        .MACRO                  ; = ; error@33: Missing macro name
        LDL R1, bad(            ; =
        .ENDM                   ; =
        .MACRO 9x               ; = ; error@16: Missing macro name, found '9x'
        .ENDM
        .MACRO add              ; = ; error@16: Macro name 'add' is a mnemonic or directive
        .ENDM
        .macro Equ              ; = ; error@16: Macro name 'Equ' is a mnemonic or directive
        .endm
        .MACRO ABCDEFGHIJABCDEFGHIJABCDEFGHIJABC ; =
;^ error@16: Name too long: 'ABCDEFGHIJABCDEFGHIJABCDEFGHIJABC' has more than 32 characters
        .ENDM
        .MACRO ABCDEFGHIJABCDEFGHIJABCDEFGHIJAB ; note@16: "ABCDEFGHIJABCDEFGHIJABCDEFGHIJAB" is defined here
        NOP
        .ENDM
        .MACRO ABCDEFGHIJABCDEFGHIJABCDEFGHIJAB
;^ error@16: Macro 'ABCDEFGHIJABCDEFGHIJABCDEFGHIJAB' is defined twice
        .ENDM
        .MACRO P8 a,b,c,d,e,f,g,h ; =
        DW \h, \a
        .ENDM
        .MACRO P9 a,b,c,d,e,f,g,h,i ; = ; error@35: Too many macro parameters (at most 8)
        .ENDM
        .MACRO P1 a,            ; = ; error@33: Missing parameter name
        .ENDM
        .MACRO P2 (a)           ; = ; error@19: Missing parameter name, found '(a)'
        .ENDM
        .MACRO P3 a,b,a         ; = ; error@23: Parameter 'a' is named twice
        .ENDM
        .MACRO P4 a b           ; = ; error@21: Missing comma, found 'b'
        .ENDM
        .MACRO BODY a           ; =
        DW \a, \ab, "\b", '\b'  ; = ; error@16: Unknown macro parameter '\ab'
        .MACRO INNER            ; = ; error@9: .MACRO inside a macro definition
        .ENDM x                 ; = ; error@15: Text after the operands: 'x'
        .ENDM                   ; = ; error@9: .ENDM without .MACRO
L:      .MACRO LABELLED         ; = ; error@1: A label cannot stand before this directive
        .ENDM                   ; =
        BODY 1                  ; =
;^ error@prog.asm:37:16: Syntax error at '\' ; error@prog.asm:37:22: Invalid escape sequence '\b'
;^ note@9: in expansion of macro 'BODY' ; note@9: in expansion of macro 'BODY'
;+   37+0000: 0001         DW 1, \ab, "\b", '\b'  ; = ; error@16: Unknown macro parameter '\ab'
;+      0001: 0000
;+      0002: 0000
        ABCDEFGHIJABCDEFGHIJABCDEFGHIJAB ; =
;+   18+0003: E200         NOP
        P8 1,2,3,4,5,6,7,8      ; =
;+   24+0004: 0008         DW 8, 1
;+      0005: 0001
        P1                      ; = ; error@9: Label 'P1' without colon
        .MACRO OPEN x           ; = ; error@9: .MACRO without .ENDM before the end of its file
        NOP
