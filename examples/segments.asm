; segments.asm - a table look-up: hex digits on a seven-segment display.
;
; The program reads four switches from an input port, looks their value up
; in a table of segment patterns, and writes the pattern to the display on
; an output port, over and over. The table is a row of DW words behind the
; code: LDA loads the table's address into a register, the switch value is
; added to it, and RD reads the word at the address in that register.
;
; Segment bits: bit 0 = a (top), 1 = b, 2 = c, 3 = d (bottom), 4 = e,
; 5 = f, 6 = g (middle). A set bit lights its segment.
;
; PRAM 0 selects the hex image output: the assembler writes segments.orx,
; a single line holding every program word and a checksum.

        PRAM 0

SWITCHES EQU 0                  ; input port: the switches in bits 3-0
DISPLAY  EQU 1                  ; output port: the segment pattern

INDEX    REG R1                 ; the switch value, 0 to 15
POINTER  REG R2                 ; the address of its table entry
PATTERN  REG R3                 ; the entry
LOWBITS  REG R4                 ; 000F, to keep the low four bits

        LOAD LOWBITS, $000F
scan:   IN   INDEX, SWITCHES
        AND  INDEX, LOWBITS     ; only the four switches count
        LDA  POINTER, digits    ; LDA takes two words: low and high byte
        ADD  POINTER, INDEX
        RD   PATTERN, POINTER
        OUT  PATTERN, DISPLAY
        JMP  scan

; Segment patterns of the hex digits 0 to F. The labels of a jump, CALL
; or LDA may stand further down the source, as this one does.
digits: DW   $3F                ; 0
        DW   $06                ; 1
        DW   $5B                ; 2
        DW   $4F                ; 3
        DW   $66                ; 4
        DW   $6D                ; 5
        DW   $7D                ; 6
        DW   $07                ; 7
        DW   $7F                ; 8
        DW   $6F                ; 9
        DW   $77                ; A
        DW   $7C                ; b
        DW   $39                ; C
        DW   $5E                ; d
        DW   $79                ; E
        DW   $71                ; F
