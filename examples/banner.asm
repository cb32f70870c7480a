; banner.asm - sends "Hi!" and a line end on the serial port, once.
;
; Written in the extended language (.EXTENDED): names with "_", character
; literals, and the serial port's routine taken from a small library file
; with .INCLUDE. The path is relative to this file's folder, so the build
; works from any directory; orvexasm -MD writes banner.d, the Make rule
; that rebuilds banner.ucf when lib/uart.inc changes.

        .EXTENDED
        JMP  start              ; over the library's code
        .INCLUDE "lib/uart.inc"

start:  LDL  UART_CHAR, 'H'
        CALL uart_send
        LDL  UART_CHAR, 'i'
        CALL uart_send
        LDL  UART_CHAR, '!'
        CALL uart_send
        LDL  UART_CHAR, '\r'
        CALL uart_send
        LDL  UART_CHAR, '\n'
        CALL uart_send
done:   JMP  done               ; nothing more to say
