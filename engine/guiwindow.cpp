// Windows: framed rectangles over the screen with their own control list;
// modal ones run their own event loop until closed.
#include <cstdlib>
#include <cstring>

#include "engine/VEXILGUI.h"
#include "engine/guiprivate.h"
#include "engine/lowlevel.h"
#include "engine/READFLC2.h"
#include "engine/rleimage.h"

// SetWindowColours picks one of these seven inner, middle and outer triples. Entry 0 matches the
// frame colours NewWindow sets.
const TBevel GUI_BevelColours[7] = {{6, 9, 11},   {23, 31, 23}, {18, 23, 13},   {23, 12, 9},
                                    {23, 21, 16}, {12, 8, 5},   {252, 245, 213}};

TPoolCount GUI_WindowPool = {"windows", 0, false};

// The windows open now, with what lay under them, in the order they opened.
static TWindow* g_openWindows[32];
static int g_openWindowCount = 0;

// The list is compacted in place, keeping the order and removing every copy of w.
static void ForgetOpenWindow(const TWindow* w)
{
    int k = 0;
    for (int i = 0; i < g_openWindowCount; ++i)
        if (g_openWindows[i] != w) g_openWindows[k++] = g_openWindows[i];
    g_openWindowCount = k;
}

static void NoteOpenWindow(TWindow* w)
{
    // Removing w first means a reopened window moves to the end, so the order follows each
    // window's latest opening.
    ForgetOpenWindow(w);
    if (g_openWindowCount < int(sizeof g_openWindows / sizeof g_openWindows[0])) g_openWindows[g_openWindowCount++] = w;
}

// Copies at most max windows in opening order and returns how many were copied.
int GetOpenWindows(TWindow** out, int max)
{
    int n = 0;
    for (int i = 0; i < g_openWindowCount && n < max; ++i) out[n++] = g_openWindows[i];
    return n;
}

int OpenWindowCovers(const TFlic* flic, TFlicCover* covers, int max)
{
    if (!flic) return 0;
    const int fx = flic->X, fy = flic->Y, fw = flic->Header.Width, fh = flic->Header.Height;
    int n = 0;
    for (int i = 0; i < g_openWindowCount && n < max; ++i) {
        TWindow* w = g_openWindows[i];
        auto* p = static_cast<TPixmap*>(w->SavedBackground);
        // Windows without a saved background, or hidden ones, cover nothing.
        if (!p || w->Head.State == CS_HIDDEN) continue;
        const int x = w->Head.X, y = w->Head.Y;
        // These rectangles are half-open and sized by the saved pixmap. For a window at 100,100
        // with a 201x101 pixmap and an animation at 250,150 of 100x50, they overlap. The window
        // does not hold the animation, since 350 > 301, so a cover is added.
        const bool overlaps = fx < x + p->Width && x < fx + fw && fy < y + p->Height && y < fy + fh;
        // An animation inside the window is the window's own picture.
        const bool holds = fx >= x && fy >= y && fx + fw <= x + p->Width && fy + fh <= y + p->Height;
        if (overlaps && !holds) covers[n++] = TFlicCover{x, y, p->Width, p->Height, p->Pixels};
    }
    return n;
}

TWindow* NewWindow(int x, int y, int w, int h, int modal, TCallback draw, TWindowCallback close)
{
    auto* win = static_cast<TWindow*>(std::calloc(1, sizeof(TWindow)));
    if (!win) return nullptr;
    win->Controls = NewControlList();
    // If the control list cannot be made, the window is freed and nothing is counted.
    if (!win->Controls) {
        std::free(win);
        return nullptr;
    }
    // Windows start hidden; the modal flag only chooses the kind, which OpenWindow checks to
    // decide whether to run its own loop.
    InitControlHead(&win->Head, modal ? CTL_MODAL : CTL_WINDOW, CS_HIDDEN, x, y, w, h);
    // The list points back to its window.
    win->Controls->Head.Parent = win;
    win->Controls->Head.ParentLink = LINK_WINDOW;
    win->DrawCallback = draw;
    win->CloseCallback = close;
    win->BackColour = 0;
    win->InnerColour = 6;
    win->MiddleColour = 9;
    win->OuterColour = 11;
    win->WinFlags = WIN_BEVEL;
    PoolTake(GUI_WindowPool);
    return win;
}

