; IDLE.COM: what the editor's main loop does while nobody touches it, as a
; DOS program, for DOSBox to run beside the editor in tools/benchmark.
; Mode 12h (640x480, 16 colours), the mouse driver's pointer shown, the
; keyboard (int 16h) and the mouse (int 33h) polled without pause; while
; the left button is down, a box in light green (colour 10) is drawn at
; the pointer and the last one wiped, as a click on a star draws its
; selection circle. A bar in light magenta (colour 13) across lines
; 64-127 is the first frame the benchmark waits for. Esc ends it.
;
;   nasm -f bin -o IDLE.COM idle_loop.asm

        org 100h

BAR_COLOUR  equ 13
BOX_COLOUR  equ 10
BOX_RADIUS  equ 5

start:
        mov ax, 0012h           ; 640x480x16, screen cleared
        int 10h

        ; The bar: all of its bytes 0FFh with only its colour's planes on.
        mov dx, 3C4h
        mov ax, (BAR_COLOUR << 8) | 02h   ; sequencer map mask
        out dx, ax
        mov ax, 0A000h
        mov es, ax
        mov di, 64 * 80
        mov cx, 64 * 80
        mov al, 0FFh
        cld
        rep stosb
        mov ax, 0F02h           ; all planes again, as the BIOS expects
        out dx, ax

        xor ax, ax              ; reset the mouse driver
        int 33h
        mov ax, 1               ; show its pointer
        int 33h

poll:
        mov ah, 1               ; a key waiting?
        int 16h
        jz .mouse
        xor ah, ah
        int 16h
        cmp al, 27
        je quit
.mouse:
        mov ax, 3               ; buttons in bx, position in cx, dx
        int 33h
        test bx, 1
        jz poll
        cmp cx, [box_x]
        jne .move
        cmp dx, [box_y]
        je poll
.move:
        push cx
        push dx
        mov ax, 2               ; the pointer off while drawing under it
        int 33h
        mov cx, [box_x]
        mov dx, [box_y]
        xor al, al
        call box
        pop dx
        pop cx
        mov [box_x], cx
        mov [box_y], dx
        mov al, BOX_COLOUR
        call box
        mov ax, 1
        int 33h
        jmp poll

quit:
        mov ax, 0003h
        int 10h
        mov ax, 4C00h
        int 21h

; Fills the square of side 2*BOX_RADIUS+1 around (cx, dx) with colour al,
; clipped to the screen; nothing for a centre of -1 (no box yet).
box:
        cmp cx, -1
        je .done
        mov [colour], al
        mov si, dx
        sub si, BOX_RADIUS      ; si: row
.row:
        mov bx, cx
        sub bx, BOX_RADIUS      ; bx: column
.pixel:
        cmp bx, 0
        jl .next
        cmp bx, 639
        jg .next
        cmp si, 0
        jl .next
        cmp si, 479
        jg .next
        push cx
        push dx
        push bx
        mov ah, 0Ch             ; BIOS: write a pixel
        mov al, [colour]
        mov cx, bx
        mov dx, si
        xor bh, bh
        int 10h
        pop bx
        pop dx
        pop cx
.next:
        inc bx
        mov ax, cx
        add ax, BOX_RADIUS
        cmp bx, ax
        jle .pixel
        inc si
        mov ax, dx
        add ax, BOX_RADIUS
        cmp si, ax
        jle .row
.done:
        ret

box_x   dw -1
box_y   dw -1
colour  db 0
