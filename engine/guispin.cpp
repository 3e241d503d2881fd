// Spin arrows, the one-line text entry with its editor, and the scroll bar.
#include <cstdlib>
#include <cstring>

#include "engine/VEXILGUI.h"
#include "engine/guiprivate.h"
#include "engine/lowlevel.h"
#include "engine/sosui.h"
#include "engine/INTRFAC5.h"

// ---- spin arrows ----------------------------------------------------------------------

TSpinArrows* NewSpinArrows(int state, int x, int y, int w, int h, TRleImage* normal, TRleImage* upPressed,
                           TRleImage* downPressed, double* value, double step, TCallback afterUp,
                           TCallback afterDown)
{
    // calloc zeroes every field, so the hover images, the other callbacks, SavedUnder and the Text
    // strings all start null; the pool count is taken only once the allocation has succeeded.
    auto* s = static_cast<TSpinArrows*>(std::calloc(1, sizeof(TSpinArrows)));
    if (!s) return nullptr;
    InitControlHead(&s->Head, CTL_SPIN, state, x, y, w, h);
    s->NormalImage = normal;
    s->UpPressedImage = upPressed;
    s->DownPressedImage = downPressed;
    s->HitSize = 1;
    s->Value = value;
    s->Step = step;
    // Auto-repeat is on by default, so holding an arrow keeps stepping the value with the
    // accelerating delays that TrackSpinArrows uses.
    s->AutoRepeat = 1;
    s->AfterUpCallback = afterUp;
    s->AfterDownCallback = afterDown;
    // Every control made here is counted in GUI_ControlPool, and FreeSpinArrows gives the count
    // back.
    PoolTake(GUI_ControlPool);
    return s;
}

void SetSpinSaveUnder(TSpinArrows* s)
{
    // With this flag set, each DrawSpinArrows restores the area under the last image and saves the
    // area under the next one before drawing.
    if (s) s->Head.Flags |= CF_SAVEUNDER;
}
int SetSpinHoverCallback(TSpinArrows* s, TCallback routine)
{
    // These setters return 1 even when s is null.
    if (s) s->HoverCallback = routine;
    return 1;
}
int SetSpinPressCallback(TSpinArrows* s, TCallback routine)
{
    if (s) s->PressCallback = routine;
    return 1;
}
int SetSpinReleaseCallback(TSpinArrows* s, TCallback routine)
{
    if (s) s->ReleaseCallback = routine;
    return 1;
}
int SetSpinState(TSpinArrows* s, int state) { return SetControlState(reinterpret_cast<TControl*>(s), state); }
int GetSpinState(const TSpinArrows* s) { return GetControlState(reinterpret_cast<const TControl*>(s)); }

// Inert and normal share one image. Both hover images stay null until captured, and an unknown
// state gets null; a null makes DrawSpinArrows draw the plain box instead.
static TRleImage* SpinImageFor(const TSpinArrows* s, int state)
{
    switch (state) {
    case CS_INERT:
    case CS_NORMAL: return s->NormalImage;
    case CS_SPINHOVER: return s->UpHoverImage;
    case CS_SPINUP: return s->UpPressedImage;
    case CS_SPINDOWNHOVER: return s->DownHoverImage;
    case CS_SPINDOWN: return s->DownPressedImage;
    default: return nullptr;
    }
}

void SaveUnderSpin(TSpinArrows* s)
{
    if (!s) return;
    // The old saved area is freed first, so repeated calls never hold more than one.
    FreeScreenArea(s->SavedUnder);
    s->SavedUnder = nullptr;
    s->SavedImage = nullptr;
    int st = s->Head.State;
    // Only CS_NORMAL and the states numbered from CS_SPINHOVER up are saved. For anything else,
    // such as inert, both saved fields stay null.
    TRleImage* img = st == CS_NORMAL || st >= CS_SPINHOVER ? SpinImageFor(s, st) : nullptr;
    if (img) {
        s->SavedUnder = SaveUnderImage(img, s->Head.X, s->Head.Y);
        s->SavedImage = img;
    }
}

void RestoreUnderSpin(TSpinArrows* s)
{
    // Nothing is restored until a save has recorded both the area and the image that covered it.
    if (s && s->SavedUnder && s->SavedImage) RestoreUnderImage(s->SavedImage, s->Head.X, s->Head.Y, s->SavedUnder);
}

