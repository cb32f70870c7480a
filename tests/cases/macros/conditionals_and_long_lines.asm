; Conditionals in a body act at each expansion, its skipped rows marked "-";
; a block closes in the expansion that opened it. An expanded line may be
; 132 characters long, not more: a longer one assembles nothing. (Their rows
; are too long for ";+" lines.)
; options: --extended
        .MACRO PICK c
        .IF \c
        DW      1
        .ELSE
        DW      2
        .ENDIF
        .ENDM
        .MACRO OPENS
        .IF 1
        .ENDM
        .MACRO CLOSES
        .ENDIF
        .ENDM
        .MACRO LONG x
        DW      \x ;---------------------------------------------------------------------------------------------------------------
        .ENDM
        PICK    0               ; =
;+    7+                   .IF 0
;+    8-                   DW      1
;+    9+                   .ELSE
;+   10+0000: 0002         DW      2
;+   11+                   .ENDIF
        PICK    1               ; =
;+    7+                   .IF 1
;+    8+0001: 0001         DW      1
;+    9+                   .ELSE
;+   10-                   DW      2
;+   11+                   .ENDIF
        OPENS                   ; = ; error@prog.asm:14:9: .IF without .ENDIF before the end of its file
;^ note@9: in expansion of macro 'OPENS'
;+   14+                   .IF 1
        .IF 1                   ; =
        CLOSES                  ; =
;^ error@prog.asm:17:9: .ENDIF without .IF, .IFDEF or .IFNDEF in this file ; note@9: in expansion of macro 'CLOSES'
;+   17+                   .ENDIF
        .ENDIF                  ; =
        .IF 0                   ; =
        PICK    1               ; = -
        .ENDIF                  ; =
        LONG    123
        LONG    1234
;^ error@prog.asm:20:1: Line too long after macro expansion (more than 132 characters)
;^ note@9: in expansion of macro 'LONG'
        NOP                     ; = 0003: E200
