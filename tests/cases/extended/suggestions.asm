; The extended language's fix-its and notes with places: near misses of a
; directive, a macro and a name in scope; a macro called before its
; definition; a local label that the scope of the use does not see.
; options: --extended
start:  BLINK 3
;^ error@9: Invalid opcode 'BLINK'
        BLINK 4
;^ error@9: Invalid opcode 'BLINK'
UART_WAIT
;^ error@1: Label 'UART_WAIT' without colon
        .MACRO BLINK n
;^ note@16: macro 'BLINK' is defined here, after its use: a macro must be defined before it is called
;^ note@16: macro 'BLINK' is defined here, after its use: a macro must be defined before it is called
        LDL R1, \n
        .ENDM
        BLINC 5
;^ error@9: Invalid opcode 'BLINC'
;^ note@9: did you mean 'BLINK'?
        NOPE
;^ error@9: Label 'NOPE' without colon
;^ note@9: did you mean 'NOP'?
        .INCLDE "lib.inc"
;^ error@9: Unknown directive '.INCLDE'
;^ note@9: did you mean '.INCLUDE'?
        .DW 1, 2
;^ error@9: Unknown directive '.DW'
;^ note@9: did you mean 'DW'? words and bytes are stored by DW, without a dot
        .org $10
;^ error@9: Unknown directive '.org'
;^ note@9: did you mean 'ORG'? ORG, EQU, REG and DS are written without a dot
X = 5
;^ error@3: Syntax error at '='
;^ note@1: did you mean 'X EQU 5'? a constant is named by NAME EQU value
Y .SET 2 * 3
;^ error@3: Syntax error at '.'
;^ note@1: did you mean 'Y EQU 2 * 3'? a constant is named by NAME EQU value
        #include "lib.inc"
;^ error@9: Invalid number '#include'
;^ note@9: did you mean '.INCLUDE'? a file is included by .INCLUDE "file"
        include "lib.inc"
;^ error@17: Syntax error at '"'
;^ note@9: did you mean '.INCLUDE'? a file is included by .INCLUDE "file"
        JMP $
;^ error@13: '$' without hex digits: write '.' for the current address
;^ note@13: did you mean '.'?
COUNT   EQU 5
        LDL R1, COUNTT + 1
;^ error@17: Undefined symbol 'COUNTT'
;^ note@17: did you mean 'COUNT'?
a:      NOP
@loop:  NOP
;^ note@1: '@loop' is defined here, as a local label of 'a': it is seen only up to the next label
        JMP @lop
;^ error@13: Relative address 'a@lop' is undefined
;^ note@13: did you mean '@loop'?
b:      NOP
        JMP @loop
;^ error@13: Relative address 'b@loop' is undefined