int DrawSpinArrows(TSpinArrows* s)
{
    if (!s) return -1;
    int state = GetControlState(&s->Head);
    // States ordered below CS_INERT are not drawn and report -1.
    if (state < CS_INERT) return -1;
    TMwPortState saved;
    // The port state is restored at the end, so the pen colours set below do not leak to the
    // caller.
    MW_SavePortState(&saved);
    HideCursor();
    const int x = s->Head.X, y = s->Head.Y, w = s->Head.W, h = s->Head.H;
    if (TRleImage* img = SpinImageFor(s, state)) {
        if (s->Head.Flags & CF_SAVEUNDER) {
            // Restoring before saving puts back the real background first, so the new save does
            // not capture the previous arrow image.
            RestoreUnderSpin(s);
            SaveUnderSpin(s);
        }
        DrawRleImage(img, x, y);
    } else {
        // The fallback is a filled, framed box with a line across its middle, and the pressed half
        // is filled inset by 2 pixels. For y=100 and h=20 the line is at row 110, the up fill
        // spans rows 102 to 109 and the down fill spans rows 112 to 118.
        MW_PenColor(static_cast<uint8_t>(GUI_FillColour));
        MW_PaintRect(x, y, x + w, y + h);
        MW_PenColor(static_cast<uint8_t>(GUI_FrameColour));
        MW_FrameRect(x, y, x + w, y + h);
        MW_MoveTo(x, y + h / 2);
        MW_LineTo(x + w - 1, y + h / 2);
        MW_PenColor(static_cast<uint8_t>(GUI_MarkColour));
        if (state == CS_SPINUP) MW_PaintRect(x + 2, y + 2, x + w - 2, y + h / 2 - 1);
        if (state == CS_SPINDOWN) MW_PaintRect(x + 2, y + h / 2 + 2, x + w - 2, y + h - 2);
    }
    ShowCursor();
    MW_RestorePortState(&saved);
    return 0;
}

int CaptureSpinImage(TSpinArrows* s, int x1, int y1, int x2, int y2, int state, int transparent)
{
    if (!s) return -1;
    int bits;
    // CaptureForControl may adjust the four corners and reports its own flags in bits.
    TRleImage* img = CaptureForControl(&s->Head, &x1, &y1, &x2, &y2, transparent, &bits);
    TRleImage** slot = nullptr;
    switch (state) {
    case CS_NORMAL: slot = &s->NormalImage; break;
    case CS_SPINHOVER: slot = &s->UpHoverImage; break;
    case CS_SPINUP: slot = &s->UpPressedImage; break;
    case CS_SPINDOWNHOVER: slot = &s->DownHoverImage; break;
    case CS_SPINDOWN: slot = &s->DownPressedImage; break;
    default: break;
    }
    if (slot) {
        // The old image in the slot is freed unless it is the very image just captured.
        if (*slot != img) FreeImage(*slot);
        *slot = img;
    } else {
        // A state with no slot adds 4 to the returned flags, and the capture is discarded.
        bits |= 4;
        FreeImage(img);
    }
    return bits;
}

TControl* HitSpinArrows(TSpinArrows* s, int mode, int x, int y)
{
    if (!s || GetControlState(&s->Head) == CS_HIDDEN) return nullptr;
    if (!HitBox(&s->Head, 1, x, y)) return nullptr;
    GUI_PressedControl = &s->Head;
    // The half is decided by the pointer's row. With Y=100 and H=20, rows below 110 mean up and
    // row 110 onward means down.
    GUI_SpinHalf = y < s->Head.Y + s->Head.H / 2 ? CS_SPINUP : CS_SPINDOWN;
    // Mode 1 is a press and tracks the arrows until release; any other mode only runs the hover
    // callback.
    if (mode == 1) TrackSpinArrows(s, y);
    else if (s->HoverCallback) s->HoverCallback();
    return &s->Head;
}

// Waits until the clock has moved on by d ticks or an event comes.
static void RepeatDelay(uint32_t d)
{
    // The unsigned difference stays correct even when SOSClock wraps around.
    uint32_t start = SOSClock;
    for (;;) {
        // Any event ends the wait early, so a release is noticed at once.
        if (PollGuiEvent()) return;
        if (SOSClock - start >= d) return;
        RunIdleTasks();
    }
}

