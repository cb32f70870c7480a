; Eight included files inside one another are the most.
; options: --extended
        .INCLUDE "depth2.inc"   ; =
        NOP                     ; = 0001: E200
