; segments_extended.asm - segments.asm written in the extended language.
;
; The same program, word for word: segments_extended.orx is the same file
; as segments.orx. What changes is how it reads: each segment pattern is
; the OR of named segment bits instead of a hex number worked out by hand,
; the bits are defined after the table that uses them (a forward
; reference), and the mask of the switches is named by what it is.
;
; Segment bits: a (top), b, c, d (bottom), e, f, g (middle); a set bit
; lights its segment.

        .EXTENDED
        PRAM 0

SWITCHES    EQU 0                   ; input port: the switches in bits 3-0
DISPLAY     EQU 1                   ; output port: the segment pattern
SWITCH_BITS EQU (1 << 4) - 1        ; the four switches: $000F

INDEX    REG R1                     ; the switch value, 0 to 15
POINTER  REG R2                     ; the address of its table entry
PATTERN  REG R3                     ; the entry
LOWBITS  REG R4                     ; SWITCH_BITS, to keep the low four bits

        LOAD LOWBITS, SWITCH_BITS
scan:   IN   INDEX, SWITCHES
        AND  INDEX, LOWBITS         ; only the four switches count
        LDA  POINTER, digits        ; LDA takes two words: low and high byte
        ADD  POINTER, INDEX
        RD   PATTERN, POINTER
        OUT  PATTERN, DISPLAY
        JMP  scan

; Segment patterns of the hex digits 0 to F, one word each.
digits: DW   SEG_A|SEG_B|SEG_C|SEG_D|SEG_E|SEG_F        ; 0
        DW   SEG_B|SEG_C                                ; 1
        DW   SEG_A|SEG_B|SEG_D|SEG_E|SEG_G              ; 2
        DW   SEG_A|SEG_B|SEG_C|SEG_D|SEG_G              ; 3
        DW   SEG_B|SEG_C|SEG_F|SEG_G                    ; 4
        DW   SEG_A|SEG_C|SEG_D|SEG_F|SEG_G              ; 5
        DW   SEG_A|SEG_C|SEG_D|SEG_E|SEG_F|SEG_G        ; 6
        DW   SEG_A|SEG_B|SEG_C                          ; 7
        DW   SEG_A|SEG_B|SEG_C|SEG_D|SEG_E|SEG_F|SEG_G  ; 8
        DW   SEG_A|SEG_B|SEG_C|SEG_D|SEG_F|SEG_G        ; 9
        DW   SEG_A|SEG_B|SEG_C|SEG_E|SEG_F|SEG_G        ; A
        DW   SEG_C|SEG_D|SEG_E|SEG_F|SEG_G              ; b
        DW   SEG_A|SEG_D|SEG_E|SEG_F                    ; C
        DW   SEG_B|SEG_C|SEG_D|SEG_E|SEG_G              ; d
        DW   SEG_A|SEG_D|SEG_E|SEG_F|SEG_G              ; E
        DW   SEG_A|SEG_E|SEG_F|SEG_G                    ; F

SEG_A   EQU 1 << 0
SEG_B   EQU 1 << 1
SEG_C   EQU 1 << 2
SEG_D   EQU 1 << 3
SEG_E   EQU 1 << 4
SEG_F   EQU 1 << 5
SEG_G   EQU 1 << 6