void TrackSpinArrows(TSpinArrows* s, int y)
{
    HideCursor();
    s->Head.State = y < s->Head.Y + s->Head.H / 2 ? CS_SPINUP : CS_SPINDOWN;
    DrawSpinArrows(s);
    if (s->PressCallback) s->PressCallback();
    // Only button-up events are let through, so the loop below runs until the button is released.
    MW_SetEventMask(MW_EVENT_BUTTON_UP);
    // The first step happens at once. Steps 1 to 10 are each followed by a 250-tick wait, the
    // waits after steps 11 to 40 are 100 ticks, and later waits are 25 ticks.
    uint32_t d = 250;
    int n = 0;
    // GUI_Event still holds whatever was last fetched, so each pass steps once until a poll brings
    // the release.
    while (!(GUI_Event.Type & MW_EVENT_BUTTON_UP)) {
        if (s->Head.State == CS_SPINUP) {
            // A null Value pointer is allowed; then only the callbacks run.
            if (s->Value) *s->Value += s->Step;
            if (s->AfterUpCallback) s->AfterUpCallback();
        } else {
            if (s->Value) *s->Value -= s->Step;
            if (s->AfterDownCallback) s->AfterDownCallback();
        }
        if (s->AutoRepeat) {
            RepeatDelay(d);
            ++n;
            if (n == 10) d = 100;
            if (n == 40) d = 25;
        } else {
            // Without auto-repeat there is no wait: each pass polls once and steps again unless
            // the release has arrived.
            PollGuiEvent();
        }
        RunIdleTasks();
    }
    if (s->ReleaseCallback) s->ReleaseCallback();
    // Once released, the arrows go back to normal and are redrawn before the mask is reopened to
    // all events.
    s->Head.State = CS_NORMAL;
    DrawSpinArrows(s);
    MW_SetEventMask(MW_EVENT_ALL);
    ShowCursor();
}

int FreeSpinArrows(TSpinArrows* s)
{
    if (!s) return -1;
    // Clearing the hover pointer keeps the toolkit from keeping the freed control as its hover
    // control.
    if (GUI_HoverControl == &s->Head) GUI_HoverControl = nullptr;
    FreeScreenArea(s->SavedUnder);
    // The same image may be passed for several states. Each distinct pointer is freed once; for
    // example, if normal equals up-pressed, the second is skipped.
    TRleImage* imgs[5] = {s->NormalImage, s->UpPressedImage, s->UpHoverImage, s->DownPressedImage,
                          s->DownHoverImage};
    for (int i = 0; i < 5; ++i) {
        bool seen = false;
        for (int j = 0; j < i; ++j) seen = seen || imgs[j] == imgs[i];
        if (!seen) FreeImage(imgs[i]);
    }
    // The Text strings are null unless something set them, because of calloc.
    FreeMemory(s->Text.Text);
    FreeMemory(s->Text.SelectedText);
    PoolGive(GUI_ControlPool);
    FreeMemory(s);
    return 0;
}

// ---- text entry ----------------------------------------------------------------------------

TTextEntry* NewTextEntry(int state, int x, int y, int w, int h, TRleImage* normal, TRleImage* field,
                         TCallback accept, char* buffer)
{
    auto* t = static_cast<TTextEntry*>(std::calloc(1, sizeof(TTextEntry)));
    if (!t) return nullptr;
    InitControlHead(&t->Head, CTL_ENTRY, state, x, y, w, h);
    t->NormalImage = normal;
    t->FieldImage = field;
    t->AcceptCallback = accept;
    t->Buffer = buffer;
    // The length is taken from the buffer as it is at creation; a null buffer gives 0.
    t->TextLength = buffer ? static_cast<int32_t>(std::strlen(buffer)) : 0;
    PoolTake(GUI_ControlPool);
    return t;
}

void DrawTextEntry(TTextEntry* t)
{
    // With a field image set, nothing is drawn here.
    if (!t || GetControlState(&t->Head) == CS_HIDDEN || t->FieldImage) return;
    TMwPortState saved;
    MW_SavePortState(&saved);
    const int x = t->Head.X, y = t->Head.Y, w = t->Head.W, h = t->Head.H;
    HideCursor();
    MW_PenColor(static_cast<uint8_t>(GUI_FillColour));
    MW_PaintRect(x, y, x + w - 1, y + h - 1);
    MW_PenColor(static_cast<uint8_t>(GUI_FrameColour));
    MW_FrameRect(x, y, x + w - 1, y + h - 1);
    ShowCursor();
    if (t->Buffer) {
        MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
        // The text sits 5 pixels in and 7 down, the same offset EditTextEntry gives EditLine, so
        // the edited text lands over the drawn text.
        DrawText(static_cast<int16_t>(x + 5), static_cast<int16_t>(y + 7), t->Buffer,
                 static_cast<int16_t>(GUI_TextColour));
    }
    MW_RestorePortState(&saved);
}

