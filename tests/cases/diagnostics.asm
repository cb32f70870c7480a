; Errors, warnings and notes as each mode reports them: the dialogue stops
; at each error of a line with a pause and prints the targets that resolution
; refuses after the last line; the command line names file, line and column.
A REG R1                ; =
L: NOP                  ; = 0000: E200 ; note@1: "L" is defined here
L: INC R1               ; = ; error@1: Duplicate symbol 'L'
ADD R1 R2               ; = 0001: D201 ; error@8: Missing comma, found 'R2' ; error: Missing register
JMP U                   ; = 0002: 41FD ; error@5: Relative address 'U' is undefined
LDL R1, 0x41            ; = 0003: 8001 ; warning@10: text after the operands is ignored: 'x41'
;^ note@9: did you mean '$41'? hex numbers are written with '$'; '0x' needs the extended language
start NOP               ; = 0004: E200 ; warning@1: a name without a colon, which makes no label, is ignored: 'start'
LDL R1,300              ; = 0005: 8001 ; error@8: 8-bit data 300 is not between -128 and +255
CALL 5000               ; = 0006: 0000 ; error@6: Missing address, found '5000'
; summary: 6 errors, 4 symbols used, 7 instructions.
