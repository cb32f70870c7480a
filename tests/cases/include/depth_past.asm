; A ninth included file inside the other eight is refused.
; options: --extended
        .INCLUDE "depth1.inc"   ; =
;^ error@depth8.inc:1:18: Include nesting too deep (at most 8 files inside one another)
        NOP                     ; = 0000: E200
