; The expression reader's errors, each at the token at fault, and the
; fallback word of the refused operand, which keeps the addresses.
; options: --extended
ACC     REG R5                  ; =
        LDL R1, (1+2            ; = 0000: 8001 ; error@17: Missing closing parenthesis
        LDL R1, 1 +
;^ = 0001: 8001 ; error@20: Missing operand in expression
        LDL R1, 1 + @           ; = 0002: 8001 ; error@21: Syntax error at '@'
        LDL R1, 1 + NOP         ; = 0003: 8001 ; error@21: Missing operand in expression, found 'NOP'
        LDL R1, 4/(2-2)         ; = 0004: 8001 ; error@18: Division by zero
        LDL R1, 5 % 0           ; = 0005: 8001 ; error@19: Division by zero
        LDL R1, 1 << 32         ; = 0006: 8001 ; error@19: Shift count 32 is not between 0 and 31
        LDL R1, 1 >> -1         ; = 0007: 8001 ; error@19: Shift count -1 is not between 0 and 31
        LDL R1, R2+1            ; = 0008: 8001 ; error@17: Register 'R2' in an expression
        LDL R1, ACC*2           ; = 0009: 8001 ; error@17: Register 'ACC' in an expression
        LDL R1, DEFINED(5)      ; = 000A: 8001 ; error@17: DEFINED needs a name in parentheses
        LDL R1, DEFINED(ACC     ; = 000B: 8001 ; error@17: DEFINED needs a name in parentheses
        LDL R1, 100+200         ; = 000C: 8001 ; error@17: 8-bit data 300 (100+200) is not between -128 and +255
        LDL R1, -64-65          ; = 000D: 8001 ; error@17: 8-bit data -129 (-64-65) is not between -128 and +255
        LDL R1, -64-64          ; the lowest 8-bit value ; = 000E: 8801
        TST R1, 8+8             ; = 000F: AC01 ; error@17: 4-bit constant 16 (8+8) is not between 0 and 15
        OUT R1, 64*2            ; = 0010: B801 ; error@17: Port number 128 (64*2) is not between 0 and 127
        LOAD R1, 65535+1        ; = 0011: 8001 9001 ; error@18: 16-bit data 65536 (65535+1) is not between -32768 and +65535
        CALL 65535+1            ; = 0013: 0000 ; error@14: Address 65536 (65535+1) is not between 0 and 65535
        LDL R1, (1+2) 3         ; = 0014: 8031 ; error@23: Text after the operands: '3'
; 32 nested parentheses and unary operators are fine; the 33rd is refused.
        LDL R1, ((((((((((((((((((((((((((((((((1)))))))))))))))))))))))))))))))) ; = 0015: 8011
        LDL R1, (((((((((((((((((((((((((((((((((1)))))))))))))))))))))))))))))))))
;^ = 0016: 8001 ; error@49: Expression too complex (more than 32 nested parentheses and unary operators)
        LDL R1, --------------------------------1 ; = 0017: 8011
        LDL R1, ---------------------------------1
;^ = 0018: 8001 ; error@49: Expression too complex (more than 32 nested parentheses and unary operators)
        LDL R1, 1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1 ; a long flat chain ; = 0019: 8281
; A sign with nothing after it reads no 0, whatever stands before it.
        LDL R1, 1+-
;^ = 001A: 8001 ; error@20: Missing operand in expression
        DW 2*+
;^ = 001B: 0000 ; error@15: Missing operand in expression
; The skip of a refused operand knows a quote inside quotes: the next value
; is read, and refused on its own.
        DW (1 '\'', 70000
;^ = 001C: 0000 0000 ; error@12: Missing closing parenthesis ; error@21: 16-bit data 70000 is not between -32768 and +65535
