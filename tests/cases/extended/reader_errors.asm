; The extended language's errors, each at the token at fault: what base
; ignores, what it cannot read, and what it cuts with a warning.
; options: --extended
BIG     EQU 300             ; =
ACC     REG R5              ; =
        LDL R1, 12AB        ; = 0000: 8001 ; error@17: Invalid number '12AB'
        DW 4294967296       ; = 0001: 0000 ; error@12: Number '4294967296' is larger than 32 bits
        LDL R1, 'A          ; = 0002: 8001 ; error@17: Missing closing quote
        LDL R1, ''          ; = 0003: 8001 ; error@17: Empty character literal
        LDL R1, '\q'        ; = 0004: 8001 ; error@17: Invalid escape sequence '\q'
        LDL R1, 5 6         ; = 0005: 8051 ; error@19: Text after the operands: '6'
start   NOP                 ; = 0006: E200 ; error@1: Label 'start' without colon
        LDL R1, BIG         ; = 0007: 8001 ; error@17: 8-bit data 300 (BIG) is not between -128 and +255
        JMP ACC             ; = 0008: 4000 ; error@13: Register 'ACC' in an expression
        CALL 65536          ; = 0009: 0000 ; error@14: Address 65536 is not between 0 and 65535
        CALL 2048           ; = 000A: 0800 ; error@14: Absolute address '2048' is too large
        .FOO                ; = ; error@9: Unknown directive '.FOO'
        .EXTENDED           ; = ; error@9: .EXTENDED is not the first statement
