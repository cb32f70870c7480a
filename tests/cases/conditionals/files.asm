; A block closes in the file that opened it: an included file's .ENDIF does
; not close the includer's block, and one it leaves open is reported there.
; options: --extended
        .IFNDEF OFF             ; =
        .INCLUDE "block.inc"    ; =
;^ error@block.inc:1:9: .ENDIF without .IF, .IFDEF or .IFNDEF in this file
;^ error@block.inc:2:9: .IFDEF without .ENDIF before the end of its file
        NOP                     ; = 0000: E200
        .ENDIF                  ; =
