; 8192 rows from included files are the most.
; options: --extended
        .INCLUDE "rows4096.inc" ; =
        .INCLUDE "rows4096.inc" ; =
        NOP                     ; = 0000: E200
