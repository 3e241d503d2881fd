// Generic control operations, screens and the screen stack, the event fetch,
// hover and click hooks, the idle service and the small waits.
#include "engine/VEXILGUI.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/READFLC.h"
#include "engine/READFLC2.h"
#include "engine/lowlevel.h"
#include "engine/stream.h"
#include "engine/timers.h"
#include "engine/sosui.h"
#include "platform/plat.h"
#include "engine/INTRFAC5.h"
#include "engine/guiprivate.h"

// Palette indices for control drawing; GUI_TextColour is the colour DrawTextAt passes to DrawText.
int32_t GUI_FrameColour = 255;
int32_t GUI_MarkColour = 254;
int32_t GUI_FillColour = 0;
int32_t GUI_TextColour = 255;

// GUI_HoverControl is the control drawn highlighted, GUI_HoverSaved the state it had before and
// gets back when the pointer leaves, and GUI_HoverState the state it was drawn in.
TControl* GUI_HoverControl = nullptr;
static int GUI_HoverSaved = 0;
static int GUI_HoverState = 0;
TMwEvent GUI_Event;
TControl* GUI_PressedControl = nullptr;
TControl* GUI_ClickResult = nullptr;
uint8_t GUI_RadioHoverOnPress = 1;
// Compared with CS_SPINUP by SpinHoverState to pick which arrow's hover state a spin control
// shows.
int32_t GUI_SpinHalf = 7;
uint8_t GUI_ScrollPart = 0;
THoverHook GUI_HoverHook = nullptr;
TCallback GUI_ClickHook = nullptr;
TCallback GUI_CaptureHook = nullptr;
// When set, its result decides whether CurFlic may step in the idle service; when null, CurFlic
// steps freely.
int (*GUI_BackgroundFlicRuns)() = nullptr;
// When nonzero, MoveMouseTo turns cursor tracking off while it places the cursor and back on
// after.
uint8_t GUI_TrackKitCursor = 1;
// TracePrint draws nothing while this is zero.
uint8_t GUI_DebugTrace = 0;
// When zero, the idle service neither steps flics nor plans wakes for them; the stream pump still
// runs.
uint8_t GUI_FlicStepping = 1;
TFlic* GUI_IdleFlics[9] = {};
// Bounds the idle flic slots; the loops below clamp it to 9 and step only slots 2 and up, while
// RunStreamPump gets the whole array and this count.
int32_t GUI_IdleFlicCount = 3;
TScreenStack* GUI_ScreenStack = nullptr;

// ---- generic operations -----------------------------------------------------------

TControlText* ControlTextPart(TControl* c)
{
    // Kinds without a text block (groups, lists, windows) give null, which turns every text
    // function below into a no-op for them.
    if (!c) return nullptr;
    switch (c->Kind) {
    case CTL_HOTSPOT: return &reinterpret_cast<THotSpot*>(c)->Text;
    case CTL_BUTTON:
    case CTL_CHECKBOX:
    case CTL_RADIO: return &reinterpret_cast<TPushButton*>(c)->Text;
    case CTL_POLYGON: return &reinterpret_cast<TPolygonButton*>(c)->Text;
    case CTL_SPIN: return &reinterpret_cast<TSpinArrows*>(c)->Text;
    case CTL_ENTRY: return &reinterpret_cast<TTextEntry*>(c)->Text;
    case CTL_SCROLLBAR: return &reinterpret_cast<TScrollBar*>(c)->Text;
    default: return nullptr;
    }
}

int SetControlState(TControl* c, int state)
{
    if (!c) return -1;
    c->State = static_cast<uint8_t>(state);
    return 0;
}

int GetControlState(const TControl* c)
{
    if (!c) return -1;
    // Walks up the parent chain until a screen-linked or parentless control is reached: a button
    // in a group whose state reads 0 also reads 0, though its own State is unchanged.
    if (c->ParentLink != LINK_SCREEN && c->Parent &&
        GetControlState(static_cast<const TControl*>(c->Parent)) == 0)
        return 0;
    return c->State;
}

