; An expansion's local label counts what the body wrote, "@" and its name,
; against the 32 characters: the expansion's number, however large it has
; grown, is the assembler's decoration, and the dump shows it uncut.
; options: --extended
        .MACRO  UART_WAIT_TX_READY_AND_THEN_SEND
@wait_for_the_transmitter_readyy: IN R1, 3
        JZ      @wait_for_the_transmitter_readyy
        .ENDM
        .MACRO  TOO_LONG
@wait_for_the_transmitter_readyyy: NOP
        .ENDM
        UART_WAIT_TX_READY_AND_THEN_SEND
        UART_WAIT_TX_READY_AND_THEN_SEND
        UART_WAIT_TX_READY_AND_THEN_SEND
        UART_WAIT_TX_READY_AND_THEN_SEND
        UART_WAIT_TX_READY_AND_THEN_SEND
        UART_WAIT_TX_READY_AND_THEN_SEND
        UART_WAIT_TX_READY_AND_THEN_SEND
        UART_WAIT_TX_READY_AND_THEN_SEND
        UART_WAIT_TX_READY_AND_THEN_SEND
        UART_WAIT_TX_READY_AND_THEN_SEND
        TOO_LONG
;^ error@prog.asm:10:1: Name too long: '@wait_for_the_transmitter_readyyy' has more than 32 characters
;^ note@9: in expansion of macro 'TOO_LONG'
; symbol: 1: PADDR 0000    0 UART_WAIT_TX_READY_AND_THEN_SEND.1@wait_for_the_transmitter_readyy
; symbol: 2: PADDR 0002    2 UART_WAIT_TX_READY_AND_THEN_SEND.2@wait_for_the_transmitter_readyy
; symbol: 3: PADDR 0004    4 UART_WAIT_TX_READY_AND_THEN_SEND.3@wait_for_the_transmitter_readyy
; symbol: 4: PADDR 0006    6 UART_WAIT_TX_READY_AND_THEN_SEND.4@wait_for_the_transmitter_readyy
; symbol: 5: PADDR 0008    8 UART_WAIT_TX_READY_AND_THEN_SEND.5@wait_for_the_transmitter_readyy
; symbol: 6: PADDR 000A   10 UART_WAIT_TX_READY_AND_THEN_SEND.6@wait_for_the_transmitter_readyy
; symbol: 7: PADDR 000C   12 UART_WAIT_TX_READY_AND_THEN_SEND.7@wait_for_the_transmitter_readyy
; symbol: 8: PADDR 000E   14 UART_WAIT_TX_READY_AND_THEN_SEND.8@wait_for_the_transmitter_readyy
; symbol: 9: PADDR 0010   16 UART_WAIT_TX_READY_AND_THEN_SEND.9@wait_for_the_transmitter_readyy
; symbol: 10: PADDR 0012   18 UART_WAIT_TX_READY_AND_THEN_SEND.10@wait_for_the_transmitter_readyy
