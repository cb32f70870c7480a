; The 8193rd row from included files is not read: the inclusion ends there.
; options: --extended
        .INCLUDE "rows4096.inc" ; =
        .INCLUDE "rows4096.inc" ; =
        .INCLUDE "once.inc"     ; =
;^ error@18: Too many lines from included files and macro expansions (at most 8192); the rest is not read
        NOP                     ; = 0000: E200
