; .IF and .ELSEIF take an expression known on their line: the first branch
; whose value is not 0 assembles, the rest are skipped unread.
; options: -D LEVEL=2
        .EXTENDED               ; =
SIZE    EQU 4                   ; =
        .IF LEVEL == 1          ; =
        LDL R1, 1               ; = -
        .ELSEIF LEVEL == 2 && SIZE > 3 ; =
        LDL R1, 2               ; = 0000: 8021
        .ELSEIF LEVEL >= 2      ; =
        LDL R1, 3               ; = -
        .ELSE                   ; =
        LDL R1, 4               ; = -
        .ENDIF                  ; =
        .IF 0                   ; =
        .IF 1/0                 ; = -
        .ENDIF                  ; = -
        .ELSEIF . == 1          ; =
        NOP                     ; = 0001: E200
        .ENDIF                  ; =
        .IF LATER               ; = ; error@13: Forward reference not allowed here
        .ENDIF                  ; =
; A name defined nowhere is not a forward reference: it says so, and names
; the directive that tells whether a name is defined.
        .IF NOWHERE + 1         ; =
;^ error@13: Undefined symbol 'NOWHERE' in a condition (.IFDEF tells whether a name is defined)
        .ELSEIF LATER + NEVER   ; =
;^ error@17: Forward reference not allowed here
        .ENDIF                  ; =
        .IF                     ; = ; error: Missing expression
        .ENDIF                  ; =
        .IF 1 2                 ; = ; error@15: Text after the operands: '2'
        .ELSE                   ; =
        .ELSEIF 1               ; = ; error@9: .ELSEIF after .ELSE in one block
        .ENDIF                  ; =
LATER   EQU 1                   ; =
