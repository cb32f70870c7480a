; multiply.asm - 16 x 16 bit unsigned multiplication by shift and add.
;
; The subroutine mul16 multiplies R1 by R2 and leaves the 32-bit product
; in R4 (high word) and R3 (low word). It works like long multiplication
; on paper: for every bit of the multiplier that is set, the multiplicand,
; shifted to that bit's place, is added to the product.
;
; The main program multiplies 1234 by 5678 (the product is 7006652, hex
; 006A E9BC) and writes the two halves of the product to output ports.
;
; PRAM 1 selects a program memory of one block RAM (1024 words of 16
; bits), and the assembler writes multiply.ucf with 64 INIT lines for the
; block RAM instance pgmram.

        PRAM 1

RESULTLO EQU 2                  ; output port for the low word
RESULTHI EQU 3                  ; output port for the high word

main:   LOAD R1, 1234           ; the multiplicand; LOAD takes two words
        LOAD R2, 5678           ; the multiplier
        CALL mul16              ; R4:R3 = R1 * R2
        OUT  R3, RESULTLO
        OUT  R4, RESULTHI
halt:   JMP  halt               ; done: stay here

; mul16: R4:R3 = R1 * R2, unsigned.
; In: R1 multiplicand, R2 multiplier. Out: R4 high word, R3 low word.
; Changes R1, R2, R5 and R6.
mul16:  CLR  R3                 ; the product starts at 0
        CLR  R4
        CLR  R5                 ; R5:R1 is the multiplicand, widened to 32 bits
        LOAD R6, 16             ; one step for each bit of the multiplier
step:   LSR  R2                 ; the next multiplier bit goes into the carry
        JNC  shift              ; bit clear: nothing to add
        ADD  R3, R1             ; product += R5:R1, low words first,
        ADC  R4, R5             ; then the high words with the carry
shift:  LSL  R1                 ; R5:R1 moves one bit to the left:
        RLC  R5                 ; the bit out of R1 goes into R5
        DEC  R6
        JNZ  step               ; until all 16 bits are done
        RET
