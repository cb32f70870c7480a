; Included files, one inside another, assemble where their directive stands;
; their rows follow it in the listing (between marker rows), a file may be
; included again, and their errors name them.
; options:
        .EXTENDED               ; =
        LDL R1, 1               ; = 0000: 8011
        .INCLUDE "uart.inc"     ; =
;^ error@uart.inc:4:16: Missing comma, found 'R2'
start:  CALL putc               ; = 0005: 0003
        .include "wait.inc"     ; =
        JMP start               ; = 0007: 41FD
; summary: 1 errors, 3 symbols used, 8 instructions.
; symbol: 1: DATA  0005    5 STATUS
; symbol: 2: PADDR 0003    3 putc
; symbol: 3: PADDR 0005    5 start