static void DrawByKind(TControl* c)
{
    // Kinds with no entry draw nothing.
    switch (c->Kind) {
    case CTL_HOTSPOT: DrawHotSpot(reinterpret_cast<THotSpot*>(c)); break;
    case CTL_BUTTON:
    case CTL_CHECKBOX:
    case CTL_RADIO: DrawButton(reinterpret_cast<TPushButton*>(c)); break;
    case CTL_POLYGON: DrawPolygonButton(reinterpret_cast<TPolygonButton*>(c)); break;
    case CTL_SPIN: DrawSpinArrows(reinterpret_cast<TSpinArrows*>(c)); break;
    case CTL_ENTRY: DrawTextEntry(reinterpret_cast<TTextEntry*>(c)); break;
    case CTL_SCROLLBAR: DrawScrollBar(reinterpret_cast<TScrollBar*>(c)); break;
    case CTL_CHECKGROUP: DrawCheckGroup(reinterpret_cast<TCheckGroup*>(c)); break;
    case CTL_RADIOGROUP: DrawRadioGroup(reinterpret_cast<TRadioGroup*>(c)); break;
    case CTL_LIST: DrawControlList(reinterpret_cast<TControlList*>(c)); break;
    default: break;
    }
}

void DrawControl(TControl* c, int state)
{
    if (!c) return;
    // The state is stored before drawing so the kind's routine draws the image for it; the cursor
    // is hidden so drawing does not paint over or under it.
    c->State = static_cast<uint8_t>(state);
    HideCursor();
    DrawByKind(c);
    ShowCursor();
}

void FillControl(TControl* c, int colour)
{
    if (!c) return;
    HideCursor();
    // Lists and groups fill each member first, recursively, then their own rectangle.
    if (c->Kind == CTL_LIST) {
        auto* l = reinterpret_cast<TControlList*>(c);
        for (auto* m : l->Members)
            if (m) FillControl(m, colour);
    } else if (c->Kind == CTL_CHECKGROUP || c->Kind == CTL_RADIOGROUP) {
        TPushButton** members = c->Kind == CTL_CHECKGROUP ? reinterpret_cast<TCheckGroup*>(c)->Members
                                                          : reinterpret_cast<TRadioGroup*>(c)->Members;
        // Group member arrays are fixed-size with null gaps, so every slot is checked.
        for (int i = 0; i < GROUP_MAX_MEMBERS; ++i)
            if (members[i]) FillControl(&members[i]->Head, colour);
    }
    TMwPortState saved;
    MW_SavePortState(&saved);
    MW_PenColor(static_cast<uint8_t>(colour));
    MW_PaintRect(c->X, c->Y, c->X + c->W, c->Y + c->H);
    MW_RestorePortState(&saved);
    ShowCursor();
}

void EraseControl(TControl* c, int colour)
{
    if (!c) return;
    FillControl(c, colour);
    // Marking it hidden keeps HighlightControl from redrawing it when the hover moves off.
    c->State = CS_HIDDEN;
}

void MoveControl(TControl* c, int x, int y)
{
    if (!c) return;
    // Windows move through MoveWindow; for other controls a negative coordinate keeps the current
    // one, so MoveControl(c, -1, 50) only moves vertically.
    if (c->Kind == CTL_MODAL || c->Kind == CTL_WINDOW) {
        MoveWindow(reinterpret_cast<TWindow*>(c), x, y);
        return;
    }
    if (x >= 0) c->X = x;
    if (y >= 0) c->Y = y;
}

void ResizeControl(TControl* c, int w, int h)
{
    if (!c) return;
    // A negative size keeps the current one, as in MoveControl.
    if (w >= 0) c->W = w;
    if (h >= 0) c->H = h;
}

void ToggleControlFlags(TControl* c, uint32_t bits)
{
    if (c) c->Flags ^= bits;
}

uint32_t TestControlFlags(const TControl* c, uint32_t bits)
{
    return c ? (c->Flags & bits) : 0;
}

static char* CopyText(const char* text)
{
    // Returns null for null text or a failed allocation; the copy includes the terminator.
    if (!text) return nullptr;
    size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(std::malloc(n));
    if (copy) std::memcpy(copy, text, n);
    return copy;
}

char* SetControlText(TControl* c, const char* text, int x, int y)
{
    TControlText* t = ControlTextPart(c);
    if (!t) return nullptr;
    // The old text is released before the new copy is stored, so passing null clears it; the
    // return is null if the kind has no text or the copy failed.
    FreeMemory(t->Text);
    t->Text = CopyText(text);
    t->TextX = static_cast<int16_t>(x);
    t->TextY = static_cast<int16_t>(y);
    return t->Text;
}

