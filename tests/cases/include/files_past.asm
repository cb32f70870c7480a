; A seventeenth source file is refused; the files read before count once.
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
        .INCLUDE "file16.inc"   ; = ; error@18: Too many source files (at most 16 with the main file)
        NOP                     ; = 000F: E200
