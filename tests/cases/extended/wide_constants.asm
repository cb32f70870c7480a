; An EQU keeps its whole 32-bit value; each use checks its own range, on
; its line or, for a constant defined later, after the last line. The dump
; shows a value of 16 bits as base does, a wider one with 8 hex digits.
; options: --extended
CLK_HZ  EQU 24000000            ; =
DIVIDER EQU CLK_HZ / 100000     ; =
N       EQU -5                  ; =
WIDE    EQU -100000             ; =
A       EQU B+1                 ; =
B       EQU 65535               ; =
        LDL R1, DIVIDER         ; = 0000: 8F01
        LDL R2, N               ; = 0001: 8FB2
        LOAD R3, CLK_HZ & $FFFF ; = 0002: 8003 9363
        LOAD R4, CLK_HZ >> 16   ; = 0004: 86E4 9014
        DW CLK_HZ               ; = 0006: 0000 ; error@12: 16-bit data 24000000 (CLK_HZ) is not between -32768 and +65535
        LDL R5, A               ; = 0007: 8005 ; error@17: 8-bit data 65536 is not between -128 and +255
        DW WIDE + 100000        ; = 0008: 0000
        JMP CLK_HZ              ; = 0009: 41F6
;^ error@13: Relative address 'CLK_HZ' is too large ; error@13: Relative address 'CLK_HZ' is too far from the jump
; symbol: 1: DATA  016E3600 24000000 CLK_HZ
; symbol: 2: DATA  00F0  240 DIVIDER
; symbol: 3: DATA  FFFB 65531 N
; symbol: 4: DATA  FFFE7960 -100000 WIDE
; symbol: 5: DATA  00010000 65536 A
; symbol: 6: DATA  FFFF 65535 B
