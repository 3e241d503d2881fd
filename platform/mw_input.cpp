// The kit's mouse and event queue. Input reaches it only from the backend's
// pump on the main thread, so no locking is needed.
#include "platform/mw_input.h"

#include "platform/bios_kbd.h"
#include "platform/plat.h"
#include "platform/plat_backend.h"

#include <algorithm>

namespace {
// A ring buffer: g_head is the oldest event, and the next free slot is (g_head + g_count) modulo
// the size.
TMwEvent g_queue[MW_EVENT_QUEUE_SIZE];
int g_head = 0;  // oldest
int g_count = 0;
// g_open gates device input and posted events. g_stopped pauses only device input.
bool g_open = false;
bool g_stopped = false;
// Event types act as bits, and an event passes when its Type bit is set in the mask.
int g_mask = MW_EVENT_ALL;

bool g_mousePresent = true; // headless tests can take the mouse away
bool g_mouseStarted = false;
int g_mouseX = 0, g_mouseY = 0;
int g_buttons = 0;
int g_keyState = 0;
// Counts key and button presses even while the queue is closed or stopped.
uint32_t g_presses = 0; // keys and buttons pressed, wherever they went
// Inclusive limits, covering the whole screen by default.
int g_limLeft = 0, g_limTop = 0, g_limRight = MW_SCREEN_W - 1, g_limBottom = MW_SCREEN_H - 1;

void ClampToLimits(int& x, int& y)
{
    x = std::clamp(x, g_limLeft, g_limRight);
    y = std::clamp(y, g_limTop, g_limBottom);
}

TMwEvent MakeEvent(int16_t type)
{
    TMwEvent e{};
    // Milliseconds derived from Plat_NowMicros, truncated to 32 bits.
    e.Time = static_cast<int32_t>(Plat_NowMicros() / 1000);
    e.Type = type;
    e.Buttons = static_cast<int16_t>(g_buttons);
    e.X = static_cast<int16_t>(g_mouseX);
    e.Y = static_cast<int16_t>(g_mouseY);
    e.KeyState = static_cast<int16_t>(g_keyState);
    return e;
}

// A full queue drops the new event and keeps the older ones.
bool Push(const TMwEvent& e)
{
    if (g_count == MW_EVENT_QUEUE_SIZE)
        return false;
    g_queue[(g_head + g_count) % MW_EVENT_QUEUE_SIZE] = e;
    ++g_count;
    return true;
}

// Input from a device: honours open, stop and mask.
void QueueInput(const TMwEvent& e)
{
    if (!g_open || g_stopped || !(g_mask & e.Type))
        return;
    // Merges only with the newest queued event when its buttons match. A move across a button
    // change therefore keeps its own event.
    if (e.Type == MW_EVENT_MOUSE_MOVED && g_count > 0) {
        // A burst of motion is one move: the game takes one event per pass.
        TMwEvent& tail = g_queue[(g_head + g_count - 1) % MW_EVENT_QUEUE_SIZE];
        if (tail.Type == MW_EVENT_MOUSE_MOVED && tail.Buttons == e.Buttons) {
            tail = e;
            return;
        }
    }
    Push(e);
}

bool Pop(TMwEvent* ev, bool remove)
{
    if (g_count == 0)
        return false;
    if (ev)
        *ev = g_queue[g_head];
    if (remove) {
        g_head = (g_head + 1) % MW_EVENT_QUEUE_SIZE;
        --g_count;
    }
    return true;
}

// Each pass polls the backend, which may queue input, and presents the display before checking the
// queue. With wait zero, an empty queue returns 0 after one pass. With wait set, it loops until an
// event arrives or a quit is requested.
int Fetch(int wait, TMwEvent* ev, bool remove)
{
    for (;;) {
        Plat_Poll();
        if (Plat_DisplayOpen())
            Plat_Present();
        if (Pop(ev, remove))
            return 1;
        // An empty poll is the program idling: time passes.
        Plat_Yield();
        if (!wait || Plat_QuitRequested()) {
            if (ev)
                *ev = MakeEvent(0); // the null event: where the mouse is now
            return 0;
        }
    }
}
} // namespace

// Restores every input setting, including mouse presence and limits, and empties the queue.
// g_presses keeps its count.
void MW_ResetInput()
{
    g_head = g_count = 0;
    g_open = false;
    g_stopped = false;
    g_mask = MW_EVENT_ALL;
    g_mousePresent = true;
    g_mouseStarted = false;
    g_mouseX = g_mouseY = 0;
    g_buttons = 0;
    g_keyState = 0;
    g_limLeft = g_limTop = 0;
    g_limRight = MW_SCREEN_W - 1;
    g_limBottom = MW_SCREEN_H - 1;
    MW_ResetCursor();
}

// ---- queue -----------------------------------------------------------------

int MW_OpenEventQueue()
{
    // Also opens the display if needed and clears a stop.
    if (!Plat_DisplayOpen())
        Plat_OpenDisplay();
    g_open = true;
    g_stopped = false;
    return 0;
}

// Closing discards every queued event.
void MW_CloseEventQueue()
{
    g_open = false;
    g_head = g_count = 0;
}

bool MW_EventQueued() { return g_count > 0; }

void MW_StopEventQueue() { g_stopped = true; }
void MW_StartEventQueue() { g_stopped = false; }
void MW_SetEventMask(int mask) { g_mask = mask & MW_EVENT_ALL; }
int MW_GetEventMask() { return g_mask; }