TControl* HitTextEntry(TTextEntry* t, int mode, int x, int y)
{
    if (!t || GetControlState(&t->Head) == CS_HIDDEN || !HitBox(&t->Head, 1, x, y)) return nullptr;
    // A press first runs the edit callback, then edits the line in place; other modes only report
    // the hit.
    if (mode == 1) {
        if (t->EditCallback) t->EditCallback();
        EditTextEntry(t);
    }
    return &t->Head;
}

void SetTextEntryEditCallback(TTextEntry* t, TCallback edit)
{
    if (t) t->EditCallback = edit;
}

int EditTextEntry(TTextEntry* t)
{
    if (!t) return -1;
    const int x = t->Head.X, y = t->Head.Y;
    // The clip keeps editing inside the frame, one pixel in on every side, and is reset to the
    // whole screen afterwards.
    MW_ClipRect(x + 1, y + 1, x + t->Head.W - 2, y + t->Head.H - 2);
    // Passing -1 as the cursor colour makes EditLine use 255.
    if (t->Buffer) EditLine(x + 5, y + 7, t->Buffer, -1);
    MW_ClipRect(0, 0, MW_SCREEN_W, MW_SCREEN_H);
    // The accept callback runs whether the edit ended with Enter or with Esc.
    if (t->AcceptCallback) t->AcceptCallback();
    return 0;
}

static void Beep()
{
    Plat_SpeakerTone(1043);
    WaitTicks(20, nullptr);
    Plat_SpeakerTone(0);
}

// Each character takes an 8-pixel cell, and the cursor is an underline at row y+9. For example,
// i=3 draws from x+24 to x+32.
static void DrawEditCursor(int x, int y, int i, int colour)
{
    MW_PenColor(static_cast<uint8_t>(colour));
    MW_MoveTo(x + 8 * i, y + 9);
    MW_LineTo(x + 8 * i + 8, y + 9);
}

static void RedrawEditText(int x, int y, const char* text)
{
    // The blanks wipe 32 cells before the text is drawn again, so shortened text leaves no stale
    // characters.
    static const char blanks[] = "                                "; // 32
    MW_PenColor(static_cast<uint8_t>(GUI_FrameColour));
    MW_MoveTo(x, y);
    MW_DrawString(blanks);
    MW_MoveTo(x, y);
    MW_DrawString(text);
}

