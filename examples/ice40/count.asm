; count.asm - counts up on output port 1, one step per pass of a delay loop.
;
; One of the two programs of the iCE40 example: see Makefile and
; docs/ice40.md. PRAM 1 selects the 1024 words of rom.v.

        PRAM 1

LEDS    EQU 1                   ; the output port of the LEDs

main:   CLR  R1                 ; the count
next:   OUT  R1, LEDS
        LOAD R2, $FFFF          ; the delay
wait:   DEC  R2
        JNZ  wait
        INC  R1
        JMP  next