void SetWindowOpenCallback(TWindow* w, TWindowCallback routine) { if (w) w->OpenCallback = routine; }
void SetWindowDrawCallback(TWindow* w, TCallback routine) { if (w) w->DrawCallback = routine; }
void SetWindowCloseCallback(TWindow* w, TWindowCallback routine) { if (w) w->CloseCallback = routine; }
void SetWindowAfterClose(TWindow* w, TCallback routine) { if (w) w->AfterCloseCallback = routine; }
void SetWindowDefaultControl(TWindow* w, TControl* c) { if (w) w->DefaultControl = c; }
void SetWindowPressHandler(TWindow* w, TControlCallback routine) { if (w) w->PressHandler = routine; }
void SetWindowKeyHandler(TWindow* w, TCallback routine) { if (w) w->KeyHandler = routine; }
void SetWindowMoveHandler(TWindow* w, TCallback routine) { if (w) w->MoveHandler = routine; }

void SetWindowEventHandler(TWindow* w, int type, void* routine)
{
    if (!w) return;
    // Only move, press and key types are stored; other types are ignored.
    switch (type) {
    case MW_EVENT_MOUSE_MOVED: w->MoveHandler = reinterpret_cast<TCallback>(routine); break;
    case MW_EVENT_BUTTON_DOWN: w->PressHandler = reinterpret_cast<TControlCallback>(routine); break;
    case MW_EVENT_KEY_DOWN: w->KeyHandler = reinterpret_cast<TCallback>(routine); break;
    default: break;
    }
}

void SetWindowFlags(TWindow* w, uint32_t bits) { if (w) w->WinFlags |= bits; }
// The result is 1 only when every requested bit is set, and 0 for a null window.
int TestWindowFlags(const TWindow* w, uint32_t bits) { return w && (w->WinFlags & bits) == bits ? 1 : 0; }
void ToggleWindowFlags(TWindow* w, uint32_t bits) { if (w) w->WinFlags ^= bits; }

void SetWindowColours(TWindow* w, int n)
{
    // n must be 0 to 6 to index the table; other values leave the colours as they were.
    if (!w || n < 0 || n > 6) return;
    w->InnerColour = GUI_BevelColours[n].Inner;
    w->MiddleColour = GUI_BevelColours[n].Middle;
    w->OuterColour = GUI_BevelColours[n].Outer;
}

void SetWindowFrameColours(TWindow* w, int inner, int middle, int outer)
{
    if (!w) return;
    w->InnerColour = static_cast<uint8_t>(inner);
    w->MiddleColour = static_cast<uint8_t>(middle);
    w->OuterColour = static_cast<uint8_t>(outer);
}

static void ShiftGroupMembers(TControl* c, int dx, int dy)
{
    // Only the members move; the group's own head position is left unchanged, and empty member
    // slots are skipped.
    TPushButton** members = c->Kind == CTL_CHECKGROUP ? reinterpret_cast<TCheckGroup*>(c)->Members
                                                      : reinterpret_cast<TRadioGroup*>(c)->Members;
    for (int i = 0; i < GROUP_MAX_MEMBERS; ++i)
        if (members[i]) {
            members[i]->Head.X += dx;
            members[i]->Head.Y += dy;
        }
}

static void ShiftControl(TControl* c, int dx, int dy)
{
    switch (c->Kind) {
    case CTL_CHECKGROUP:
    case CTL_RADIOGROUP: ShiftGroupMembers(c, dx, dy); break;
    // Lists are not moved at all.
    case CTL_LIST: break;
    case CTL_POLYGON: {
        auto* p = reinterpret_cast<TPolygonButton*>(c);
        // A polygon moves its head, every vertex from 0 to Last and its bounds, so hit tests and
        // drawing stay in step.
        c->X += dx;
        c->Y += dy;
        for (int i = 0; i <= p->Poly.Last; ++i) {
            p->Vertices[i].X = static_cast<int16_t>(p->Vertices[i].X + dx);
            p->Vertices[i].Y = static_cast<int16_t>(p->Vertices[i].Y + dy);
        }
        p->Poly.Bounds.Left = static_cast<int16_t>(p->Poly.Bounds.Left + dx);
        p->Poly.Bounds.Right = static_cast<int16_t>(p->Poly.Bounds.Right + dx);
        p->Poly.Bounds.Top = static_cast<int16_t>(p->Poly.Bounds.Top + dy);
        p->Poly.Bounds.Bottom = static_cast<int16_t>(p->Poly.Bounds.Bottom + dy);
        break;
    }
    default:
        c->X += dx;
        c->Y += dy;
        break;
    }
}