int MW_NextEvent(int wait, TMwEvent* ev) { return Fetch(wait, ev, true); }
int MW_PeekEvent(int wait, TMwEvent* ev) { return Fetch(wait, ev, false); }

// Posted events bypass the stop flag, the mask and motion merging. They fail only when the queue
// is closed or full.
int MW_PostEvent(const TMwEvent* ev)
{
    if (!ev || !g_open)
        return -1;
    return Push(*ev) ? 0 : -1;
}

// ---- mouse -----------------------------------------------------------------

bool Plat_MousePresent() { return g_mousePresent; }
uint32_t Plat_InputPressCount() { return g_presses; }
void Plat_SetMousePresent(bool present) { g_mousePresent = present; }

// The device code is ignored. The call fails when platform init fails or the mouse is marked
// absent.
int MW_QueryMouse(int /*deviceCode*/)
{
    if (Plat_Init() != 0)
        return -1;
    return g_mousePresent ? 0 : -1;
}

int MW_InitMouse(int deviceCode)
{
    if (MW_QueryMouse(deviceCode) != 0)
        return -1;
    if (!Plat_DisplayOpen())
        Plat_OpenDisplay();
    g_mouseStarted = true;
    MW_CursorMouseMoved(g_mouseX, g_mouseY);
    return 0;
}

void MW_StopMouse() { g_mouseStarted = false; }
bool MW_MouseStarted() { return g_mouseStarted; }

// Polls first, so the result includes input the backend had pending.
void MW_ReadMouse(int* x, int* y, int* buttons)
{
    Plat_Poll();
    if (x)
        *x = g_mouseX;
    if (y)
        *y = g_mouseY;
    if (buttons)
        *buttons = g_buttons;
}

// Reversed bounds are swapped, then clamped to the screen. If the mouse lies outside the new
// limits, it is warped to the nearest point inside and the cursor follows.
void MW_SetMouseLimits(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    g_limLeft = std::clamp(left, 0, MW_SCREEN_W - 1);
    g_limRight = std::clamp(right, 0, MW_SCREEN_W - 1);
    g_limTop = std::clamp(top, 0, MW_SCREEN_H - 1);
    g_limBottom = std::clamp(bottom, 0, MW_SCREEN_H - 1);
    int x = g_mouseX, y = g_mouseY;
    ClampToLimits(x, y);
    if (Plat_BackendOps.confine)
        Plat_BackendOps.confine(g_limLeft, g_limTop, g_limRight, g_limBottom);
    if (x != g_mouseX || y != g_mouseY) {
        MW_WarpMouse(&x, &y);
        MW_CursorMouseMoved(x, y);
    }
}

void MW_GetMouseLimits(int* left, int* top, int* right, int* bottom)
{
    if (left)
        *left = g_limLeft;
    if (top)
        *top = g_limTop;
    if (right)
        *right = g_limRight;
    if (bottom)
        *bottom = g_limBottom;
}

// The program moves the mouse (MW_MoveCursor): no event, the OS pointer
// follows so that the next real motion starts from here.
void MW_WarpMouse(int* x, int* y)
{
    // x and y are in-out: they come back clamped to the limits.
    ClampToLimits(*x, *y);
    g_mouseX = *x;
    g_mouseY = *y;
    if (Plat_BackendOps.warp)
        Plat_BackendOps.warp(*x, *y);
}

// Unlike MW_ReadMouse, this does not poll, and it writes through both pointers without checking
// them.
void MW_MouseAt(int* x, int* y)
{
    *x = g_mouseX;
    *y = g_mouseY;
}

// ---- input from the backends -----------------------------------------------

void Plat_InputMouseMotion(int x, int y)
{
    // A move that clamps to the current position queues nothing and leaves the cursor alone.
    ClampToLimits(x, y);
    if (x == g_mouseX && y == g_mouseY)
        return;
    g_mouseX = x;
    g_mouseY = y;
    MW_CursorMouseMoved(x, y);
    QueueInput(MakeEvent(MW_EVENT_MOUSE_MOVED));
}

void Plat_InputMouseButton(int button, bool down)
{
    // Only the three known buttons are kept. A call that changes nothing queues nothing, and only
    // presses add to g_presses.
    button &= MW_BUTTON_LEFT | MW_BUTTON_RIGHT | MW_BUTTON_MIDDLE;
    if (!button || ((g_buttons & button) != 0) == down)
        return; // no change
    if (down) {
        ++g_presses;
        g_buttons |= button;
    } else {
        g_buttons &= ~button;
    }
    QueueInput(MakeEvent(down ? MW_EVENT_BUTTON_DOWN : MW_EVENT_BUTTON_UP));
}

void Plat_InputKey(uint16_t code, int keyState)
{
    ++g_presses;
    g_keyState = keyState;
    // While the queue is closed, keys go to BIOS_StoreKey instead of becoming events.
    if (!g_open) {
        BIOS_StoreKey(code);
        return;
    }
    TMwEvent e = MakeEvent(MW_EVENT_KEY_DOWN);
    // The low byte of code becomes Char and the high byte becomes Scan.
    e.Char = static_cast<uint8_t>(code & 0xFF);
    e.Scan = static_cast<uint8_t>(code >> 8);
    QueueInput(e);
}