char* GetControlText(TControl* c)
{
    TControlText* t = ControlTextPart(c);
    return t ? t->Text : nullptr;
}

char* GetControlSelectedText(TControl* c)
{
    TControlText* t = ControlTextPart(c);
    return t ? t->SelectedText : nullptr;
}

char* SetControlSelectedText(TControl* c, const char* text)
{
    TControlText* t = ControlTextPart(c);
    if (!t) return nullptr;
    // Releases and replaces the selected text as SetControlText does, without touching the
    // position.
    FreeMemory(t->SelectedText);
    t->SelectedText = CopyText(text);
    return t->SelectedText;
}

void SetControlTextColour(TControl* c, int flag)
{
    if (TControlText* t = ControlTextPart(c)) t->TextColour = static_cast<uint8_t>(flag);
}

void SetControlTextHandler(TControl* c, TCallback routine)
{
    if (TControlText* t = ControlTextPart(c)) t->TextHandler = routine;
}

static void DrawTextAt(TControl* c, const char* text)
{
    TControlText* t = ControlTextPart(c);
    // Nothing is drawn when the kind has no text block or the text is null; the port state is kept
    // around the draw.
    if (!t || !text) return;
    TMwPortState saved;
    MW_SavePortState(&saved);
    DrawText(t->TextX, t->TextY, text, static_cast<int16_t>(GUI_TextColour));
    MW_RestorePortState(&saved);
}

void DrawControlText(TControl* c)
{
    DrawTextAt(c, GetControlText(c));
}

void DrawControlSelectedText(TControl* c)
{
    DrawTextAt(c, GetControlSelectedText(c));
}

TControl* HitControl(TControl* c, int mode, int x, int y)
{
    if (!c) return nullptr;
    // Mode 0 tests for hover, 1 for a press; windows are hit-tested here though DrawByKind does
    // not draw them.
    switch (c->Kind) {
    case CTL_HOTSPOT: return reinterpret_cast<TControl*>(HitHotSpot(reinterpret_cast<THotSpot*>(c), mode, x, y));
    case CTL_BUTTON:
    case CTL_CHECKBOX:
    case CTL_RADIO: return HitButton(reinterpret_cast<TPushButton*>(c), mode, x, y);
    case CTL_POLYGON: return HitPolygonButton(reinterpret_cast<TPolygonButton*>(c), mode, x, y);
    case CTL_SPIN: return HitSpinArrows(reinterpret_cast<TSpinArrows*>(c), mode, x, y);
    case CTL_ENTRY: return HitTextEntry(reinterpret_cast<TTextEntry*>(c), mode, x, y);
    case CTL_SCROLLBAR: return HitScrollBar(reinterpret_cast<TScrollBar*>(c), mode, x, y);
    case CTL_CHECKGROUP: return HitCheckGroup(reinterpret_cast<TCheckGroup*>(c), mode, x, y);
    case CTL_RADIOGROUP: return HitRadioGroup(reinterpret_cast<TRadioGroup*>(c), mode, x, y);
    case CTL_LIST: return HitControlList(reinterpret_cast<TControlList*>(c), mode, x, y);
    case CTL_WINDOW: return HitWindow(reinterpret_cast<TWindow*>(c), mode, x, y);
    default: return nullptr;
    }
}

int CaptureControlImage(TControl* c, int x1, int y1, int x2, int y2, int state, int transparent)
{
    if (!c) return -1;
    // Only the image-bearing kinds capture; any other kind, or null, gives -1.
    switch (c->Kind) {
    case CTL_HOTSPOT:
        return CaptureHotSpotImage(reinterpret_cast<THotSpot*>(c), x1, y1, x2, y2, state, transparent);
    case CTL_BUTTON:
    case CTL_CHECKBOX:
    case CTL_RADIO:
        return CaptureButtonImage(reinterpret_cast<TPushButton*>(c), x1, y1, x2, y2, state, transparent);
    case CTL_POLYGON:
        return CapturePolygonImage(reinterpret_cast<TPolygonButton*>(c), x1, y1, x2, y2, state, transparent);
    case CTL_SPIN:
        return CaptureSpinImage(reinterpret_cast<TSpinArrows*>(c), x1, y1, x2, y2, state, transparent);
    default: return -1;
    }
}

