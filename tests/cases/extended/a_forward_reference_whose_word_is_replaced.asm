; A forward reference fills the word of its own statement only: when a later
; line stores its word at the same address (an ORG back), the value leaves
; that word alone (the listing shows the words that stay). Its errors are
; still said.
; options: --extended
        JMP later+1             ; = 0000: E200 ; note@13: the replaced word was stored here
        LOAD R1, N              ; = 0001: 8341 D843 ; note@9: the replaced word was stored here
        LDL R2, nowhere+1       ; = 0003: E200 ; error@17: Undefined symbol 'nowhere'
;^ note@9: the replaced word was stored here
        ORG 0                   ; =
        NOP                     ; = 0000: E200
;^ warning@9: this word replaces the word at address 0000 that line 6 stored
        ORG 2                   ; =
        MOV R3, R4              ; = 0002: D843
;^ warning@9: this word replaces the word at address 0002 that line 7 stored
later:  NOP                     ; = 0003: E200
;^ warning@9: this word replaces the word at address 0003 that line 8 stored
N       EQU $1234               ; =