void EditLine(int x, int y, char* text, int cursorColour)
{
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    TMwPortState saved;
    MW_SavePortState(&saved);
    MW_PenColor(static_cast<uint8_t>(GUI_FrameColour));
    MW_BackColor(static_cast<uint8_t>(GUI_FillColour));
    HideCursor();
    // Only key-down events reach the loop.
    MW_SetEventMask(MW_EVENT_KEY_DOWN);
    const int cursor = cursorColour < 0 ? 255 : cursorColour;

    // The caller's text may be longer than the editor holds: take what fits.
    char work[EDIT_MAX_CHARS + 2] = {};
    std::strncpy(work, text, EDIT_MAX_CHARS);
    int len = static_cast<int>(std::strlen(work));
    // The cursor starts after the last character.
    int i = len;
    RedrawEditText(x, y, work);
    DrawEditCursor(x, y, i, cursor);
    bool accepted = false;
    for (;;) {
        if (!PollGuiEvent()) {
            // Nothing typed: rest until a key or the music's and animations' next need.
            RunIdleTasks();
            RestForIdleTasks();
            continue;
        }
        // Events other than key presses are ignored.
        if (!(GUI_Event.Type & MW_EVENT_KEY_DOWN)) {
            RunIdleTasks();
            continue;
        }
        // The character's low byte serves for printable input, and the full key code serves for
        // the editing keys.
        int c = GUI_Event.Char & 0xFF;
        int k = EventKeyCode(&GUI_Event);
        int before = i;
        bool changed = false;
        // Enter and Esc both end editing after the cursor is erased; only Enter keeps the edits.
        if (k == KEY_ENTER || k == KEY_ESC) {
            DrawEditCursor(x, y, i, GUI_FillColour);
            accepted = k == KEY_ENTER;
            break;
        }
        if (c >= 32 && c < 127) {
            // Printable characters only; DEL (127) is not one.
            if (len > EDIT_MAX_CHARS - 1) {
                Beep();
            } else {
                // The move includes the terminator. For "abc" with i=1 and len=3, the three bytes
                // "bc\0" shift to index 2 and the new character goes to index 1.
                std::memmove(work + i + 1, work + i, static_cast<size_t>(len - i + 1));
                work[i] = static_cast<char>(c);
                ++len;
                ++i;
                changed = true;
            }
        } else if (k == 0x0E08) {
            if (i == 0) {
                Beep();
            } else {
                std::memmove(work + i - 1, work + i, static_cast<size_t>(len - i + 1));
                --len;
                --i;
                changed = true;
            }
        } else if (k == 0x5300 || k == 0x53E0) {
            if (i < len) {
                std::memmove(work + i, work + i + 1, static_cast<size_t>(len - i));
                --len;
                changed = true;
            } else {
                Beep();
            }
        } else if (k == 0x4B00) {
            if (i == 0) Beep();
            else --i;
        } else if (k == 0x4D00) {
            if (i == len) Beep();
            else ++i;
        }
        // Nothing is redrawn unless the text or the cursor changed. The old cursor is erased
        // before the text is redrawn.
        if (changed || i != before) {
            DrawEditCursor(x, y, before, GUI_FillColour);
            if (changed) RedrawEditText(x, y, work);
            DrawEditCursor(x, y, i, cursor);
        }
        RunIdleTasks();
    }
    // Enter copies the edited text back into the caller's buffer. Esc clears the line and draws
    // the caller's unchanged text again.
    if (accepted) {
        std::strcpy(text, work);
    } else {
        RedrawEditText(x, y, "");
        RedrawEditText(x, y, text);
    }
    MW_SetEventMask(MW_EVENT_ALL);
    ShowCursor();
    MW_RestorePortState(&saved);
}

int FreeTextEntry(TTextEntry* t)
{
    if (!t) return -1;
    // The field and normal images may be the same pointer, which is then freed only once.
    if (t->FieldImage != t->NormalImage) FreeImage(t->FieldImage);
    FreeImage(t->NormalImage);
    FreeMemory(t->Text.Text);
    FreeMemory(t->Text.SelectedText);
    PoolGive(GUI_ControlPool);
    FreeMemory(t);
    return 0;
}

// ---- scroll bar -------------------------------------------------------------------------------

TScrollBar* NewScrollBar(int x, int y, int w, int h, int horizontal, TCallback line, TCallback page)
{
    auto* s = static_cast<TScrollBar*>(std::calloc(1, sizeof(TScrollBar)));
    if (!s) return nullptr;
    // A bar given no thickness gets 10 pixels across.
    if (!horizontal && w == 0) w = 10;
    if (horizontal && h == 0) h = 10;
    InitControlHead(&s->Head, CTL_SCROLLBAR, CS_SELECTED, x, y, w, h);
    s->LineCallback = line;
    s->PageCallback = page;
    s->Horizontal = static_cast<uint8_t>(horizontal);
    s->Minimum = 1;
    s->Maximum = 100;
    // The track holds the height minus both arrow boxes and the thumb, each w tall. For w=10 and
    // h=100, that is 100-30+1 = 71.
    s->TrackLength = static_cast<int16_t>(h - 3 * w + 1);
    s->Range = 100;
    s->LineStep = 1;
    s->PageStep = 10;
    // -1 marks a thumb not drawn yet; EraseScrollThumb and TrackScrollBar then compute its place.
    s->ThumbTop = -1;
    s->Position = 1;
    s->FrameColour = 255;
    s->BackColour = 0;
    s->ThumbColour = 255;
    s->FourthColour = 255;
    // Line steps repeat with no wait, while page steps wait 250 ticks between repeats.
    s->LineRepeatDelay = 0;
    s->PageRepeatDelay = 250;
    PoolTake(GUI_ControlPool);
    return s;
}

void SetScrollRange(TScrollBar* s, int32_t maximum)
{
    if (!s) return;
    s->Maximum = maximum;
    // The range counts the positions from Minimum to maximum. With Minimum 1 and maximum 50 the
    // range is 50, and the position restarts at 1.
    s->Range = static_cast<int16_t>(maximum - s->Minimum + 1);
    s->Position = 1;
}

