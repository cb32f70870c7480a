; -Werror counts each warning as an error, so no memory file is written.
; options: -Werror
        LDL R1, 41h     ; = 0000: 8291 ; warning@19: text after the operands is ignored: 'h'
        RET             ; = 0001: 5000
