; echo.asm - a polled serial echo loop for the ORVEX processor.
;
; Every character that arrives on the serial port is sent straight back.
; A carriage return is followed by a line feed, so that the terminal on
; the other end starts a new line when Enter is pressed there.
;
; The serial port uses two I/O ports: a data port for the characters, and
; a status port whose bit 0 is set while a received character waits and
; whose bit 1 is set while the transmitter is still busy with the last one.
; Change the four constants below to match your hardware.
;
; There is no PRAM directive, so the program memory keeps its default size
; of two block RAMs (2048 words) and the assembler writes echo.ucf.

UARTDATA EQU 0                  ; data port: read = received, write = send
UARTSTAT EQU 1                  ; status port
RXREADY  EQU 0                  ; status bit: a received character waits
TXBUSY   EQU 1                  ; status bit: the transmitter is busy

CR       EQU 13                 ; carriage return
LF       EQU 10                 ; line feed

STATUS   REG R1                 ; the status port, as last read
CHAR     REG R2                 ; the character being echoed

; Names are letters and digits only, and upper and lower case differ:
; "start" and "send" are labels of our own, "JMP" and "RET" are mnemonics.

start:  IN   STATUS, UARTSTAT   ; wait until a character has arrived
        TST  STATUS, RXREADY
        JF   start              ; bit clear: nothing yet, ask again
        IN   CHAR, UARTDATA     ; take the character
        CALL send               ; and send it back
        CPI  CHAR, CR           ; was it a carriage return?
        JNZ  start              ; no: wait for the next character
        LDL  CHAR, LF           ; yes: follow it with a line feed
        CALL send
        JMP  start

; send: writes CHAR to the serial port as soon as the transmitter is free.
; Changes STATUS, keeps CHAR.
send:   IN   STATUS, UARTSTAT
        TST  STATUS, TXBUSY
        JT   send               ; still busy: ask again
        OUT  CHAR, UARTDATA
        RET
