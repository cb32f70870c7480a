; banner.asm - sends "Hi!" and a line end on the serial port, once.
;
; Written in the extended language (.EXTENDED): names with "_", character
; literals, and the serial port's routine and macros taken from a small
; library file with .INCLUDE. The path is relative to this file's folder,
; so the build works from any directory; orvexasm -MD writes banner.d, the
; Make rule that rebuilds banner.ucf when lib/uart.inc changes. Each PUTC
; is a call of the library's macro: the listing shows the two rows it
; expands to after it, marked "+".

        .EXTENDED
        JMP  start              ; over the library's code
        .INCLUDE "lib/uart.inc"

start:  PUTC 'H'
        PUTC 'i'
        PUTC '!'
        PUTC '\r'
        PUTC '\n'
        UART_WAIT               ; until the line end has left
done:   JMP  done               ; nothing more to say
