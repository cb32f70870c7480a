; Calls inside expansions: a report on an expanded row names each call that
; made it, innermost first; 16 expansions inside one another are the most,
; so a macro that calls itself stops there.
; options: --extended
        .MACRO INNER v
        LDL     R1, \v
        .ENDM
        .MACRO OUTER v
@top:   INNER   \v
        JMP     @top
        .ENDM
        .MACRO DEPTH n
        DW      \n
        .IF \n < 16
        DEPTH   \n+1
        .ENDIF
        .ENDM
        .MACRO SELF
        SELF
        .ENDM
        OUTER   R9              ; =
;^ error@prog.asm:6:21: Missing 8-bit data, found 'R9' ; note@prog.asm:9:9: in expansion of macro 'INNER'
;^ note@9: in expansion of macro 'OUTER'
;+    9+           @top:   INNER   R9
;+    6+0000: 8001         LDL     R1, R9
;+   10+0001: 41FE         JMP     @top
        OUTER   nowhere         ; =
;^ error@prog.asm:6:21: Undefined symbol 'nowhere' ; note@prog.asm:9:9: in expansion of macro 'INNER'
;^ note@9: in expansion of macro 'OUTER'
;+    9+           @top:   INNER   nowhere
;+    6+0002: 8001         LDL     R1, nowhere
;+   10+0003: 41FE         JMP     @top
        DEPTH   1               ; =
;+   13+0004: 0001         DW      1
;+   14+                   .IF 1 < 16
;+   15+                   DEPTH   1+1
;+   13+0005: 0002         DW      1+1
;+   14+                   .IF 1+1 < 16
;+   15+                   DEPTH   1+1+1
;+   13+0006: 0003         DW      1+1+1
;+   14+                   .IF 1+1+1 < 16
;+   15+                   DEPTH   1+1+1+1
;+   13+0007: 0004         DW      1+1+1+1
;+   14+                   .IF 1+1+1+1 < 16
;+   15+                   DEPTH   1+1+1+1+1
;+   13+0008: 0005         DW      1+1+1+1+1
;+   14+                   .IF 1+1+1+1+1 < 16
;+   15+                   DEPTH   1+1+1+1+1+1
;+   13+0009: 0006         DW      1+1+1+1+1+1
;+   14+                   .IF 1+1+1+1+1+1 < 16
;+   15+                   DEPTH   1+1+1+1+1+1+1
;+   13+000A: 0007         DW      1+1+1+1+1+1+1
;+   14+                   .IF 1+1+1+1+1+1+1 < 16
;+   15+                   DEPTH   1+1+1+1+1+1+1+1
;+   13+000B: 0008         DW      1+1+1+1+1+1+1+1
;+   14+                   .IF 1+1+1+1+1+1+1+1 < 16
;+   15+                   DEPTH   1+1+1+1+1+1+1+1+1
;+   13+000C: 0009         DW      1+1+1+1+1+1+1+1+1
;+   14+                   .IF 1+1+1+1+1+1+1+1+1 < 16
;+   15+                   DEPTH   1+1+1+1+1+1+1+1+1+1
;+   13+000D: 000A         DW      1+1+1+1+1+1+1+1+1+1
;+   14+                   .IF 1+1+1+1+1+1+1+1+1+1 < 16
;+   15+                   DEPTH   1+1+1+1+1+1+1+1+1+1+1
;+   13+000E: 000B         DW      1+1+1+1+1+1+1+1+1+1+1
;+   14+                   .IF 1+1+1+1+1+1+1+1+1+1+1 < 16
;+   15+                   DEPTH   1+1+1+1+1+1+1+1+1+1+1+1
;+   13+000F: 000C         DW      1+1+1+1+1+1+1+1+1+1+1+1
;+   14+                   .IF 1+1+1+1+1+1+1+1+1+1+1+1 < 16
;+   15+                   DEPTH   1+1+1+1+1+1+1+1+1+1+1+1+1
;+   13+0010: 000D         DW      1+1+1+1+1+1+1+1+1+1+1+1+1
;+   14+                   .IF 1+1+1+1+1+1+1+1+1+1+1+1+1 < 16
;+   15+                   DEPTH   1+1+1+1+1+1+1+1+1+1+1+1+1+1
;+   13+0011: 000E         DW      1+1+1+1+1+1+1+1+1+1+1+1+1+1
;+   14+                   .IF 1+1+1+1+1+1+1+1+1+1+1+1+1+1 < 16
;+   15+                   DEPTH   1+1+1+1+1+1+1+1+1+1+1+1+1+1+1
;+   13+0012: 000F         DW      1+1+1+1+1+1+1+1+1+1+1+1+1+1+1
;+   14+                   .IF 1+1+1+1+1+1+1+1+1+1+1+1+1+1+1 < 16
;+   15+                   DEPTH   1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1
;+   13+0013: 0010         DW      1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1
;+   14+                   .IF 1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1 < 16
;+   15-                   DEPTH   1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1
;+   16+                   .ENDIF
;+   16+                   .ENDIF
;+   16+                   .ENDIF
;+   16+                   .ENDIF
;+   16+                   .ENDIF
;+   16+                   .ENDIF
;+   16+                   .ENDIF
;+   16+                   .ENDIF
;+   16+                   .ENDIF
;+   16+                   .ENDIF
;+   16+                   .ENDIF
;+   16+                   .ENDIF
;+   16+                   .ENDIF
;+   16+                   .ENDIF
;+   16+                   .ENDIF
;+   16+                   .ENDIF
        SELF                    ; = ; error@prog.asm:19:9: Macro nesting too deep
;^ note@prog.asm:19:9: in expansion of macro 'SELF' ; note@prog.asm:19:9: in expansion of macro 'SELF'
;^ note@prog.asm:19:9: in expansion of macro 'SELF' ; note@prog.asm:19:9: in expansion of macro 'SELF'
;^ note@prog.asm:19:9: in expansion of macro 'SELF' ; note@prog.asm:19:9: in expansion of macro 'SELF'
;^ note@prog.asm:19:9: in expansion of macro 'SELF' ; note@prog.asm:19:9: in expansion of macro 'SELF'
;^ note@prog.asm:19:9: in expansion of macro 'SELF' ; note@prog.asm:19:9: in expansion of macro 'SELF'
;^ note@prog.asm:19:9: in expansion of macro 'SELF' ; note@prog.asm:19:9: in expansion of macro 'SELF'
;^ note@prog.asm:19:9: in expansion of macro 'SELF' ; note@prog.asm:19:9: in expansion of macro 'SELF'
;^ note@prog.asm:19:9: in expansion of macro 'SELF' ; note@9: in expansion of macro 'SELF'
;+   19+                   SELF
;+   19+                   SELF
;+   19+                   SELF
;+   19+                   SELF
;+   19+                   SELF
;+   19+                   SELF
;+   19+                   SELF
;+   19+                   SELF
;+   19+                   SELF
;+   19+                   SELF
;+   19+                   SELF
;+   19+                   SELF
;+   19+                   SELF
;+   19+                   SELF
;+   19+                   SELF
;+   19+                   SELF