// ---- hover highlighting ----------------------------------------------------------------

void SetHoverControl(TControl* c, int saved, int hover)
{
    // Sets the hover record directly, without drawing anything.
    GUI_HoverControl = c;
    GUI_HoverSaved = saved;
    GUI_HoverState = hover;
}

static int SpinHoverState()
{
    return GUI_SpinHalf == CS_SPINUP ? CS_SPINHOVER : CS_SPINDOWNHOVER;
}

void HighlightControl(TControl* c)
{
    // While the pointer stays on the same control only a spin control redraws, and only when the
    // pointer has crossed to its other half so the wanted hover state changed.
    if (c && c == GUI_HoverControl) {
        if (c->Kind == CTL_SPIN) {
            int want = SpinHoverState();
            GUI_HoverState = want;
            if (c->State != want) DrawControl(c, want);
        }
        return;
    }
    // The previous control gets its saved state back, unless it was erased in the meantime.
    if (GUI_HoverControl && GUI_HoverControl->State != CS_HIDDEN) DrawControl(GUI_HoverControl, GUI_HoverSaved);
    // Only controls with CF_IMAGES are highlighted; for any other the hover is simply cleared.
    if (!c || !(c->Flags & CF_IMAGES)) {
        GUI_HoverControl = nullptr;
        return;
    }
    GUI_HoverControl = c;
    GUI_HoverSaved = c->State;
    GUI_HoverState = c->Kind == CTL_SPIN ? SpinHoverState() : CS_HOVER;
    DrawControl(c, GUI_HoverState);
}

// ---- screens ------------------------------------------------------------------------------

TPoolCount GUI_ControlPool = {"controls", 0, false};

TScreen* NewScreen()
{
    // Zeroed, so both counts start at 0 and every slot is null.
    return static_cast<TScreen*>(std::calloc(1, sizeof(TScreen)));
}

int AddScreenControl(TScreen* s, TControl* c)
{
    // Full screens refuse the control; the screen link stops GetControlState's walk up the parents
    // at this control.
    if (!s || !c || s->ControlCount >= SCREEN_MAX_CONTROLS) return -1;
    c->Parent = s;
    c->ParentLink = LINK_SCREEN;
    s->Controls[s->ControlCount++] = c;
    return 0;
}

int AddScreenZone(TScreen* s, THotSpot* h)
{
    if (!s || !h || s->ZoneCount >= SCREEN_MAX_ZONES) return -1;
    h->Head.Parent = s;
    h->Head.ParentLink = LINK_SCREEN;
    s->Zones[s->ZoneCount++] = h;
    return 0;
}

void DrawScreen(TScreen* s)
{
    if (!s) return;
    char trace[40];
    TracePrint(300, 445, "SCR_PLOT1", 0);
    for (int i = 0; i < s->ControlCount; ++i) {
        std::snprintf(trace, sizeof trace, "SCR_PLOT2:%d", s->ControlCount);
        TracePrint(300, 445, trace, 0);
        TControl* c = s->Controls[i];
        if (!c) continue;
        switch (c->Kind) {
        case CTL_HOTSPOT: DrawHotSpot(reinterpret_cast<THotSpot*>(c)); break;
        case CTL_BUTTON:
        case CTL_RADIO: DrawButton(reinterpret_cast<TPushButton*>(c)); break;
        case CTL_POLYGON: DrawPolygonButton(reinterpret_cast<TPolygonButton*>(c)); break;
        case CTL_SPIN: DrawSpinArrows(reinterpret_cast<TSpinArrows*>(c)); break;
        case CTL_ENTRY: DrawTextEntry(reinterpret_cast<TTextEntry*>(c)); break;
        case CTL_SCROLLBAR: DrawScrollBar(reinterpret_cast<TScrollBar*>(c)); break;
        case CTL_CHECKGROUP: DrawCheckGroup(reinterpret_cast<TCheckGroup*>(c)); break;
        case CTL_RADIOGROUP: DrawRadioGroup(reinterpret_cast<TRadioGroup*>(c)); break;
        case CTL_LIST: DrawControlList(reinterpret_cast<TControlList*>(c)); break;
        default: break; // check boxes, text panes and windows draw themselves
        }
    }
    std::snprintf(trace, sizeof trace, "SCR_PLOT3:%d", s->ZoneCount);
    TracePrint(300, 445, trace, 0);
    // Zones are drawn after the controls, so they land on top where they overlap.
    for (int i = 0; i < s->ZoneCount; ++i) DrawHotSpot(s->Zones[i]);
    TracePrint(300, 445, "SCR_PLOT4", 0);
}

