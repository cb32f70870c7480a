; A full memory refuses every later statement, a two-word one at the last
; address before its operands; comments and blank lines pass.
        ORG 2046        ; =
        NOP             ; = 07FE: E200
        LOAD R1,$1234   ; = ; error: Program memory exhausted (address 2048, memory ends at 2047 with PRAM 2)
        NOP             ; = 07FF: E200

        NOP             ; = ; error: Program memory exhausted (address 2048, memory ends at 2047 with PRAM 2)
; summary: 2 errors, 0 symbols used, 2048 instructions.
