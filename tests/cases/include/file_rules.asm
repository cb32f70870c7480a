; An included file is read as the main file is: LF or CR LF, the line's
; length, a Ctrl-Z that ends it, each warning naming the included file.
; options: --extended
        .INCLUDE "rules.inc"    ; =
;^ warning@rules.inc:2:133: the line is longer than 132 characters; the rest is ignored
;^ warning@rules.inc:4:1: a Ctrl-Z ends the source before the end of the file; the rest is ignored
        NOP                     ; = 0003: E200