int FreeScreen(TScreen* s)
{
    if (!s) return -1;
    // Sweeps every slot, not just the first ControlCount; each freed slot is nulled, so a later
    // call skips it.
    for (int i = 0; i < SCREEN_MAX_CONTROLS; ++i) {
        TControl* c = s->Controls[i];
        if (!c) continue;
        if (c->Kind == CTL_RADIO) FreeButton(reinterpret_cast<TPushButton*>(c));
        else if (!FreeOwnedControl(c)) return -1; // the game's way: an unexpected kind ends the sweep
        s->Controls[i] = nullptr;
    }
    s->ControlCount = 0;
    // Zones are freed and nulled the same way, then the count resets.
    for (int i = 0; i < SCREEN_MAX_ZONES; ++i) {
        if (s->Zones[i]) FreeHotSpot(s->Zones[i]);
        s->Zones[i] = nullptr;
    }
    s->ZoneCount = 0;
    return 0;
}

// Plain storage for the screen's two values; a null screen reads as 0.
void SetScreenValue1(TScreen* s, int32_t v) { if (s) s->Value1 = v; }
int32_t GetScreenValue1(const TScreen* s) { return s ? s->Value1 : 0; }
void SetScreenValue2(TScreen* s, int32_t v) { if (s) s->Value2 = v; }
int32_t GetScreenValue2(const TScreen* s) { return s ? s->Value2 : 0; }

// ---- the screen stack -----------------------------------------------------------------------

TScreenStack* NewScreenStack()
{
    // A new stack holds one empty screen at index 0, which is current; if that screen cannot be
    // made the stack is freed and null returned.
    auto* st = static_cast<TScreenStack*>(std::calloc(1, sizeof(TScreenStack)));
    if (!st) return nullptr;
    st->Screens[0] = NewScreen();
    if (!st->Screens[0]) {
        std::free(st);
        return nullptr;
    }
    st->Count = 1;
    st->Current = 0;
    return st;
}

int PushScreen(TScreenStack* st, TScreen* s)
{
    // Pushing does not change Current; SelectScreen does that.
    if (!st || st->Count >= STACK_MAX_SCREENS) return -1;
    st->Screens[st->Count++] = s;
    return 0;
}

TScreen* GetStackScreen(TScreenStack* st, int i)
{
    if (!st || i < 0 || i >= st->Count) return nullptr;
    return st->Screens[i];
}

void SelectScreen(TScreenStack* st, int i)
{
    // No range check here; lookups through CurrentScreen give null for an index outside the slot
    // array.
    if (st) st->Current = i;
}

// A control or zone placed on several screens is kept only where it first appears, scanning
// screens in index order and controls before zones, and nulled everywhere else, so FreeScreenStack
// frees it once; ControlCount and ZoneCount are left as they were.
void ForgetSharedControls(TScreenStack* st)
{
    if (!st)
        return;
    std::vector<const void*> seen;
    // The generic lambda takes both TControl* and THotSpot* slots by reference and compares their
    // addresses.
    auto once = [&seen](auto*& c) {
        if (!c)
            return;
        if (std::find(seen.begin(), seen.end(), c) != seen.end())
            c = nullptr;
        else
            seen.push_back(c);
    };
    for (TScreen* screen : st->Screens) {
        if (!screen)
            continue;
        for (TControl*& c : screen->Controls)
            once(c);
        for (THotSpot*& h : screen->Zones)
            once(h);
    }
}

void FreeScreenStack(TScreenStack* st)
{
    if (!st) return;
    // Empties each screen through FreeScreen.
    for (auto* s : st->Screens)
        if (s) FreeScreen(s);
}

static TScreen* CurrentScreen(TScreenStack* st)
{
    if (!st || st->Current < 0 || st->Current >= STACK_MAX_SCREENS) return nullptr;
    return st->Screens[st->Current];
}

