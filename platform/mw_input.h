// The graphics kit's input side: the mouse, its cursor, the keyboard and the
// queue of key and mouse events. mw.h includes this header; it can also be
// included on its own.
//
// The cursor is an overlay: it is composed over MW_ScreenPixels when a frame
// is presented or a screenshot is taken and never drawn into the frame, so
// drawing never has to hide it (the game still brackets its drawing with
// hide/show, which only decides whether the overlay is shown).
#pragma once
#include <cstdint>

// ---- events ---------------------------------------------------------------
// Type bits of an event and of the event mask.
constexpr int16_t MW_EVENT_MOUSE_MOVED = 1;
constexpr int16_t MW_EVENT_BUTTON_DOWN = 2;
constexpr int16_t MW_EVENT_BUTTON_UP = 4;
constexpr int16_t MW_EVENT_KEY_DOWN = 8;
constexpr int16_t MW_EVENT_ALL = 15;

// Mouse button state bits.
constexpr int16_t MW_BUTTON_LEFT = 1;
constexpr int16_t MW_BUTTON_RIGHT = 2;
constexpr int16_t MW_BUTTON_MIDDLE = 4;

// Keyboard shift state bits, as the BIOS keeps them.
constexpr int16_t MW_KS_RSHIFT = 0x01;
constexpr int16_t MW_KS_LSHIFT = 0x02;
constexpr int16_t MW_KS_SHIFT = 0x03;
constexpr int16_t MW_KS_CTRL = 0x04;
constexpr int16_t MW_KS_ALT = 0x08;
constexpr int16_t MW_KS_NUMLOCK = 0x20;
constexpr int16_t MW_KS_CAPSLOCK = 0x40;

// One queued event, the kit's 20-byte record. Every event carries the mouse
// position and button state of its moment; key events also the character
// and scan code (the key code is Scan x 256 + Char, the BIOS form).
struct TMwEvent {
    int32_t Time;     // milliseconds since the platform started
    int16_t Type;     // one MW_EVENT_ bit
    int16_t Buttons;  // MW_BUTTON_ bits after the event
    int16_t X, Y;     // mouse position
    uint8_t Char;     // character; 0 for function keys and Alt+letter
    uint8_t Scan;     // scan code; 0xE0 as Char marks the grey keys
    int16_t KeyState; // MW_KS_ bits when the event was queued
    int16_t Reserved[2];
};
static_assert(sizeof(TMwEvent) == 20, "the kit's event record is 20 bytes");

// The queue holds MW_EVENT_QUEUE_SIZE events; input arriving at a full queue
// is lost. Consecutive mouse moves with the same buttons are merged.
constexpr int MW_EVENT_QUEUE_SIZE = 128;

// Open / close the queue. A closed queue takes nothing; keys typed while it
// is closed go to the BIOS keyboard buffer (bios_kbd.h).
int MW_OpenEventQueue();  // 0; also opens the display
void MW_CloseEventQueue(); // drops every queued event
// Stop / start: while stopped, input is not queued (the mouse still moves).
void MW_StopEventQueue();
void MW_StartEventQueue();
// Only input whose type bit is in the mask is queued (checked when it
// arrives, not when it is taken). Initially MW_EVENT_ALL.
void MW_SetEventMask(int mask);
int MW_GetEventMask();

// Take the oldest event (1) or report none (0) with a null event (type 0,
// the mouse position and buttons of now) in ev. With wait set, waits for one
// (returns 0 only when the program was asked to quit). Every call services
// input and presents the frame; an empty poll lets time pass: under SDL it
// sleeps about a millisecond, headless it moves virtual time on by one
// millisecond (Plat_Yield), so that a polling loop advances deterministically.
int MW_NextEvent(int wait, TMwEvent* ev);
// As MW_NextEvent but leaves the event queued.
int MW_PeekEvent(int wait, TMwEvent* ev);
// Put an event at the end of the queue as it is (mask and stop do not apply;
// the queue must be open). 0, or -1 when closed or full.
int MW_PostEvent(const TMwEvent* ev);

// ---- mouse ----------------------------------------------------------------
// Device probe: 0 when a mouse answers to the code (every code answers while
// a mouse is present), -1 otherwise.
int MW_QueryMouse(int deviceCode);
int MW_InitMouse(int deviceCode); // 0, or -1 when no mouse answers
void MW_StopMouse();
// Position (clamped to the limits) and MW_BUTTON_ state; null pointers are
// skipped.
void MW_ReadMouse(int* x, int* y, int* buttons);
// Confine the mouse to left..right, top..bottom (inclusive; clamped to the
// screen). The position moves inside at once.
void MW_SetMouseLimits(int left, int top, int right, int bottom);
void MW_GetMouseLimits(int* left, int* top, int* right, int* bottom);

// ---- cursor ---------------------------------------------------------------
constexpr int MW_CURSOR_SHAPES = 16;
// Define cursor shape 0..15 from two 1-bit kit images (TMwImageHeader of
// mw.h followed by the rows, top row first, leftmost pixel in the top bit),
// at most 32 x 32, of equal size. The hot spot is the mouse
// point inside the shape. A pixel set in the image is drawn in the image
// colour, else a pixel set in the mask in the mask colour, else the screen
// shows through. 0, or -1 for a bad shape number or image.
int MW_DefineCursor(int shape, int hotX, int hotY, const void* image, const void* mask);
void MW_SelectCursor(int shape);
int MW_CurrentCursor();
void MW_SetCursorColors(int imageColour, int maskColour);
// Nested: each hide needs a show; a show while shown does nothing.
void MW_HideCursor();
void MW_ShowCursor();
int MW_CursorLevel(); // 0 shown, below 0 hidden that many times
// Move the cursor and the mouse there (clamped to the limits).
void MW_MoveCursor(int x, int y);
// With tracking on (initially) the cursor follows the mouse; off, it stays
// where it is while the mouse moves on. Turning it on brings it to the mouse.
void MW_TrackCursor(int on);
void MW_CursorPosition(int* x, int* y);

// The frame as it would be shown: MW_ScreenPixels with the cursor composed
// over it when the mouse is started and the cursor is shown. out holds
// 640 x 480 colour indices.
void MW_ComposeFrame(uint8_t* out);

// ---- keys -----------------------------------------------------------------
// Physical keys of the PC keyboard, named by their scan code; keys of the
// grey cursor block and the other E0-prefixed keys add MW_KEY_GREY.
constexpr int MW_KEY_GREY = 0x100;
// The BIOS key code (scan x 256 + character, INT 16h function 10h form) for a
// physical key with the MW_KS_ shift state, or 0 when that combination gives
// no key (a modifier alone, Ctrl+1, Alt with the keypad, ...).
uint16_t MW_BiosKeyCode(int key, int keyState);
