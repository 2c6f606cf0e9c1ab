; The demo program for the simulated board: it walks a table of squares,
; keeps the latest one and a running sum in RAM, and counts its passes, so
; that every single step changes a register.
;
; Entry at 0x4093 in page 0x3E (0x4000-0x7FFF), where "SET PC" starts it;
; the user's reset vector at 0xF7FE points there too.

        .equ    LATEST, 0x2000          ; the square just read
        .equ    SUM, 0x2002             ; sum of the squares of this pass
        .equ    PASSES, 0x2004          ; passes over the table
        .equ    STACK_TOP, 0x3F80

        .globl  start

        .sect   .text
banner:
        .ascii  "ETHERNET demo: squares and sums for the Harnox board"
        .byte   0
squares:
        .byte   1, 4, 9, 16, 25, 36, 49, 64
        .equ    SQUARE_COUNT, 8

        .org    0x93                    ; the entry, 0x4093
start:
        lds     #STACK_TOP
        ldy     #0
        sty     PASSES
pass:
        ldx     #squares
        ldab    #SQUARE_COUNT
        ldy     #0                      ; Y: this pass's sum
next:
        ldaa    1,x+                    ; A: the next square
        staa    LATEST
        jsr     add_to_sum
        dbne    b,next
        sty     SUM
        ldy     PASSES
        iny
        sty     PASSES
        bra     pass

; Adds A to the sum in Y.
add_to_sum:
        pshb
        tab
        clra
        leay    d,y
        pulb
        rts

        .section .reset_vector, "a"
        .word   start
