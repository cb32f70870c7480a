; one of each error
X EQU 5
X EQU 6
X: NOP
Y: EQU 7
   REG R1
   DS 3
Z DS foo
   ADD R1 R2
   ADD .R1, R2
   ADD R1, R2, R3
   LDL R1, 256
   LDL R1, -129
   DW 65536
   DW -32769
   TST R1, 16
   OUT R1, 128
   CPI R1, X
   JMP 12
   CALL
   LDA R1
   LDA R1, nowhere
   JMP nowhere
   CALL big
big EQU 4000
   REP 0
   REP 1
   INC notareg
   12 NOP
   MY_LABEL NOP
   loop: NOP
   r1 EQU 3
   LOOP: NOP
   $ # + - -$10 12AB
   LDL R1, $FFFFFFFF
   DW 4294967296
   DW 2147483648