int AddToWindow(TWindow* w, TControl* c)
{
    // The add is refused when the list's Head.X has reached LIST_MAX_MEMBERS.
    if (!w || !c || w->Controls->Head.X >= LIST_MAX_MEMBERS) return 0;
    // Controls are given relative to the window and made absolute here. A control at 10,10 in a
    // window at 50,40 ends up at 60,50.
    ShiftControl(c, w->Head.X, w->Head.Y);
    AddToControlList(w->Controls, c);
    return 1;
}

// Only coordinates change; nothing is redrawn and the saved background stays where it was.
void MoveWindowBy(TWindow* w, int dx, int dy)
{
    if (!w || (dx == 0 && dy == 0)) return;
    w->Head.X += dx;
    w->Head.Y += dy;
    for (int i = 0; i < LIST_MAX_MEMBERS; ++i)
        if (TControl* c = w->Controls->Members[i]) ShiftControl(c, dx, dy);
}

void MoveWindow(TWindow* w, int x, int y)
{
    if (!w) return;
    // -1 keeps that axis as it is.
    int nx = x == -1 ? w->Head.X : x;
    int ny = y == -1 ? w->Head.Y : y;
    MoveWindowBy(w, nx - w->Head.X, ny - w->Head.Y);
}

// The screen under the window, one pixel wider and taller than the frame.
static bool SaveBackground(TWindow* w)
{
    FreePixmap(static_cast<TPixmap*>(w->SavedBackground));
    // The extra row and column match PaintFrame, which fills out to X+W and Y+H inclusive.
    TPixmap* p = NewPixmap(w->Head.W + 1, w->Head.H + 1);
    w->SavedBackground = p;
    if (!p) return false;
    GrabPixmap(p, w->Head.X, w->Head.Y);
    return true;
}

static void PaintFrame(TWindow* w)
{
    const int x = w->Head.X, y = w->Head.Y, wd = w->Head.W, h = w->Head.H;
    // With no frame, nothing is painted, not even the background fill.
    if (w->WinFlags & WIN_NOFRAME) return;
    MW_PenColor(w->BackColour);
    MW_PaintRect(x, y, x + wd, y + h);
    if (w->WinFlags & WIN_PLAINFRAME) {
        MW_PenColor(w->InnerColour);
        MW_FrameRect(x, y, x + wd - 1, y + h - 1);
    } else if (w->WinFlags & WIN_BEVEL) {
        // The bevel is four nested rings from outer to inner. With wd=100, ring 0 spans x to x+99
        // and ring 3 spans x+3 to x+96.
        const uint8_t colours[4] = {w->OuterColour, w->MiddleColour, w->MiddleColour, w->InnerColour};
        for (int k = 0; k < 4; ++k) {
            MW_PenColor(colours[k]);
            MW_FrameRect(x + k, y + k, x + wd - 1 - k, y + h - 1 - k);
        }
    }
    // The pen is left in the frame colour for the draw callback that follows.
    MW_PenColor(static_cast<uint8_t>(GUI_FrameColour));
}

static bool OutsideWindow(const TWindow* w, int x, int y)
{
    // The bounds include the extra row and column kept by the saved background.
    return x < w->Head.X || y < w->Head.Y || x >= w->Head.X + w->Head.W + 1 || y >= w->Head.Y + w->Head.H + 1;
}

