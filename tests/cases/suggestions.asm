; The fix-its of the command line: a note at the word it would replace says
; what to write instead, where one known word is the likely one. The
; dialogue's texts are as ever: it says none of them. JMZ is as near to JMP
; as to JZ, and U too short to tell: neither gets one.
LEDS    REG R3
start:  NOP
        JNZZ start
;^ error@14: Invalid opcode 'start'
;^ note@9: did you mean 'JNZ'?
        JMZ start
;^ error@13: Invalid opcode 'start'
        LDLL R1, 5
;^ error@9: Invalid opcode 'LDLL'
;^ note@9: did you mean 'LDL'?
        INC LEDZ
;^ error@13: 'LEDZ' is not a register or a REG name
;^ note@13: did you mean 'LEDS'?
        JMP strat
;^ error@13: Relative address 'strat' is undefined
;^ note@13: did you mean 'start'?
        .DW 1, 2
;^ error@9: Syntax error at '.'
;^ error@9: Invalid opcode '.'
;^ note@9: did you mean 'DW'? words and bytes are stored by DW, without a dot
        .byte 1
;^ error@9: Syntax error at '.'
;^ error@9: Invalid opcode '.'
;^ note@9: did you mean 'DW'? words and bytes are stored by DW, without a dot
        .ORG $10
;^ error@9: Syntax error at '.'
;^ error@9: Invalid opcode '.'
;^ note@9: did you mean 'ORG'? ORG, EQU, REG and DS are written without a dot
X       .EQU 5
;^ error@9: Syntax error at '.'
;^ error@9: Invalid opcode '.'
;^ note@9: did you mean 'EQU'? ORG, EQU, REG and DS are written without a dot
Y = 5
;^ error@3: Syntax error at '='
;^ error@3: Invalid opcode '='
;^ note@1: did you mean 'Y EQU 5'? a constant is named by NAME EQU value
Z .set 5
;^ error@3: Syntax error at '.'
;^ error@3: Invalid opcode '.'
;^ note@1: did you mean 'Z EQU 5'? a constant is named by NAME EQU value
        #include "lib.inc"
;^ error@9: Invalid opcode '#'
;^ note@9: did you mean '.INCLUDE'? .INCLUDE needs the extended language (--extended, or .EXTENDED first)
        include "lib.inc"
;^ error@17: Syntax error at '"'
;^ error@17: Invalid opcode '"'
;^ note@9: did you mean '.INCLUDE'? .INCLUDE needs the extended language (--extended, or .EXTENDED first)
        LDL R1, $
;^ warning@17: a '$' without hex digits reads 0, not the current address
;^ note@17: the current address is '.' in the extended language (--extended, or .EXTENDED first)
        LDL R1, 0x41
;^ warning@18: text after the operands is ignored: 'x41'
;^ note@17: did you mean '$41'? hex numbers are written with '$'; '0x' needs the extended language
        JMP U
;^ error@13: Relative address 'U' is undefined
