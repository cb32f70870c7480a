; A list that would run past the last address is refused whole, its names
; defined later included, with one error; one that ends on it fits.
; options: --extended
        PRAM 1                  ; =
        ORG 1023                ; =
        DW missing, 2
;^ = ; error@1: Program memory exhausted (address 1024, memory ends at 1023 with PRAM 1)
        ORG 1022                ; =
        DW 1, 2                 ; = 03FE: 0001 0002
