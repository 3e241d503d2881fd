// The mouse cursor: the graphics kit's shapes, or a sprite cursor the
// toolkit draws itself from run-length images. Hide and show nest.
#include <cstdlib>

#include "engine/VEXILGUI.h"
#include "engine/INTRFAC5.h"
#include "engine/lowlevel.h"
#include "engine/sosui.h"

TCursorSet* GUI_CursorSets[8] = {};
uint8_t GUI_SoftCursor = 0;
// Zero means the sprite cursor is visible. HideCursor counts down and ShowCursor counts up, both
// wrapping in eight bits. The starting value of 255 is one hide deep, so the first ShowCursor
// brings it to 0 and draws.
uint8_t GUI_CursorHideCount = 255;
uint8_t GUI_CursorShape = 0;
int32_t GUI_DefaultCursor = -1;
uint8_t GUI_CursorShapesOn = 1;
uint8_t GUI_CursorBusyShown = 0;
int32_t GUI_CursorAnimDelay = 67;
uint8_t GUI_CursorAnimForward = 1;
uint32_t GUI_CursorNextAnim = 0;
uint8_t GUI_CursorCurrentSet = 0;
uint16_t GUI_CursorCurrentFrame = 0;
TMwRect GUI_CursorRect = {-1, -1, -1, -1};
int32_t GUI_LastCursorShape = 0;

TCursorFrame* CurrentCursorFrame()
{
    // Masking with 7 keeps the index inside the eight-slot table.
    TCursorSet* set = GUI_CursorSets[GUI_CursorCurrentSet & 7];
    // A set holds eight frame slots, so a frame index of 8 or more yields no frame.
    if (!set || GUI_CursorCurrentFrame >= 8) return nullptr;
    return set->Frames[GUI_CursorCurrentFrame];
}

static void DrawCurrentAtMouse()
{
    TCursorSet* set = GUI_CursorSets[GUI_CursorCurrentSet & 7];
    TCursorFrame* f = CurrentCursorFrame();
    if (!set || !f) return;
    // The hot spot is subtracted so that the set's hot spot, not the frame's corner, lands on the
    // mouse point.
    DrawCursorFrame(f, GUI_Event.X - set->HotX, GUI_Event.Y - set->HotY);
    GUI_CursorRect = f->Rect;
}

static void EraseCurrent()
{
    if (TCursorFrame* f = CurrentCursorFrame()) EraseCursorFrame(f);
    // A rectangle of all -1 records that no cursor is on screen.
    GUI_CursorRect = TMwRect{-1, -1, -1, -1};
}

void SetSoftwareCursor(int n)
{
    // Only 1 turns the sprite cursor on; any other value turns it off.
    GUI_SoftCursor = n == 1 ? 1 : 0;
}

void HideCursor()
{
    if (!GUI_SoftCursor) {
        MW_HideCursor();
        return;
    }
    // Pixels are erased only when the count leaves 0. Nested hides only count, for example 0 to
    // 255 erases, then 255 to 254 does not.
    uint8_t was = GUI_CursorHideCount;
    GUI_CursorHideCount = static_cast<uint8_t>(GUI_CursorHideCount - 1);
    if (was == 0) EraseCurrent();
}

void ShowCursor()
{
    if (!GUI_SoftCursor) {
        MW_ShowCursor();
        return;
    }
    // Showing while already visible is ignored, so extra ShowCursor calls cannot build up a debt
    // of shows.
    if (GUI_CursorHideCount == 0) return;
    GUI_CursorHideCount = static_cast<uint8_t>(GUI_CursorHideCount + 1);
    // Drawing happens only on reaching 0. From 254, two shows go to 255 and then to 0, and only
    // the second draws.
    if (GUI_CursorHideCount == 0) DrawCurrentAtMouse();
}

void MoveCursor(int x, int y)
{
    // The sprite moves only while visible, but the graphics kit's cursor is moved in both modes.
    if (GUI_SoftCursor && GUI_CursorHideCount == 0) {
        TCursorSet* set = GUI_CursorSets[GUI_CursorCurrentSet & 7];
        if (TCursorFrame* f = CurrentCursorFrame()) {
            MoveCursorFrame(f, x - set->HotX, y - set->HotY);
            GUI_CursorRect = f->Rect;
        }
    }
    MW_MoveCursor(x, y);
}

void SetCursorShape(int n)
{
    // With shapes switched off the whole call is ignored, including GUI_LastCursorShape.
    if (!GUI_CursorShapesOn) return;
    GUI_CursorShape = static_cast<uint8_t>(n);
    if (GUI_SoftCursor) {
        // The busy shape hands over to the graphics kit's cursor. The sprite is hidden and the
        // soft flag cleared, so that later calls go to the kit. GUI_CursorBusyShown marks the
        // hand-over for the next SetCursorShape.
        if (n == CURSOR_BUSY) {
            HideCursor();
            GUI_SoftCursor = 0;
            MW_SelectCursor(CURSOR_BUSY);
            MW_ShowCursor();
            GUI_CursorBusyShown = 1;
        } else if (n != 0) {
            GUI_CursorCurrentSet = static_cast<uint8_t>(n & 7);
        }
        GUI_CursorCurrentFrame = 0;
    } else if (GUI_CursorBusyShown) {
        // The sprite set from before the busy cursor comes back; n is not applied.
        MW_HideCursor();
        MW_SelectCursor(0);
        GUI_SoftCursor = 1;
        // This undoes the HideCursor made when the busy cursor took over. The count returns to
        // where it was, redrawing if it reaches 0.
        ShowCursor();
        GUI_CursorBusyShown = 0;
    } else {
        MW_SelectCursor(n);
    }
    GUI_LastCursorShape = n;
}