void SetScrollSteps(TScrollBar* s, int32_t line, int32_t page)
{
    if (!s) return;
    s->LineStep = line;
    s->PageStep = page;
}

void SetScrollBarColours(TScrollBar* s, int frame, int back, int thumb, int fourth)
{
    if (!s) return;
    s->FrameColour = static_cast<uint8_t>(frame);
    s->BackColour = static_cast<uint8_t>(back);
    s->ThumbColour = static_cast<uint8_t>(thumb);
    s->FourthColour = static_cast<uint8_t>(fourth);
}

// Positions map onto the track below the top arrow box, which starts at Y+W. With Y=0, W=10,
// TrackLength 71, Range 100 and p=50, the offset is 50*71/100=35, giving 45. The ends map
// directly, and middle offsets are clamped to 1..TrackLength; the 64-bit product avoids overflow.
int ScrollThumbTop(const TScrollBar* s, int32_t p)
{
    const int base = s->Head.Y + s->Head.W;
    if (p <= 1) return base;
    if (p >= s->Maximum) return base + s->TrackLength - 1;
    int t = s->Range ? static_cast<int>(static_cast<int64_t>(p) * s->TrackLength / s->Range) : 1;
    if (t < 1) t = 1;
    if (t > s->TrackLength) t = s->TrackLength;
    return base + t;
}

void DrawScrollThumb(TScrollBar* s)
{
    int top = ScrollThumbTop(s, s->Position);
    MW_PenColor(s->ThumbColour);
    // The thumb is a square W tall, inset one pixel from each side; its top is kept for later
    // erasing and scrolling.
    MW_PaintRect(s->Head.X + 1, top, s->Head.X + s->Head.W - 1, top + s->Head.W);
    s->ThumbTop = static_cast<int16_t>(top);
}

static void EraseScrollThumb(TScrollBar* s)
{
    int top = s->ThumbTop >= 0 ? s->ThumbTop : ScrollThumbTop(s, s->Position);
    MW_PenColor(s->BackColour);
    MW_PaintRect(s->Head.X + 1, top, s->Head.X + s->Head.W - 1, top + s->Head.W);
}

void SetScrollPosition(TScrollBar* s, int32_t p)
{
    if (!s) return;
    TMwPortState saved;
    MW_SavePortState(&saved);
    HideCursor();
    // A hidden bar only takes the new position, with nothing drawn.
    if (s->Head.State != CS_HIDDEN) EraseScrollThumb(s);
    s->Position = p;
    if (s->Head.State != CS_HIDDEN) DrawScrollThumb(s);
    ShowCursor();
    MW_RestorePortState(&saved);
}

void DrawScrollBar(TScrollBar* s)
{
    if (!s || GetControlState(&s->Head) == CS_HIDDEN) return;
    TMwPortState saved;
    MW_SavePortState(&saved);
    HideCursor();
    const int x = s->Head.X, y = s->Head.Y, w = s->Head.W, h = s->Head.H;
    MW_PenColor(s->BackColour);
    MW_PaintRect(x, y, x + w - 1, y + h - 1);
    MW_PenColor(s->FrameColour);
    MW_FrameRect(x, y, x + w - 1, y + h - 1);
    // These two lines close off the top and bottom arrow boxes.
    MW_MoveTo(x, y + w - 1);
    MW_LineTo(x + w - 1, y + w - 1);
    MW_MoveTo(x, y + h - w);
    MW_LineTo(x + w - 1, y + h - w);
    DrawScrollThumb(s);
    ShowCursor();
    MW_RestorePortState(&saved);
}

TControl* HitScrollBar(TScrollBar* s, int mode, int x, int y)
{
    if (!s || GetControlState(&s->Head) == CS_HIDDEN || !HitBox(&s->Head, 1, x, y)) return nullptr;
    // Only mode 1 tracks the bar; other modes just report the hit.
    if (mode == 1) TrackScrollBar(s, y);
    return &s->Head;
}

