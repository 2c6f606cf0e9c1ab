; The checksum routine that Harnox loads into a work area of the board's RAM
; and runs there: the CRC-32 (polynomial 04C11DB7, reflected, as crc32 tools
; compute it) of each of its ranges, a range being a page, a start address
; and a length. It is position-independent: every reference to its own
; bytes is PC-relative, so it runs wherever the work area is.
;
; The work area, from its first byte (the offsets are these labels'):
;   entry       the routine's start; Harnox sets PC here and runs it
;   ending      where a run that was halted is started again: it only puts
;               back the page register and the registers
;   stop        the end of every run, where Harnox arms the breakpoint
;   tables      the CRC table in two halves of 16 entries, then the stack
;   frame       the routine's variables; SP points here while it runs
;   registers   written by Harnox: SP, PC, Y, X, D and CCR as the monitor
;               sends them; the ending loads SP, Y, X and D from here
;   page        written by Harnox: the page register to put back
;   count       written by Harnox: the number of ranges, 16 bits
;   ranges      written by Harnox: 5 bytes a range, the page, the start and
;               the length (16 bits each, high byte first); the routine
;               writes each range's CRC-32 over its start and length, or,
;               for a range of erased bytes alone, clears its page byte:
;               its CRC is that of FF alone, which Harnox knows
; Nothing else is touched but the page register, which each range selects.
;
; One byte, with the CRC's bytes C3 C2 C1 C0 (C0 the lowest) in memory and
; idx = C0 xor the byte, makes C3 C2 C1 C0 := 0, C3, C2, C1 xor T[idx],
; T[idx] being L[idx & 0F] xor H[idx >> 4]. Two copies of the CRC take turns
; so that no byte is overwritten before it is read; the lowest byte also
; stays in B from one byte to the next.

        .sect   .text
        .globl  entry, ending, stop, tables, frame, registers, page, count, ranges

        ; the frame, at SP
        .equ    STATE_A, 0              ; the CRC, one copy
        .equ    STATE_B, 4              ; the other
        .equ    POINTER, 8              ; the next byte of the range
        .equ    LIMIT, 10               ; the byte past the range
        .equ    RANGE, 12               ; the range under way
        .equ    LEFT, 14                ; the ranges left
        .equ    FRAME_SIZE, 16
        .equ    STACK_SIZE, 16
        .equ    PPAGE, 0x30

entry:
        leas    frame,pc
        ldd     count,pc
        beq     ending
        std     LEFT,sp
        leay    ranges,pc
        sty     RANGE,sp
next_range:
        ldy     RANGE,sp
        ldaa    0,y
        staa    PPAGE
        ldd     3,y
        ldx     1,y
        stx     POINTER,sp
        leax    d,x
        stx     LIMIT,sp
        ; Erased flash is told from the rest a word at a time, at a tenth of
        ; the CRC's cycles.
        ldx     POINTER,sp
        lsrd                            ; the words, and C for an odd byte before them
        tfr     d,y
        bcc     scan_words
        ldab    1,x+
        incb
        bne     crc_range
scan_words:
        tbeq    y,erased
scan:
        ldd     2,x+
        ibne    d,crc_range
        dbne    y,scan
erased:
        ldy     RANGE,sp
        clr     0,y
        lbra    range_next
crc_range:
        ldd     #0xFFFF
        std     STATE_A,sp
        std     STATE_A+2,sp
; One byte of the range: the CRC from the copy at `from` into the copy at
; `into`, the lowest byte in B before and after; to `done` at the range's end.
        .macro  crc_byte from, into, done
        ldx     POINTER,sp
        cpx     LIMIT,sp
        beq     \done
        eorb    1,x+
        stx     POINTER,sp
        tfr     b,a
        andb    #0x0F
        lslb
        lslb
        leax    b,sp                    ; L[idx & 0F] from X, H[idx >> 4] from Y,
        anda    #0xF0
        lsra
        lsra
        leay    a,sp                    ; each within a 9-bit offset
        ldd     low_half-frame,x
        eora    high_half-frame,y
        eorb    high_half-frame+1,y
        eorb    \from,sp
        std     \into,sp
        ldd     low_half-frame+2,x
        eora    high_half-frame+2,y
        eorb    high_half-frame+3,y
        eora    \from+1,sp
        eorb    \from+2,sp
        std     \into+2,sp
        .endm

byte_a:
        crc_byte STATE_A, STATE_B, done_a
        crc_byte STATE_B, STATE_A, done_b
        bra     byte_a
done_a:
        leax    STATE_A,sp
        bra     range_done
done_b:
        leax    STATE_B,sp
range_done:                             ; the CRC, inverted, over the range's start and length
        ldy     RANGE,sp
        ldd     0,x
        coma
        comb
        std     1,y
        ldd     2,x
        coma
        comb
        std     3,y
range_next:
        leay    5,y
        sty     RANGE,sp
        ldd     LEFT,sp
        subd    #1
        std     LEFT,sp
        bne     next_range
ending:
        ldaa    page,pc
        staa    PPAGE
        ldy     registers+4,pc
        ldx     registers+6,pc
        ldd     registers+8,pc
        lds     registers,pc
stop:
        bra     stop

tables:
low_half:                               ; L[n] = T[n]
        .long   0x00000000, 0x77073096, 0xEE0E612C, 0x990951BA
        .long   0x076DC419, 0x706AF48F, 0xE963A535, 0x9E6495A3
        .long   0x0EDB8832, 0x79DCB8A4, 0xE0D5E91E, 0x97D2D988
        .long   0x09B64C2B, 0x7EB17CBD, 0xE7B82D07, 0x90BF1D91
high_half:                              ; H[n] = T[n << 4]
        .long   0x00000000, 0x1DB71064, 0x3B6E20C8, 0x26D930AC
        .long   0x76DC4190, 0x6B6B51F4, 0x4DB26158, 0x5005713C
        .long   0xEDB88320, 0xF00F9344, 0xD6D6A3E8, 0xCB61B38C
        .long   0x9B64C2B0, 0x86D3D2D4, 0xA00AE278, 0xBDBDF21C
        .skip   STACK_SIZE
frame:
        .skip   FRAME_SIZE
registers:
        .skip   11
page:
        .skip   1
count:
        .skip   2
ranges:
