; A mnemonic followed by a colon is its own statement.
LOOP: NOP       ; = 0000: 5100 ; warning@5: text after the operands is ignored: ': NOP'
; summary: 0 errors, 0 symbols used, 1 instructions.
