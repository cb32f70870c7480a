; chase.asm - a single lit LED running round the eight of output port 1.
;
; The other program of the iCE40 example: swapped into the same placed
; design as count.asm, without synthesis or place and route.

        PRAM 1

LEDS    EQU 1                   ; the output port of the LEDs

main:   LOAD R1, 1              ; the lit LED
next:   OUT  R1, LEDS
        CALL delay
        SHL  R1, 1              ; the next LED
        TST  R1, 8              ; bit 8: past the eighth LED?
        JZ   next
        LOAD R1, 1
        JMP  next

; delay: counts R2 down from $FFFF. Changes R2.
delay:  LOAD R2, $FFFF
again:  DEC  R2
        JNZ  again
        RET
