; Macros and included files: a macro defined in an included file is called
; from the main file, its .INCLUDE read beside the file that defined it and
; its rows' reports at the body line of that file; a definition ends in the
; file that opened it.
; options: --extended
        .MACRO MAINMAC
        DW      0x3333
        .ENDM
        .INCLUDE "lib/defs.inc" ; =
        PUT     5               ; =
;+    3+                   .INCLUDE "part.inc"
;+    4+0001: 0005         DW      5
;+    5+0002: 8051         LDL     R1, 5
        PUT     R1              ; = ; error@lib/defs.inc:4:17: Missing 16-bit data, found 'R1' ; note@9: in expansion of macro 'PUT'
;^ error@lib/defs.inc:5:21: Missing 8-bit data, found 'R1' ; note@9: in expansion of macro 'PUT'
;+    3+                   .INCLUDE "part.inc"
;+    4+0004: 0000         DW      R1
;+    5+0005: 8001         LDL     R1, R1
        .INCLUDE "lib/calls.inc" ; =
        USEMAIN                 ; =
;+    8+                   MAINMAC
;+    7+0007: 3333         DW      0x3333
        .INCLUDE "lib/open.inc" ; = ; error@lib/open.inc:3:9: .MACRO without .ENDM before the end of its file
        OPEN                    ; = ; error@9: Label 'OPEN' without colon
        .ENDM                   ; = ; error@9: .ENDM without .MACRO
