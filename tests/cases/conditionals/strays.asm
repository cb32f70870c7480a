; .ELSEIF, .ELSE and .ENDIF with no block open are errors that name the
; directive; so are they where the open block belongs to another file or
; stands outside the expansion: a block closes where it was opened.
; options: --extended
        .MACRO STRAYS
        .ELSEIF 1
        .ELSE
        .ENDIF
        .ENDM
        .ELSEIF 1               ; = ; error@9: .ELSEIF without .IF, .IFDEF or .IFNDEF in this file
        .ELSE                   ; = ; error@9: .ELSE without .IF, .IFDEF or .IFNDEF in this file
        .ENDIF                  ; = ; error@9: .ENDIF without .IF, .IFDEF or .IFNDEF in this file
        .IF 1                   ; =
        .INCLUDE "stray_elseif.inc" ; =
;^ error@stray_elseif.inc:1:9: .ELSEIF without .IF, .IFDEF or .IFNDEF in this file
        .INCLUDE "stray_else.inc" ; =
;^ error@stray_else.inc:1:9: .ELSE without .IF, .IFDEF or .IFNDEF in this file
        .INCLUDE "stray_endif.inc" ; =
;^ error@stray_endif.inc:1:9: .ENDIF without .IF, .IFDEF or .IFNDEF in this file
        STRAYS                  ; =
;^ error@prog.asm:6:9: .ELSEIF without .IF, .IFDEF or .IFNDEF in this file ; note@9: in expansion of macro 'STRAYS'
;^ error@prog.asm:7:9: .ELSE without .IF, .IFDEF or .IFNDEF in this file ; note@9: in expansion of macro 'STRAYS'
;^ error@prog.asm:8:9: .ENDIF without .IF, .IFDEF or .IFNDEF in this file ; note@9: in expansion of macro 'STRAYS'
;+    6+                   .ELSEIF 1
;+    7+                   .ELSE
;+    8+                   .ENDIF
        NOP                     ; = 0003: E200
        .ELSEIF 1               ; =
        NOP                     ; = -
        .ELSE                   ; =
        NOP                     ; = -
        .ENDIF                  ; =
        NOP                     ; = 0004: E200