void SetDefaultCursor(int n)
{
    GUI_DefaultCursor = n;
}

void SetCursorColours(int foreground, int background)
{
    // Colours apply only to the graphics kit's cursor.
    if (!GUI_SoftCursor) MW_SetCursorColors(foreground, background);
}

TCursorFrame* NewCursorFrame(int w, int h)
{
    // calloc leaves Drawn, SavedUnder and the other fields zero, and the Rect sits at the origin
    // until the frame is placed.
    auto* f = static_cast<TCursorFrame*>(std::calloc(1, sizeof(TCursorFrame)));
    if (!f) return nullptr;
    f->W = static_cast<int16_t>(w);
    f->H = static_cast<int16_t>(h);
    f->Rect = TMwRect{0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h)};
    return f;
}

int DefineCursorSet(int n, int hotX, int hotY, int frameCount, TCursorFrame* first)
{
    // Returns 0 for a slot outside 0–7 or a failed allocation, and 1 on success.
    if (n < 0 || n > 7) return 0;
    if (!GUI_CursorSets[n]) {
        GUI_CursorSets[n] = static_cast<TCursorSet*>(std::calloc(1, sizeof(TCursorSet)));
        if (!GUI_CursorSets[n]) return 0;
    }
    TCursorSet* set = GUI_CursorSets[n];
    // All eight slots are cleared and only the first frame is stored. Further frames go in through
    // SetCursorSetFrame.
    for (auto*& f : set->Frames) f = nullptr;
    set->Frames[0] = first;
    set->HotX = static_cast<int16_t>(hotX);
    set->HotY = static_cast<int16_t>(hotY);
    set->FrameCount = static_cast<uint8_t>(frameCount);
    GUI_CursorCurrentFrame = 0;
    // Redefining a set restarts the animation from frame 0 and from the current clock.
    GUI_CursorNextAnim = SOSClock;
    return 1;
}

int SetCursorSetFrame(int n, int i, TCursorFrame* frame)
{
    if (n < 0 || n > 7 || !GUI_CursorSets[n] || i < 0 || i > 7) return 0;
    GUI_CursorSets[n]->Frames[i] = frame;
    return 1;
}

static void PlaceFrame(TCursorFrame* f, int x, int y)
{
    f->X = static_cast<int16_t>(x);
    f->Y = static_cast<int16_t>(y);
    // Right and bottom are x+W and y+H, one past the last pixel.
    f->Rect = TMwRect{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + f->W),
                      static_cast<int16_t>(y + f->H)};
}

void DrawCursorFrame(TCursorFrame* f, int x, int y)
{
    // An already drawn frame is skipped so that its saved background is not overwritten with
    // cursor pixels.
    if (!f || f->Drawn) return;
    PlaceFrame(f, x, y);
    f->SavedUnder = SaveUnderImage(f->Image, x, y);
    DrawRleImage(f->Image, x, y);
    f->Drawn = 1;
}

void EraseCursorFrame(TCursorFrame* f)
{
    if (!f) return;
    // The background is restored only if the frame was drawn and something was saved. The saved
    // area is released and Drawn cleared either way.
    if (f->Drawn && f->SavedUnder) RestoreUnderImage(f->Image, f->X, f->Y, f->SavedUnder);
    FreeScreenArea(f->SavedUnder);
    f->SavedUnder = nullptr;
    f->Drawn = 0;
}

void MoveCursorFrame(TCursorFrame* f, int x, int y)
{
    if (!f) return;
    // An undrawn frame only takes the new position, so it appears there when next drawn.
    if (!f->Drawn) {
        PlaceFrame(f, x, y);
        return;
    }
    EraseCursorFrame(f);
    DrawCursorFrame(f, x, y);
}

void ClearCursorSets()
{
    // Pointers are dropped without being freed. FreeCursorSets frees the sets and also turns the
    // sprite cursor off.
    for (auto*& s : GUI_CursorSets) s = nullptr;
}

void FreeCursorSets()
{
    for (auto*& s : GUI_CursorSets) {
        FreeMemory(s);
        s = nullptr;
    }
    GUI_SoftCursor = 0;
}

void StepCursorAnimation()
{
    TCursorSet* set = GUI_CursorSets[GUI_CursorCurrentSet & 7];
    // Animation runs only for a set with frames while the sprite cursor is on and visible.
    // GUI_CursorNextAnim is not checked here.
    if (!set || set->FrameCount == 0 || !GUI_SoftCursor || GUI_CursorHideCount != 0) return;
    EraseCurrent();
    if (GUI_CursorAnimForward) {
        GUI_CursorCurrentFrame = static_cast<uint16_t>(GUI_CursorCurrentFrame + 1);
        // Forward play wraps. With FrameCount 3, frame 2 steps to 3, which resets to 0.
        if (GUI_CursorCurrentFrame >= set->FrameCount) GUI_CursorCurrentFrame = 0;
    } else {
        // Backward play wraps from frame 0 to FrameCount-1, for example 2 when there are three
        // frames.
        GUI_CursorCurrentFrame = GUI_CursorCurrentFrame == 0 ? static_cast<uint16_t>(set->FrameCount - 1)
                                                             : static_cast<uint16_t>(GUI_CursorCurrentFrame - 1);
    }
    DrawCurrentAtMouse();
    // The next step is due GUI_CursorAnimDelay clock ticks after now.
    GUI_CursorNextAnim = SOSClock + static_cast<uint32_t>(GUI_CursorAnimDelay);
}
