; .IFDEF, .IFNDEF, .ELSE and .ENDIF choose the lines that assemble; the
; rows of a skipped branch carry "-" and define nothing; -D defines a name.
; options: --extended -D DEBUG=0x21 -D FAST
        .IFDEF DEBUG            ; =
        LDL R1, DEBUG           ; = 0000: 8211
        .IFNDEF FAST            ; =
        NOP                     ; = -
        .ELSE                   ; =
        LDL R2, 2               ; = 0001: 8022
        .ENDIF                  ; =
        .ELSE                   ; =
SKIPPED EQU 4                   ; = -
        .INCLUDE "nothere.inc"  ; = -
        .ERROR "no debug build" ; = -
        .ENDIF                  ; =
        .ifdef SKIPPED          ; =
        .ERROR "skipped lines define nothing" ; = -
        .endif                  ; =
        .IFDEF LATER            ; =
        .WARNING "LATER is defined on a later line" ; = -
        .ENDIF                  ; =
LATER   EQU 1                   ; =
        .IFDEF LATER            ; =
        .WARNING "LATER is defined" ; = ; warning@9: LATER is defined
        .ERROR "a build stops here" ; = ; error@9: a build stops here
        .ENDIF                  ; =
        .ELSE                   ; = ; error@9: .ELSE without .IF, .IFDEF or .IFNDEF in this file
        .ENDIF                  ; = ; error@9: .ENDIF without .IF, .IFDEF or .IFNDEF in this file
        .IFDEF                  ; = ; error@61: Missing name
        .ELSE                   ; =
        .ELSE                   ; = ; error@9: .ELSE after .ELSE in one block
        .ENDIF X                ; = ; error@16: Text after the operands: 'X'
; The text is reported and the block closed all the same: the next is one too many.
        .ENDIF                  ; = ; error@9: .ENDIF without .IF, .IFDEF or .IFNDEF in this file
        .IFDEF NOWHERE          ; =
        NOP                     ; = -
        .ELSE junk              ; = ; error@15: Text after the operands: 'junk'
        NOP                     ; = E200
        .ENDIF                  ; =
        .ERROR no quotes        ; = ; error@16: Missing text in double quotes, found 'no'
        .IFNDEF FAST            ; = ; error@9: .IFNDEF without .ENDIF before the end of its file
        NOP                     ; = -
; symbol: 1: DATA  0021   33 DEBUG
; symbol: 2: DATA  0001    1 FAST
; symbol: 3: DATA  0001    1 LATER