static void RunModalLoop(TWindow* w)
{
    // The mouse is held inside the window until the loop ends. Only clearing WIN_RUNNING ends it,
    // whether through close-on-leave or through a handler.
    MW_SetMouseLimits(w->Head.X, w->Head.Y, w->Head.X + w->Head.W - 1, w->Head.Y + w->Head.H - 1);
    while (w->WinFlags & WIN_RUNNING) {
        RunIdleTasks();
        TMwEvent ev;
        if (GetEvent(0, &ev)) {
            GUI_Event = ev;
            if (ev.Type & MW_EVENT_BUTTON_DOWN) {
                // A press hit-tests in mode 1, so the hit control runs its own tracking before the
                // press handler sees the result.
                TControl* hit = HitControlList(w->Controls, 1, ev.X, ev.Y);
                w->LastPressed = hit;
                GUI_PressedControl = hit;
                if (w->PressHandler) w->PressHandler(hit);
            }
            if (ev.Type & MW_EVENT_KEY_DOWN) {
                if (w->KeyHandler) w->KeyHandler();
            }
            if (ev.Type & MW_EVENT_MOUSE_MOVED) {
                // With the left button held, moves keep the last pressed control; otherwise hover
                // tracking uses a mode-0 hit test.
                TControl* c = (ev.Buttons & MW_BUTTON_LEFT) ? w->LastPressed
                                                               : HitControlList(w->Controls, 0, ev.X, ev.Y);
                GUI_PressedControl = c;
                HighlightControl(c);
                if (w->MoveHandler) w->MoveHandler();
            }
            if ((w->WinFlags & WIN_CLOSEONLEAVE) && OutsideWindow(w, ev.X, ev.Y)) w->WinFlags &= ~WIN_RUNNING;
        }
    }
    MW_SetMouseLimits(0, 0, MW_SCREEN_W - 1, MW_SCREEN_H - 1);
}

int OpenWindow(TWindow* w)
{
    if (!w) return 0;
    // An open window may be opened again only with WIN_REENTER, which just counts the nesting.
    if (w->OpenCount > 0) {
        if (w->WinFlags & WIN_REENTER) {
            w->OpenCount++;
            return 1;
        }
        return 0;
    }
    w->OpenCount = 1;
    // The open callback runs before centring, so the size it leaves is the one that gets centred.
    if (w->OpenCallback) w->OpenCallback(w);
    if (w->WinFlags & WIN_CENTRE) MoveWindow(w, (MW_SCREEN_W - w->Head.W) / 2, (MW_SCREEN_H - w->Head.H) / 2);
    w->Head.State = CS_SELECTED;
    w->WinFlags |= WIN_RUNNING;
    TMwPortState saved;
    MW_SavePortState(&saved);
    HideCursor();
    if (!SaveBackground(w)) {
        // Without its background the window cannot close cleanly: it is
        // not opened at all, so it can be opened again later.
        w->OpenCount = 0;
        w->Head.State = CS_HIDDEN;
        w->WinFlags &= ~WIN_RUNNING;
        ShowCursor();
        MW_RestorePortState(&saved);
        return 0;
    }
    // The window is listed only after its background has been saved, so every listed window has
    // pixels to serve as an animation cover.
    NoteOpenWindow(w);
    PaintFrame(w);
    if (w->DrawCallback) w->DrawCallback();
    if (w->DefaultControl) MoveMouseToControl(w->DefaultControl);
    DrawControlList(w->Controls);
    ShowCursor();
    MW_RestorePortState(&saved);
    // A modeless window returns here and stays open; a modal one runs its loop and closes itself.
    if (w->Head.Kind != CTL_MODAL) return 0;
    RunModalLoop(w);
    CloseWindow(w);
    return 0;
}

int CloseWindow(TWindow* w)
{
    if (!w || w->OpenCount == 0) return 0;
    // Each nested open needs its own close, and only the last one does the work below.
    if (--w->OpenCount > 0) return 0;
    if (w->CloseCallback) w->CloseCallback(w);
    w->Head.State = CS_HIDDEN;
    w->WinFlags &= ~WIN_RUNNING;
    if (GUI_HoverControl && IsInControlList(w->Controls, GUI_HoverControl)) GUI_HoverControl = nullptr;
    ForgetOpenWindow(w);
    HideCursor();
    // The saved background is put back over the window and then released.
    if (auto* p = static_cast<TPixmap*>(w->SavedBackground)) {
        PutPixmap(p, w->Head.X, w->Head.Y);
        FreePixmap(p);
        w->SavedBackground = nullptr;
    }
    if (w->AfterCloseCallback) w->AfterCloseCallback();
    ShowCursor();
    return 1;
}