// Moves the thumb to the position's place by scrolling the track's pixels.
static void MoveThumb(TScrollBar* s)
{
    // Scrolling the track area by dy carries the thumb's pixels along, with BackColour set as the
    // background colour. For example, a thumb at 45 moving to 55 scrolls by 10.
    int top = ScrollThumbTop(s, s->Position);
    int dy = top - s->ThumbTop;
    if (dy == 0) return;
    const int x = s->Head.X, y0 = s->Head.Y, w = s->Head.W, h = s->Head.H;
    MW_BackColor(s->BackColour);
    MW_ScrollRect(x + 1, y0 + w, x + w - 1, y0 + h - w, 0, dy);
    s->ThumbTop = static_cast<int16_t>(top);
}

void TrackScrollBar(TScrollBar* s, int y)
{
    TMwPortState saved;
    MW_SavePortState(&saved);
    const int x = s->Head.X, y0 = s->Head.Y, w = s->Head.W, h = s->Head.H;
    MW_BackColor(s->BackColour);
    // Drawing is clipped to the track while the bar is tracked; runUnclipped lifts the clip around
    // each callback and then sets it again.
    MW_ClipRect(x + 1, y0 + w, x + w - 1, y0 + h - w);
    MW_SetEventMask(MW_EVENT_BUTTON_UP);
    MW_HideCursor();
    // The thumb's place must be known before the press row can be compared with it.
    if (s->ThumbTop < 0) s->ThumbTop = static_cast<int16_t>(ScrollThumbTop(s, s->Position));
    auto runUnclipped = [&](TCallback cb) {
        MW_ClipRect(0, 0, MW_SCREEN_W, MW_SCREEN_H);
        cb();
        MW_ClipRect(x + 1, y0 + w, x + w - 1, y0 + h - w);
    };
    // The part is chosen from the press row y for the whole hold, and each pass acts once until a
    // poll brings the button-up event.
    while (!(GUI_Event.Type & MW_EVENT_BUTTON_UP)) {
        int32_t old = s->Position;
        // Top arrow: the line callback runs only when the position actually fell, so a bar already
        // at Minimum calls nothing.
        if (y < y0 + w) {
            s->Position -= s->LineStep;
            if (s->Position < s->Minimum) s->Position = s->Minimum;
            MoveThumb(s);
            GUI_ScrollPart = 0;
            if (s->Position < old && s->LineCallback) runUnclipped(s->LineCallback);
        } else if (y < s->ThumbTop) {
            GUI_ScrollPart = 1;
            if (s->PageCallback) {
                runUnclipped(s->PageCallback);
            } else {
                s->Position -= s->PageStep;
                if (s->Position < s->Minimum) s->Position = s->Minimum;
                MoveThumb(s);
            }
        } else if (y <= s->ThumbTop + w - 1) {
            // On the thumb: nothing.
        } else if (y < y0 + h - w - 1) {
            // Below the thumb, down to the bottom arrow box, the bar pages forward in the same
            // way.
            GUI_ScrollPart = 2;
            if (s->PageCallback) {
                runUnclipped(s->PageCallback);
            } else {
                s->Position += s->PageStep;
                if (s->Position > s->Maximum) s->Position = s->Maximum;
                MoveThumb(s);
            }
        } else {
            // Bottom arrow: the position steps forward, clamped at Maximum, and the callback runs
            // only on a real move.
            s->Position += s->LineStep;
            if (s->Position > s->Maximum) s->Position = s->Maximum;
            MoveThumb(s);
            GUI_ScrollPart = 3;
            if (s->Position > old && s->LineCallback) runUnclipped(s->LineCallback);
        }
        // Parts 0 and 3 are the arrows and use the line delay; parts 1 and 2 use the page delay. A
        // zero delay means a single poll per pass.
        int32_t delay = (GUI_ScrollPart == 0 || GUI_ScrollPart == 3) ? s->LineRepeatDelay : s->PageRepeatDelay;
        if (delay > 0) {
            uint32_t start = SOSClock;
            for (;;) {
                if (PollGuiEvent()) break;
                if (SOSClock - start >= static_cast<uint32_t>(delay)) break;
                RunIdleTasks();
            }
        } else {
            PollGuiEvent();
        }
        RunIdleTasks();
    }
    MW_SetEventMask(MW_EVENT_ALL);
    MW_ClipRect(0, 0, MW_SCREEN_W, MW_SCREEN_H);
    MW_RestorePortState(&saved);
    MW_ShowCursor();
}

int FreeScrollBar(TScrollBar* s)
{
    if (!s) return -1;
    FreeMemory(s->Text.Text);
    FreeMemory(s->Text.SelectedText);
    PoolGive(GUI_ControlPool);
    FreeMemory(s);
    return 0;
}
