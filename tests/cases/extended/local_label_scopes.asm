; A scope of local labels that a label opens inside an included file or a
; macro expansion ends with it: the includer's and the caller's go on.
; options: --extended
        .MACRO  WAIT
spin\@: DEC     R1
        JNZ     spin\@
        .ENDM
start:  LDL     R1, 3           ; = 0000: 8031
@loop:  DEC     R1              ; = 0001: D711
        .INCLUDE "scopes.inc"   ; =
        JNZ     @loop           ; start's, not the file's ; = 0004: 4BFC
@ms:    WAIT                    ; =
;+    5+0005: D711 spin1: DEC     R1
;+    6+0006: 4BFE         JNZ     spin1
@cmd:   NOP                     ; start's, not spin1's ; = 0007: E200
        JMP     @cmd            ; = 0008: 41FE
        JMP     @ms             ; = 0009: 41FB
; symbol: 1: PADDR 0000    0 start
; symbol: 2: PADDR 0001    1 start@loop
; symbol: 3: PADDR 0002    2 helper
; symbol: 4: PADDR 0003    3 helper@loop
; symbol: 5: PADDR 0005    5 start@ms
; symbol: 6: PADDR 0005    5 spin1
; symbol: 7: PADDR 0007    7 start@cmd