void RedrawWindow(TWindow* w, int callDraw, int resave)
{
    if (!w) return;
    TMwPortState saved;
    MW_SavePortState(&saved);
    HideCursor();
    // Re-saving grabs whatever is on screen now, which is the window itself when it is already
    // drawn.
    if (resave) SaveBackground(w);
    if (!(w->WinFlags & WIN_NOFRAME)) {
        MW_PenColor(w->BackColour);
        MW_PaintRect(w->Head.X, w->Head.Y, w->Head.X + w->Head.W, w->Head.Y + w->Head.H);
        if (w->WinFlags & WIN_PLAINFRAME) {
            MW_PenColor(static_cast<uint8_t>(GUI_FrameColour));
            MW_FrameRect(w->Head.X, w->Head.Y, w->Head.X + w->Head.W - 1, w->Head.Y + w->Head.H - 1);
        }
    }
    if (callDraw && w->DrawCallback) w->DrawCallback();
    DrawControlList(w->Controls);
    ShowCursor();
    MW_RestorePortState(&saved);
}

void ClearWindow(TWindow* w, int colour, int border)
{
    if (!w) return;
    // -1 picks the window's back colour and a 4-pixel border.
    if (colour == -1) colour = w->BackColour;
    if (border == -1) border = 4;
    TMwPortState saved;
    MW_SavePortState(&saved);
    HideCursor();
    MW_BackColor(static_cast<uint8_t>(colour));
    MW_EraseRect(w->Head.X + border, w->Head.Y + border, w->Head.X + w->Head.W - border,
                 w->Head.Y + w->Head.H - border);
    ShowCursor();
    MW_RestorePortState(&saved);
}

void WindowText(TWindow* w, int x, int y, const char* text, int colour)
{
    if (!w || !text) return;
    char line[512];
    // The text is cut to 511 characters and always terminated.
    std::strncpy(line, text, sizeof line - 1);
    line[sizeof line - 1] = 0;
    HideCursor();
    // A negative x keeps the current pen position, so the text carries on from the last draw. The
    // +1 offsets place coordinates inside the window's edge.
    if (x >= 0) MW_MoveTo(w->Head.X + x + 1, w->Head.Y + y + 1);
    MW_PenColor(static_cast<uint8_t>(colour));
    MW_BackColor(w->BackColour);
    DrawString(line);
    ShowCursor();
}

void WindowLine(TWindow* w, int x1, int y1, int x2, int y2, int colour)
{
    if (!w) return;
    HideCursor();
    MW_PenColor(static_cast<uint8_t>(colour));
    MW_MoveTo(w->Head.X + x1 + 1, w->Head.Y + y1 + 1);
    MW_LineTo(w->Head.X + x2 + 1, w->Head.Y + y2 + 1);
    ShowCursor();
}

void HideWindowControls(TWindow* w)
{
    if (!w) return;
    // Only the states change; nothing is erased or redrawn.
    for (auto* c : w->Controls->Members)
        if (c) c->State = CS_HIDDEN;
}

void FreeWindow(TWindow* w)
{
    if (!w) return;
    // The saved background is freed without being put back on screen.
    ForgetOpenWindow(w);
    FreePixmap(static_cast<TPixmap*>(w->SavedBackground));
    if (GUI_HoverControl && IsInControlList(w->Controls, GUI_HoverControl)) GUI_HoverControl = nullptr;
    FreeControlList(w->Controls);
    FreeMemory(w->Controls);
    FreeMemory(w);
    PoolGive(GUI_WindowPool);
}

void DropWindow(TWindow* w)
{
    if (!w) return;
    // Unlike CloseWindow, this resets the count at once, leaves the screen as it is, keeps the
    // window allocated and runs the close callback last.
    w->Head.State = CS_HIDDEN;
    w->WinFlags &= ~WIN_RUNNING;
    w->OpenCount = 0;
    ForgetOpenWindow(w);
    FreePixmap(static_cast<TPixmap*>(w->SavedBackground));
    w->SavedBackground = nullptr;
    if (w->CloseCallback) w->CloseCallback(w);
}

TControl* HitWindow(TWindow* w, int mode, int x, int y)
{
    if (!w || w->Head.State == CS_HIDDEN) return nullptr;
    return HitControlList(w->Controls, mode, x, y);
}
