; A file that includes itself, directly or through others, is refused at the
; directive that would open it again, however the name is spelled.
; options:
        .EXTENDED               ; =
        .INCLUDE "self.inc"     ; =
;^ error@self.inc:2:18: Recursive include 'self.inc'
        .INCLUDE "ring_a.inc"   ; =
;^ error@ring_b.inc:1:18: Recursive include './ring_a.inc'
        .INCLUDE "prog.asm"     ; = ; error@18: Recursive include 'prog.asm'
        NOP                     ; = 0003: E200