// The first control of the current screen hit at x, y in the mode (0 hover, 1 press).
static TControl* HitScreenControls(TScreenStack* st, int mode, int x, int y)
{
    TScreen* s = CurrentScreen(st);
    if (!s) return nullptr;
    // Controls are tried in the order they were added, so the earlier one wins where two overlap.
    for (int i = 0; i < s->ControlCount; ++i)
        if (TControl* hit = HitControl(s->Controls[i], mode, x, y)) return hit;
    return nullptr;
}

TControl* FindControlAt(TScreenStack* st, int x, int y) { return HitScreenControls(st, 0, x, y); }

TControl* PressControlAt(TScreenStack* st, int x, int y) { return HitScreenControls(st, 1, x, y); }

THotSpot* FindZoneAt(TScreenStack* st, int x, int y)
{
    TScreen* s = CurrentScreen(st);
    if (!s) return nullptr;
    for (int i = 0; i < s->ZoneCount; ++i)
        if (THotSpot* hit = HitHotSpot(s->Zones[i], 0, x, y)) return hit;
    return nullptr;
}

// ---- events and hooks -------------------------------------------------------------------------

int GetEvent(int wait, TMwEvent* event)
{
    for (;;) {
        // Returns 0 when no event arrives within the wait; an event swallowed below does not end
        // the call, the loop fetches the next.
        if (!MW_NextEvent(wait, event)) return 0;
        // The busy cursor swallows presses, releases and keys.
        if (GUI_CursorShape == CURSOR_BUSY &&
            (event->Type & (MW_EVENT_BUTTON_DOWN | MW_EVENT_BUTTON_UP | MW_EVENT_KEY_DOWN)))
            continue;
        return 1;
    }
}

static void DrainEvents(bool idle)
{
    TMwEvent ev;
    // Discards every queued event; with idle set, the idle tasks run once per event discarded.
    while (MW_NextEvent(0, &ev))
        if (idle) RunIdleTasks();
}

void FlushEvents(int mask)
{
    // The queue is stopped while draining so nothing new arrives in between; a mask of -1 means
    // all events, and -2 keeps the current mask.
    MW_StopEventQueue();
    DrainEvents(false);
    if (mask == -1) mask = MW_EVENT_ALL;
    if (mask != -2) MW_SetEventMask(mask);
    MW_StartEventQueue();
}

void SetHoverHook(THoverHook hook) { GUI_HoverHook = hook; }
void SetClickHook(TCallback hook) { GUI_ClickHook = hook; }

void HitTestMouse(TScreenStack* st, int* x, int* y, TControl** control, THotSpot** zone)
{
    int mx = 0, my = 0, buttons = 0;
    // Reads the pointer's current position, not an event's; each output pointer may be null.
    MW_ReadMouse(&mx, &my, &buttons);
    if (x) *x = mx;
    if (y) *y = my;
    if (control) *control = FindControlAt(st, mx, my);
    if (zone) *zone = FindZoneAt(st, mx, my);
}

static TControl* HoverAt(int x, int y)
{
    THotSpot* zone = FindZoneAt(GUI_ScreenStack, x, y);
    TControl* control = FindControlAt(GUI_ScreenStack, x, y);
    // The hook sees both the zone and the control before the highlight changes.
    if (GUI_HoverHook) GUI_HoverHook(x, y, zone, control);
    // Clearing the record when the pointer is still on the hover control makes HighlightControl
    // treat it as newly entered and redraw it in its hover state.
    if (control && control == GUI_HoverControl) GUI_HoverControl = nullptr;
    HighlightControl(control);
    // Drops motion queued while the highlight was drawn, keeping the event mask.
    FlushEvents(-2);
    return control;
}

TControl* MoveMouseTo(int x, int y)
{
    if (GUI_TrackKitCursor) MW_TrackCursor(0);
    MoveCursor(x, y);
    if (GUI_TrackKitCursor) MW_TrackCursor(1);
    return HoverAt(x, y);
}

void RefreshHover(TScreenStack* st)
{
    // Runs the hover logic at the pointer's current position on GUI_ScreenStack.
    int x = 0, y = 0, buttons = 0;
    MW_ReadMouse(&x, &y, &buttons);
    (void)st;
    HoverAt(x, y);
}

