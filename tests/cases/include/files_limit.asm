; Sixteen source files are the most: the main file and fifteen included ones.
; options: --extended
        .INCLUDE "file01.inc"   ; =
        .INCLUDE "file02.inc"   ; =
        .INCLUDE "file03.inc"   ; =
        .INCLUDE "file04.inc"   ; =
        .INCLUDE "file05.inc"   ; =
        .INCLUDE "file06.inc"   ; =
        .INCLUDE "file07.inc"   ; =
        .INCLUDE "file08.inc"   ; =
        .INCLUDE "file09.inc"   ; =
        .INCLUDE "file10.inc"   ; =
        .INCLUDE "file11.inc"   ; =
        .INCLUDE "file12.inc"   ; =
        .INCLUDE "file13.inc"   ; =
        .INCLUDE "file14.inc"   ; =
        .INCLUDE "file15.inc"   ; =
        .INCLUDE "file01.inc"   ; =
        NOP                     ; = 0010: E200
