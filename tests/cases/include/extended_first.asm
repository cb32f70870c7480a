; An included file may open with .EXTENDED, as the main file may: it is the
; first statement of its file.
; options: --extended
        .INCLUDE "opens_extended.inc" ; =
        .EXTENDED               ; = ; error@9: .EXTENDED is not the first statement