void MoveMouseToControl(TControl* c)
{
    // Aims at the control's centre: X = 100 and W = 41 give x = 120.
    if (c) MoveMouseTo(c->X + c->W / 2, c->Y + c->H / 2);
}

int EventKeyCode(const TMwEvent* ev)
{
    // The scan code goes in the high byte and the character in the low one: Scan 0x1C with Char
    // 0x0D gives 0x1C0D.
    return (ev->Scan << 8) | (ev->Char & 0xFF);
}

// A wait for the player never runs under the busy cursor, which makes
// GetEvent drop every key and press: the caller's busy cursor gives way to
// the normal one for the wait and comes back after it.
static bool LiftBusyCursor()
{
    if (GUI_CursorShape != CURSOR_BUSY) return false;
    SetCursorShape(0);
    return true;
}

int WaitKeyOrClick(int shared)
{
    // Pending input is drained first so an old key or click does not end the wait; only presses
    // and key-downs are let through; with shared set the event is left in GUI_Event for the caller
    // to read.
    const bool wasBusy = LiftBusyCursor();
    MW_StopEventQueue();
    DrainEvents(true);
    MW_SetEventMask(MW_EVENT_BUTTON_DOWN | MW_EVENT_KEY_DOWN);
    MW_StartEventQueue();
    TMwEvent own;
    TMwEvent* ev = shared ? &GUI_Event : &own;
    int result = 0;
    for (;;) {
        // No event: the idle tasks run and the loop polls again.
        if (!GetEvent(0, ev)) {
            RunIdleTasks();
            continue;
        }
        if (ev->Type & MW_EVENT_KEY_DOWN) {
            result = EventKeyCode(ev);
            // F10 runs the capture hook but still ends the wait and is returned like any key.
            if (result == KEY_F10 && GUI_CaptureHook) GUI_CaptureHook();
            break;
        }
        if (ev->Type & MW_EVENT_BUTTON_DOWN) {
            if (GUI_ClickHook) GUI_ClickHook();
            result = -1;
            break;
        }
    }
    // The mask is set to all events afterwards, not back to what it was before.
    MW_SetEventMask(MW_EVENT_ALL);
    if (wasBusy) SetCursorShape(CURSOR_BUSY);
    return result;
}

int WaitKey()
{
    // Same drain and cursor handling as WaitKeyOrClick, but only the character byte is returned,
    // so a key with character 0 gives 0.
    const bool wasBusy = LiftBusyCursor();
    MW_StopEventQueue();
    DrainEvents(true);
    MW_SetEventMask(MW_EVENT_KEY_DOWN);
    MW_StartEventQueue();
    TMwEvent ev;
    int ch = 0;
    for (;;) {
        if (GetEvent(0, &ev) && (ev.Type & MW_EVENT_KEY_DOWN)) {
            ch = ev.Char & 0xFF;
            break;
        }
        RunIdleTasks();
    }
    MW_SetEventMask(MW_EVENT_ALL);
    if (wasBusy) SetCursorShape(CURSOR_BUSY);
    return ch;
}

void DrawString(char* text)
{
    if (!text) return;
    // Newlines are replaced in the caller's buffer itself, not in a copy.
    for (char* p = text; *p; ++p)
        if (*p == '\n') *p = ' ';
    MW_DrawString(text);
}

void TracePrint(int x, int y, const char* text, int wait)
{
    // The text is copied into a 256-byte buffer, cut to 255 characters, so DrawString's newline
    // replacement never touches the caller's const text.
    if (!GUI_DebugTrace || !text) return;
    TMwPortState saved;
    MW_SavePortState(&saved);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    MW_PenColor(255);
    char line[256];
    std::snprintf(line, sizeof line, "%s", text);
    HideCursor();
    MW_MoveTo(x, y);
    DrawString(line);
    ShowCursor();
    MW_RestorePortState(&saved);
    // A nonzero wait pauses until a key or click.
    if (wait) WaitKeyOrClick(0);
}

int32_t DebugCheckpoint(int32_t value)
{
    // Returns the value unchanged.
    return value;
}

void PostKeyEvent(int character, int scanCode)
{
    // Builds a key-down carrying the pointer's current position and buttons; character and scan
    // code are cut to 8 bits.
    TMwEvent ev{};
    ev.Type = MW_EVENT_KEY_DOWN;
    ev.Char = static_cast<uint8_t>(character);
    ev.Scan = static_cast<uint8_t>(scanCode);
    int x = 0, y = 0, buttons = 0;
    MW_ReadMouse(&x, &y, &buttons);
    ev.X = static_cast<int16_t>(x);
    ev.Y = static_cast<int16_t>(y);
    ev.Buttons = static_cast<int16_t>(buttons);
    MW_PostEvent(&ev);
}

int WaitClockSeconds(int seconds)
{
    // Hundredths of a second on the run-time clock.
    uint64_t end = Plat_NowMicros() / 10000 + static_cast<uint64_t>(seconds) * 100;
    TMwEvent ev;
    while (Plat_NowMicros() / 10000 < end) {
        if (GetEvent(0, &ev) && (ev.Type & (MW_EVENT_BUTTON_DOWN | MW_EVENT_KEY_DOWN))) return 1;
        RunIdleTasks();
    }
    return 0;
}

// ---- the idle service -----------------------------------------------------------------------------

static void StepIdleFlic(TFlic* f, bool clockCondition)
{
    // A flic steps only when its step time has passed and the condition holds; a streamed one tops
    // up its buffer on every call while playing, stepped or not.
    if (!f || !f->IsPlaying) return;
    if (SOSClockPassed(f->NextStepTime) && clockCondition) {
        if (f->Mode == FLC_STREAM) StepStreamedFlic(f);
        else StepFlic(f);
    }
    // IsPlaying is checked again because the step above may have ended playback.
    if (f->Mode == FLC_STREAM && f->IsPlaying) FillBuffer(f);
}

static void FlicWake(TWake& wake, const TFlic* f, bool clockCondition)
{
    // Plans a wake the way StepIdleFlic does its work, so a rest never outlasts a step that is
    // due.
    if (!f || !f->IsPlaying) return;
    if (FillBufferHasWork(f)) wake.Busy = true; // a streamed one tops up its buffer every pass
    else if (clockCondition) wake.After(f->NextStepTime);
}

// The pump refills on the next pass once a half has gone to the kit; till the
// next half ends only its fade steps need a pass.
static void StreamWake(TWake& wake)
{
    const TSoundStream& s = SOSUI_Stream;
    if (!s.Playing) return;
    if (!s.Refilled) wake.Busy = true;
    if (s.NextFadeTime != 0) wake.After(s.NextFadeTime);
}

void IdleTasksWake(TWake& wake)
{
    StreamWake(wake);
    if (!GUI_FlicStepping) return;
    FlicWake(wake, CurFlic, !GUI_BackgroundFlicRuns || GUI_BackgroundFlicRuns());
    int count = GUI_IdleFlicCount > 9 ? 9 : GUI_IdleFlicCount;
    for (int i = 2; i < count; ++i) FlicWake(wake, GUI_IdleFlics[i], true);
}

void RestForIdleTasks()
{
    TWake w;
    IdleTasksWake(w);
    // Busy work means no rest at all; otherwise rest until the earliest wake tick, or with no wake
    // planned, with no time limit.
    if (w.Busy) return;
    if (w.Any) RestUntilTick(w.Tick, PLAT_YIELD_STEP_US);
    else Plat_Rest(UINT64_MAX, PLAT_YIELD_STEP_US);
}

void RunIdleTasks()
{
    // The screen's animations run on under an open box (a wait's message or
    // question): what they draw there goes under the box, not over it.
    const TFlicCoverHook hook = FLC_CoverHook;
    FLC_CoverHook = OpenWindowCovers;
    // The stream pump runs before any flic steps.
    RunStreamPump(GUI_IdleFlics, GUI_IdleFlicCount);
    if (GUI_FlicStepping) {
        StepIdleFlic(CurFlic, !GUI_BackgroundFlicRuns || GUI_BackgroundFlicRuns());
        // The count is clamped to the nine slots: 12 gives slots 2 to 8, and the default 3 steps
        // only slot 2.
        int count = GUI_IdleFlicCount > 9 ? 9 : GUI_IdleFlicCount;
        for (int i = 2; i < count; ++i) StepIdleFlic(GUI_IdleFlics[i], true);
    }
    // The caller's cover hook is put back, so it is changed only while the idle tasks run.
    FLC_CoverHook = hook;
}
