// Hot keys and the developer tools behind them.
#include "game/hotkeys.h"

#include "shell/crosshair.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "advisors/advcalls.h"
#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "engine/lowlevel.h"
#include "shell/msgbox.h"
#include "engine/pcx.h"
#include "engine/timers.h"
#include "platform/dos.h"
#include "platform/plat.h"
#include "sectors/hubcalls.h"
#include "sectors/AIDBOX.h"
#include "sectors/BUDGET1.h"
#include "sectors/MAPVIEW1.h"
#include "sectors/WARROOM.h"
#include "advisors/ADVISOR1.h"
#include "traitor/investigate.h"
#include "sectors/VORTEX1.h"
#include "sectors/sectorbar.h"
#include "sim/CRISIS.h"
#include "sectors/sectorservices.h"
#include "platform/fatal.h"
#include "game/ENTRANC1.h"
#include "game/NIMBRA.h"
#include "game/SYSTEM1.h"
#include "game/debugmenu.h"
#include "traitor/VRELL.h"
#include "game/gameover.h"
#include "shell/gamestate.h"
#include "game/login.h"
#include "game/startmenu.h"
#include "sim/ACTIONS.h"
#include "traitor/INTRUDE.h"

// Two test-animation names, one per test, filled by FlcTestEnter from the entry dialog's text; the
// replay keys play whatever name was last entered here without asking again.
char DEV_FlicTestName[2][120];
// Holds the animation only while PlayTestFlic is playing it; it is null before opening and again
// after closing.
TFlic* DEV_TestFlic = nullptr;
// The capture dialog's text entry writes the typed name here; it is cleared before the dialog
// opens, and CapturePathFor reduces it to a file name.
char DEV_CaptureName[52];

// Maps speed 1 to 2.0 and speed 2 to 6.0; anything else, including 0, gives 0.0. ClockSpeedDialog
// divides 1000 by this only when the speed is above 0, giving a flic speed of 500 for speed 1 and
// 166 for speed 2.
double ClockSpeedFactor(int16_t speed) { return speed == 1 ? 2.0 : speed == 2 ? 6.0 : 0.0; }

// ---- statement test --------------------------------------------------------------

static void StatementTest()
{
    // Shows 24 statements from set 0, then 99 from set 1, one condemnation after another, all for
    // the U.S.
    for (int16_t i = 0; i < 24; i++)
        ShowCondemnation(37, US_COUNTRY, CondemnationStatement(US_COUNTRY, 0, i));
    for (int16_t i = 0; i < 99; i++) // empty entries show nothing
        ShowCondemnation(37, US_COUNTRY, CondemnationStatement(US_COUNTRY, 1, i));
}

// ---- animation tests ------------------------------------------------------------

static void PlayTestFlic(int test, bool hideCursor)
{
    // Test animations take the buffer size of the fifth stream setting.
    const TFlicStreamSetting& s = GameConfig.FlicSettings[4];
    DEV_TestFlic = OpenFlic(DEV_FlicTestName[test], 2, s.BufferBytes, 1.5f);
    // When the file cannot be opened, nothing plays and DEV_TestFlic stays null.
    if (!DEV_TestFlic)
        return;
    // The entry-dialog path hides the cursor during playback; the replay keys leave it shown.
    if (hideCursor) HideCursor();
    PlayFlicToEnd(DEV_TestFlic);
    if (hideCursor) ShowCursor();
    // The flic is closed and the pointer nulled in that order, so the global never points at a
    // closed flic.
    CloseFlic(DEV_TestFlic);
    DEV_TestFlic = nullptr;
}

static void FlcTestEnter(int test)
{
    // The typed text is copied with truncation to 119 characters, then the shared entry text is
    // emptied so the next dialog starts blank.
    std::snprintf(DEV_FlicTestName[test], sizeof DEV_FlicTestName[test], "%s", DEV_EntryText);
    DEV_EntryText[0] = 0;
    PlayTestFlic(test, true);
}

// These are the accept callbacks that HandleHotKey hands to ShowEntryDialog, one per test slot.
void FlcTest1_ENTER() { FlcTestEnter(0); }
void FlcTest2_ENTER() { FlcTestEnter(1); }

// ---- clock speed dialog ----------------------------------------------------------

void ClockSpeedDialog()
{
    // Borrows the shared notice window, resizes it for this dialog and puts its original size back
    // before returning.
    TWindow* w = VORTEX_NoticeWindow;
    if (!w)
        return;
    // A running window is closed first so that the resize and reopen draw it fresh.
    if (TestWindowFlags(w, WIN_RUNNING))
        CloseWindow(w);
    // The caller's size, restored after the confirmation closes.
    int width = w->Head.W, height = w->Head.H;
    ResizeControl(&w->Head, 404, 78);
    OpenWindow(w);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    static const char* const names[3] = {"CLOCK IS STOPPED", "1 Hour per Second", "2 Hours per Second"};
    char line[80];
    // Any stored speed outside 0..2 is shown as stopped, which keeps the names index in bounds.
    int16_t speed = GameState.ClockSpeed >= 0 && GameState.ClockSpeed <= 2 ? GameState.ClockSpeed : 0;
    std::snprintf(line, sizeof line, "Current Simulation Speed: %s", names[speed]);
    HideCursor();
    WindowText(w, 14, 14, line, 20);
    WindowText(w, 14, 24, "To Change the Simulation Speed, press 0 thru 2:", 255);
    WindowText(w, 14, 34, "    0) KILL CLOCK", 255);
    WindowText(w, 14, 44, "    1) 1 Hour", 255);
    WindowText(w, 14, 54, "    2) 2 Hours", 255);
    ShowCursor();
    int c = 0;
    // Only the low byte of each key counts; every key other than '0', '1' or '2' is ignored, and
    // the dialog does not return until one of them is pressed.
    do {
        c = WaitKey() & 0xFF;
    } while (c < '0' || c > '2');
    // For example '2' gives speed 2, factor 6.0 and ClockOn true, while '0' gives speed 0, factor
    // 0.0 and ClockOn false.
    GameState.ClockSpeed = int16_t(c - '0');
    double factor = ClockSpeedFactor(GameState.ClockSpeed);
    GameState.ClockOn = c != '0';
    HideCursor();
    CloseWindow(w);
    // The confirmation window's width for each speed; the index is in range because ClockSpeed was
    // just set from a digit 0..2.
    static const int widths[3] = {212, 348, 356};
    ResizeControl(&w->Head, widths[GameState.ClockSpeed], 38);
    SetWindowColours(w, 2);
    OpenWindow(w);
    if (GameState.ClockOn) {
        WindowText(w, 14, 14, "Clock has been set to", 20);
        // Gives "1 Hour per Second." or "2 Hours per Second.", drawn to the right of the fixed
        // text at x 190.
        std::snprintf(line, sizeof line, "%d Hou%s per Second.", GameState.ClockSpeed,
                      GameState.ClockSpeed > 1 ? "rs" : "r");
        WindowText(w, 190, 14, line, 20);
    } else {
        WindowText(w, 14, 14, "Clock has been stopped.", 20);
    }
    ShowCursor();
    // The confirmation stays up for five seconds before the window is closed and resized back.
    WaitSeconds(5.0f);
    CloseWindow(w);
    ResizeControl(&w->Head, width, height);
    int32_t code = GameState.ScreenCode;
    // The running animation is retimed only on screen codes 201 to 203, and only when a current
    // flic exists.
    if (code >= 201 && code <= 203 && CurFlic) {
        if (GameState.ClockSpeed > 0) {
            // Speed 1 gives 1000 / 2.0 = 500 and speed 2 gives 1000 / 6.0, truncated to 166.
            SetFlicSpeed(CurFlic, int32_t(1000.0 / factor));
            CurFlic->NextStepTime = 0;
            CurFlic->IsPlaying = 1;
            // The clock is marked running only while neither the summary nor the map filter panel
            // is open; stopping the clock halts the flic but leaves this flag as it was.
            if (!SUM_Active && !MAP_FilterPanelOpen)
                GameState.ClockIsRunning = 1;
        } else {
            SetFlicSpeed(CurFlic, 0);
            CurFlic->IsPlaying = 0;
        }
    }
}

// ---- screen capture ---------------------------------------------------------------

static TWindow* g_captureWindow = nullptr;

// Toggles the running flag of the capture window; once the window has been freed and the pointer
// nulled, this does nothing.
void ScreenCapture_CLOSE(TControl*)
{
    if (g_captureWindow)
        ToggleWindowFlags(g_captureWindow, WIN_RUNNING);
}

void ScreenCaptureDialog()
{
    // The software cursor is turned off while the palette and dialog are set up, then turned back
    // on afterwards.
    uint8_t soft = GUI_SoftCursor;
    if (soft) {
        HideCursor();
        SetSoftwareCursor(0);
        ShowCursor();
    }
    // Palette entries 0 and 1 are saved, set to black and white while the dialog is built, and
    // written back once it is open.
    TMwPaletteEntry saved[2];
    MW_ReadPalette(0, 2, saved);
    TMwPaletteEntry bw[2] = {{0, 0, 0}, {0xFF00, 0xFF00, 0xFF00}};
    MW_WritePalette(0, 2, bw);
    GUI_FillColour = 0;
    SetCursorColours(1, 0);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_BASELINE);
    // The timed waits open this dialog with only presses and keys let
    // through; its close button waits for the release, so let it come.
    int callerMask = MW_GetEventMask();
    // The caller's mask is put back as the last step.
    MW_SetEventMask(MW_EVENT_ALL);
    // When the window cannot be made, the wait and the save below still run, with whatever name is
    // already in the buffer.
    g_captureWindow = NewWindow(100, 200, 300, 50, 1, nullptr, nullptr);
    if (g_captureWindow) {
        TPushButton* b = NewPushButton(CS_NORMAL, 10, 40, 10, 10, nullptr, nullptr, ScreenCapture_CLOSE);
        TTextEntry* e = NewTextEntry(CS_NORMAL, 10, 10, 280, 22, nullptr, nullptr, nullptr, DEV_CaptureName);
        AddToWindow(g_captureWindow, &b->Head);
        AddToWindow(g_captureWindow, &e->Head);
        // The name is cleared before opening, so a dialog closed without typing saves nothing.
        DEV_CaptureName[0] = 0;
        OpenWindow(g_captureWindow);
    }
    if (soft) {
        HideCursor();
        SetSoftwareCursor(1);
        ShowCursor();
    }
    GUI_FrameColour = 255;
    SetCursorColours(255, 0);
    MW_WritePalette(0, 2, saved);
    // The crosshair is drawn at the same spot and mode before the wait and again after it, with
    // the cursor hidden in between.
    bool crosshair = GameState.CrosshairDrawn;
    if (crosshair) {
        HideCursor();
        DrawMapCrosshair(GameState.CrosshairX, GameState.CrosshairY, 2);
    }
    WaitKeyOrClick(0);
    // Cursor tracking is turned off and the mouse parked at 0,0 before the screen is saved;
    // tracking is turned back on afterwards.
    MW_TrackCursor(0);
    MoveMouseTo(0, 0);
    // An empty name skips the save.
    if (DEV_CaptureName[0]) {
        // Only a plain name, written into the captures folder.
        char path[80];
        // 80 bytes hold "captures\", at most 8 name characters and ".pcx".
        CapturePathFor(DEV_CaptureName, path, sizeof path);
        SaveScreenPcx(nullptr, path);
    }
    if (crosshair) {
        DrawMapCrosshair(GameState.CrosshairX, GameState.CrosshairY, 2);
        ShowCursor();
    }
    MW_TrackCursor(1);
    if (g_captureWindow) {
        // Freeing the window and nulling the pointer means a late close callback finds no window.
        FreeWindow(g_captureWindow);
        g_captureWindow = nullptr;
    }
    MW_SetEventMask(callerMask);
}

// ---- palette viewer -----------------------------------------------------------------

void BrightenPalette(const uint16_t* start, uint16_t* out, int32_t percent)
{
    // Walks 256 entries of three 16-bit channels. Each entry is scaled by its brightest channel m,
    // so the ratios between channels are kept. Percent 100, or a black entry, is copied unchanged.
    for (int i = 0; i < 256; i++) {
        const uint16_t* v = start + 3 * i;
        int32_t m = v[0] > v[1] ? v[0] : v[1];
        if (v[2] > m) m = v[2];
        if (percent == 100 || m == 0) {
            std::memcpy(out + 3 * i, v, 3 * sizeof(uint16_t));
            continue;
        }
        // For v = (32768, 16384, 0) at 150: m = 32768 and d = 16384, giving (49152, 24576, 0). At
        // 300, d = 65536 is capped to 32767, giving (65535, 32767, 0).
        int64_t d = int64_t(percent - 100) * m / 100;
        // The cap keeps the brightest channel at 65535 at most. Percent 0 gives d = -m, so every
        // channel becomes 0; lower percents are clamped at 0.
        if (d > 65535 - m) d = 65535 - m;
        for (int k = 0; k < 3; k++) {
            int64_t c = v[k] + d * v[k] / m;
            out[3 * i + k] = uint16_t(c < 0 ? 0 : c > 65535 ? 65535 : c);
        }
    }
}

// Turns flat r,g,b triples into palette entries and loads all 256 at once.
static void WritePalette16(const uint16_t* p)
{
    TMwPaletteEntry e[256];
    for (int i = 0; i < 256; i++)
        e[i] = TMwPaletteEntry{p[3 * i], p[3 * i + 1], p[3 * i + 2]};
    MW_WritePalette(0, 256, e);
}

void PaletteViewer()
{
    // start keeps the palette as it was when the viewer opened, and every brightness is computed
    // from it; work is the copy now shown and reported.
    TMwPaletteEntry e[256];
    MW_ReadPalette(0, 256, e);
    uint16_t start[768], work[768];
    for (int i = 0; i < 256; i++) {
        start[3 * i] = e[i].red;
        start[3 * i + 1] = e[i].green;
        start[3 * i + 2] = e[i].blue;
    }
    std::memcpy(work, start, sizeof work);
    // The current brightness percent; it has no bounds.
    int32_t p = 100;
    TWindow* w = NewWindow(50, 50, 312, 332, 0, nullptr, nullptr);
    // When the window cannot be created, the viewer returns without changing anything.
    if (!w)
        return;
    OpenWindow(w);
    HideCursor();
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
    WindowText(w, 156, 14, "Left Click for Info", 255);
    // The percent signs are drawn as they stand.
    WindowText(w, 156, 308, "100%%", 255);
    // A 16 by 16 grid of 15-pixel swatches on a 17-pixel pitch, starting 20,30 inside the window;
    // row r, column k shows palette index 16*r+k.
    for (int r = 0; r < 16; r++)
        for (int k = 0; k < 16; k++) {
            MW_PenColor(16 * r + k);
            int x = w->Head.X + 20 + 17 * k, y = w->Head.Y + 30 + 17 * r;
            MW_PaintRect(x, y, x + 15, y + 15);
        }
    ShowCursor();
    // Idle tasks run on every pass; the loop ends on a right click, or on a quit request when no
    // event is waiting.
    for (;;) {
        TMwEvent ev;
        int got = GetEvent(0, &ev);
        RunIdleTasks();
        if (!got) {
            if (Plat_QuitRequested()) break;
            continue;
        }
        if (ev.Type & MW_EVENT_BUTTON_DOWN) {
            if (ev.Buttons & MW_BUTTON_RIGHT)
                break;
            // A click at window offset (20+17*3+5, 30+17*2+5) gives kx 3, ry 2 and index 35. A
            // click in the 2-pixel gap counts as the swatch before it.
            int kx = (ev.X - w->Head.X - 20) / 17, ry = (ev.Y - w->Head.Y - 30) / 17;
            // The left and top test is needed because division truncates toward zero, so offsets
            // from -16 to -1 would otherwise map to column or row 0.
            if (ev.X >= w->Head.X + 20 && ev.Y >= w->Head.Y + 30 && kx < 16 && ry < 16) {
                int i = 16 * ry + kx;
                char line[64];
                // Blanks the previous info line before the new one is drawn over it.
                WindowText(w, 156, 14, "                              ", 255);
                std::snprintf(line, sizeof line, "Index: %d (%d %d %d)", i, work[3 * i], work[3 * i + 1],
                              work[3 * i + 2]);
                WindowText(w, 156, 14, line, 255);
            }
        } else if (ev.Type & MW_EVENT_KEY_DOWN) {
            int key = EventKeyCode(&ev);
            // Four key codes step the brightness by +1, +25, -1 or -25; every other key gives 0.
            int step = key == 0x4800 ? 1 : key == 0x4900 ? 25 : key == 0x5000 ? -1 : key == 0x5100 ? -25 : 0;
            if (step) {
                p += step;
                // Each step rebuilds work from start rather than from work, so rounding does not
                // build up over repeated steps.
                BrightenPalette(start, work, p);
                WritePalette16(work);
                char line[16];
                // The viewer's format ends in a lone '%': shown here as one percent sign.
                std::snprintf(line, sizeof line, "   %3d%%   ", int(p));
                WindowText(w, 156, 308, line, 255);
            } else if (key == 0x011B) {
                p = 100;
                std::memcpy(work, start, sizeof work);
                WritePalette16(work);
                WindowText(w, 156, 308, " 100%% ", 255);
            }
        }
    }
    CloseWindow(w);
    FreeWindow(w);
}

// ---- free memory and the disk cache --------------------------------------------------------

uint32_t ShowFreeRam(int x, int y)
{
    // Reports the largest free block; a negative x only returns it without drawing.
    uint32_t n = uint32_t(LargestFreeBlock());
    if (x >= 0) {
        char line[40];
        std::snprintf(line, sizeof line, "Free RAM: %u", n);
        MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
        HideCursor();
        MW_PenColor(255);
        MW_MoveTo(x, y);
        MW_DrawString(line);
        ShowCursor();
    }
    return n;
}

// Reduces the DOS query to 1 or 0.
int16_t SmartDrivePresent() { return Dos_DiskCachePresent() ? 1 : 0; }

uint8_t SmartDriveControl(int drive, int operation)
{
    // Only the low byte of the result is returned.
    return uint8_t(Dos_DiskCacheControl(drive, operation));
}

// ---- hot keys ------------------------------------------------------------------------

void HandleHotKey(int32_t key)
{
    // The read-only alias is used for the developer flags, while writes go through GameState.
    const TGameState& g = GameState;
    switch (key) {
    // Unknown keys fall through to nothing. The quit, clock, statement, locator and opinion keys
    // are not gated by any developer flag; the other tools need their flag set.
    case 0x1011: GameState.QuitRequested = 1; break;
    case 0x2267: if (g.DevDebugMenu) TestAdvisor(); break;
    case 0x2E43: case 0x2E63: ClockSpeedDialog(); break;
    case 0x3042: StatementTest(); break;
    case 0x352F: case 0x353F: CountryLocator(); break;
    case 0x3C00:
        // The action code is set before the opinion screen opens.
        GameState.CurrentAction = 24;
        AdvisorScreen_OPINION();
        break;
    case 0x3F00:
        if (g.DevFlicTests) ShowEntryDialog(10, 350, "FLC Test 1", "Enter FLC file to play:", FlcTest1_ENTER);
        break;
    case 0x4000:
        if (g.DevFlicTests) ShowEntryDialog(10, 350, "FLC Test 2", "Enter FLC file to play:", FlcTest2_ENTER);
        break;
    // Replays the name last entered for that test slot, without a prompt and with the cursor left
    // shown.
    case 0x5800: if (g.DevFlicTests) PlayTestFlic(0, false); break;
    case 0x5900: if (g.DevFlicTests) PlayTestFlic(1, false); break;
    case 0x4400: if (g.DevScreenCapture) ScreenCaptureDialog(); break;
    case 0x8500: if (g.DevPaletteViewer) PaletteViewer(); break;
    case 0x8600: if (g.DevDebugMenu) DebugMenu(0); break;
    // Needs both the debug flag and an existing dialog.
    case 0x2F00: if (g.DevDebugMenu && VRELL_DebugDialog) OpenWindow(VRELL_DebugDialog); break;
    default: break;
    }
}

// ---- button pictures -------------------------------------------------------------------

// The controls that show pictures of the array: many share one picture, so
// the pictures are freed once, from the array, and not with the controls.
static std::vector<std::pair<TControl*, int>> g_pictured;

// Gives null for a null button, so callers can pass optional buttons straight to GiveImages.
static TControl* Ctl(TPushButton* b) { return b ? &b->Head : nullptr; }

// A button's normal, hover and selected pictures; SetButtonImages marks it
// as one that can be highlighted.
static void GiveButtonImages(TControl* c, int normal, int hover, int selected, bool saveUnder)
{
    // Controls of any other kind are ignored and not recorded. Those that pass are recorded as
    // kind 1, even when GiveImages was called with kind 2.
    if (!c || (c->Kind != CTL_BUTTON && c->Kind != CTL_RADIO && c->Kind != CTL_CHECKBOX)) return;
    g_pictured.push_back({c, 1});
    TPushButton* b = reinterpret_cast<TPushButton*>(c);
    SetButtonImages(b, GUI_Images[normal], GUI_Images[hover], GUI_Images[selected]);
    if (saveUnder) SetButtonSaveUnder(b);
}

// Kind 0 a hot spot's picture, 1 a button's triple from first, 2 one
// picture for a button's every state, 5 the five pictures of spin arrows.
static void GiveImages(TControl* c, int first, int kind, bool saveUnder)
{
    if (!c)
        return;
    // Kind 0 uses one picture at first and kind 5 uses five in a row. Kind 2 uses first for every
    // state, and any other kind uses first, first+1 and first+2; for example 40 gives 40, 41 and
    // 42.
    TRleImage** im = GUI_Images + first;
    if (kind == 0) {
        g_pictured.push_back({c, kind});
        THotSpot* h = reinterpret_cast<THotSpot*>(c);
        h->Image = im[0];
        if (saveUnder) SetHotSpotSaveUnder(h);
        return;
    }
    if (kind == 5) {
        g_pictured.push_back({c, kind});
        TSpinArrows* s = reinterpret_cast<TSpinArrows*>(c);
        s->NormalImage = im[0];
        s->UpPressedImage = im[1];
        s->UpHoverImage = im[2];
        s->DownPressedImage = im[3];
        s->DownHoverImage = im[4];
        ToggleControlFlags(c, CF_IMAGES);
        if (saveUnder) SetSpinSaveUnder(s);
        return;
    }
    if (kind == 2)
        GiveButtonImages(c, first, first, first, saveUnder);
    else
        GiveButtonImages(c, first, first + 1, first + 2, saveUnder);
}

void BuildButtonsFromImageFile()
{
    int32_t block = 0;
    // The file's size is measured and passed on only when the largest free block is at least
    // 389983 bytes; otherwise block stays 0.
    if (LargestFreeBlock() >= 389983) {
        if (FILE* f = Dos_fopen("vvimages.rle", "rb")) {
            std::fseek(f, 0, SEEK_END);
            block = int32_t(std::ftell(f));
            std::fclose(f);
        }
    }
    // Every one of the VV_IMAGE_COUNT pictures must load, or the game stops with this message.
    int loaded = LoadImageFile("vvimages.rle", GUI_Images, 0, VV_IMAGE_COUNT, block);
    if (loaded != VV_IMAGE_COUNT)
        OopsExit("NIMBRA:BUILDBUTTONSFROMIMAGEFILE");
    // The order of docs/content-list.md.
    GiveImages(HUB_SectorExit ? &HUB_SectorExit->Head : nullptr, 0, 1, true);
    // The jump bar's pictures, normal, hover and selected: the factbook's
    // hover lies apart from the others (13 is the alarm strip's).
    static const int jump[7][3] = {{4, 5, 6}, {8, 9, 10}, {12, 118, 14}, {15, 16, 17}, {43, 44, 45}, {21, 22, 23}, {24, 25, 26}};
    // At most seven members get pictures, fewer when the bar's Head.X, used here as its member
    // count, is smaller.
    if (VORTEX_JumpBar)
        for (int i = 0; i < 7 && i < VORTEX_JumpBar->Head.X; i++)
            GiveButtonImages(&VORTEX_JumpBar->Members[i]->Head, jump[i][0], jump[i][1], jump[i][2], true);
    if (VORTEX_VirtualHostCorner) GiveImages(&VORTEX_VirtualHostCorner->Head, 33, 0, true);
    // The four period and locator buttons share the triple starting at 141.
    for (TPushButton* b : {VORTEX_DayButton, VORTEX_WeekButton, VORTEX_MonthButton, VORTEX_LocatorButton})
        if (b) GiveImages(&b->Head, 141, 1, false);
    for (TPushButton* b : {VORTEX_ExitDetailsButton, VORTEX_HistoryExit, VORTEX_CrisisWindows.DoButton,
                           VORTEX_CrisisWindows.ForeignExit, VORTEX_CrisisWindows.OwnExit})
        if (b) GiveImages(&b->Head, 40, 1, false);
    if (VORTEX_CrisisWindows.CancelButton) GiveImages(&VORTEX_CrisisWindows.CancelButton->Head, 70, 1, false);
    if (LOGIN_Accept) GiveImages(&LOGIN_Accept->Head, 27, 1, false);
    if (DEV_EntryAccept) GiveImages(&DEV_EntryAccept->Head, 30, 1, false);
    for (TPushButton* b : SYSTEM_SlotButtons)
        if (b) GiveImages(&b->Head, 37, 1, false);
    for (TPushButton* b : {SYSTEM_SlotAction, GAMEOVER_ProfileClose, GAMEOVER_NewWorldClose, VORTEX_YesButton})
        if (b) GiveImages(&b->Head, 40, 1, false);
    for (TPushButton* b : SYSTEM_OptionButtons)
        if (b) GiveImages(&b->Head, 64, 1, false);
    for (TPushButton* group : {START_Buttons[0], START_Buttons[1], START_Buttons[2], START_Buttons[3],
                               START_Buttons[4], SYSTEM_MenuButtons[0], SYSTEM_MenuButtons[1],
                               SYSTEM_MenuButtons[2], SYSTEM_MenuButtons[3], SYSTEM_MenuButtons[4],
                               GAMEOVER_Buttons[0], GAMEOVER_Buttons[1], GAMEOVER_Buttons[2], GAMEOVER_Buttons[3],
                               GAMEOVER_Buttons[4], START_LevelButtons[0], START_LevelButtons[1],
                               START_LevelButtons[2], GAMEOVER_ModeButtons[0], GAMEOVER_ModeButtons[1],
                               GAMEOVER_ModeButtons[2]})
        if (group) GiveImages(&group->Head, 67, 1, false);
    for (TPushButton* b : {SYSTEM_SlotCancel, VORTEX_NoButton})
        if (b) GiveImages(&b->Head, 70, 1, false);
    // The intrusion's terminal: round buttons for the passwords, small ones for the dossier's pages.
    for (TPushButton* b : INTRUDE_PasswordButtons)
        if (b) GiveImages(&b->Head, 67, 1, false);
    for (TPushButton* b : {INTRUDE_DossierPrevious, INTRUDE_DossierNext})
        if (b) GiveImages(&b->Head, 141, 1, false);
    // Its exit: the command box's EXIT, pressed in picture 20, which is also
    // what a room with a picture draws there.
    GiveButtonImages(Ctl(INTRUDE_ExitButton), 95, 96, 20, false);
    // The command box; the aid window keeps the screen under its category
    // buttons and aid spins (their pictures have see-through corners).
    static const int category[ACTCAT_COUNT] = {73, 76, 79, 82, 86};
    // GiveImages returns on a null control, so missing category buttons are skipped.
    for (int k = 0; k < ACTCAT_COUNT; ++k) GiveImages(AIDBOX_CategoryButtons[k], category[k], 1, true);
    // The aid spins save the screen under them; the amount spin below does not.
    for (TSpinArrows* s : AIDBOX_AidSpins)
        if (s) GiveImages(&s->Head, 128, 5, true);
    if (AIDBOX_AmountSpin) GiveImages(&AIDBOX_AmountSpin->Head, 128, 5, false);
    GiveImages(AIDBOX_UndoButton, 89, 1, false);
    GiveImages(AIDBOX_SendButton, 92, 1, false);
    GiveImages(AIDBOX_ExitButton, 95, 1, false);
    GiveImages(AIDBOX_CommitButton, 98, 1, false);
    GiveImages(AIDBOX_AdviceButton, 101, 1, false);
    // Bounded by both the group's count and GROUP_MAX_MEMBERS.
    if (AIDBOX_ActionList)
        for (int i = 0; i < AIDBOX_ActionList->Head.X && i < GROUP_MAX_MEMBERS; ++i)
            GiveImages(&AIDBOX_ActionList->Members[i]->Head, 104, 1, false);
    // The status line's panel over the status strip of the sector screens.
    if (VORTEX_StatusStrip) GiveImages(&VORTEX_StatusStrip->Head, 3, 0, false);
    // The maps sector: its view buttons, folder, filter switches, the
    // overview's statistics buttons and the traitor targets.
    GiveButtonImages(Ctl(MAP_WorldViewButton), 18, 19, 133, false);
    GiveImages(Ctl(MAP_RegionViewButton), 112, 1, false);
    GiveImages(Ctl(MAP_OverviewButton), 115, 1, false);
    // Kind 2 gives the folder and the switches below one picture for all their states.
    GiveImages(Ctl(MAP_FolderButton), 140, 2, false);
    GiveImages(Ctl(MAP_FilterToggleButton), 7, 2, false);
    GiveImages(Ctl(MAP_OverlayButton), 11, 2, false);
    GiveImages(Ctl(MAP_CountryStatsButton), 85, 2, false);
    // Previous and next of the traitor case pages.
    for (TPushButton* b : {MAP_PrevCaseButton, INV_SurveillancePrev, INV_PrevEventButton, INV_EvidencePrev})
        GiveImages(Ctl(b), 144, 1, false);
    for (TPushButton* b : {MAP_NextCaseButton, INV_SurveillanceNext, INV_NextEventButton, INV_EvidenceNext})
        GiveImages(Ctl(b), 137, 1, false);
    // The budget's reset plates and lever arrows; the troop window's arrows.
    for (int i = 0; i < BUDGET_LEVER_COUNT; ++i) {
        GiveImages(Ctl(BUDGET_ResetButtons[i]), 134, 1, false);
        if (BUDGET_LeverSpins[i]) GiveImages(&BUDGET_LeverSpins[i]->Head, 107, 5, false);
    }
    if (WAR_TroopSpin) GiveImages(&WAR_TroopSpin->Head, 107, 5, false);
    // The war room's orders take the round push button of the menus, its
    // windows' buttons the shared OK, CANCEL and EXIT pictures.
    for (TPushButton* b : WAR_ActionButtons) GiveImages(Ctl(b), 67, 1, false);
    GiveImages(Ctl(WAR_TroopCommit), 40, 1, false);
    GiveImages(Ctl(WAR_TroopCancel), 70, 1, false);
    for (TPushButton* b : {WAR_ReportExit, INV_TracerMenuClose, INV_SurveillanceClose, INV_ExitButton, INV_EvidenceExit,
                           INV_SuspectClose})
        GiveImages(Ctl(b), 34, 1, false);
    // The small check button of every choice whose words stand beside it:
    // the event details and crisis options, the office's menu and action
    // choice, the tracer's menu and the investigation's buttons.
    std::vector<TPushButton*> checks = {VORTEX_HistoryButton, VORTEX_CrisisButton, VORTEX_InvestigateButton,
                                        INV_EvidenceButton,   INV_SuspectNameButton, INV_JumpButton,
                                        INV_StopButton,       INV_InvestigateButton, INV_SummaryButton};
    // Null entries are harmless, because Ctl turns them into null controls, which GiveImages
    // skips.
    for (TPushButton* b : VORTEX_CrisisWindows.ForeignButtons) checks.push_back(b);
    for (TPushButton* b : VORTEX_CrisisWindows.OwnButtons) checks.push_back(b);
    for (TPushButton* b : ADV_MenuButtons) checks.push_back(b);
    for (TPushButton* b : INV_TracerMenuItems) checks.push_back(b);
    for (TPushButton* b : INV_RowButtons) checks.push_back(b);
    for (TPushButton* b : INV_SuspectButtons) checks.push_back(b);
    // The g test inside the loop condition skips a missing group.
    for (TRadioGroup* g : {ADV_ActionChoice})
        for (int i = 0; g && i < g->Head.X && i < GROUP_MAX_MEMBERS; ++i) checks.push_back(g->Members[i]);
    for (TPushButton* b : checks) GiveImages(Ctl(b), 141, 1, false);
}

// Image pointers are cleared from every recorded control before the pictures are freed, so no
// control is left holding a freed picture. Clearing the list makes the next build start fresh.
void ReleaseButtonImages()
{
    for (auto [c, kind] : g_pictured) {
        if (kind == 0) {
            reinterpret_cast<THotSpot*>(c)->Image = nullptr;
        } else if (kind == 5) {
            TSpinArrows* a = reinterpret_cast<TSpinArrows*>(c);
            a->NormalImage = a->UpPressedImage = a->UpHoverImage = nullptr;
            a->DownPressedImage = a->DownHoverImage = nullptr;
        } else if (c->Kind == CTL_BUTTON || c->Kind == CTL_RADIO || c->Kind == CTL_CHECKBOX) {
            TPushButton* b = reinterpret_cast<TPushButton*>(c);
            b->NormalImage = b->HoverImage = b->SelectedImage = nullptr;
        }
    }
    g_pictured.clear();
    // Every slot is freed and nulled, including pictures no control was given.
    for (TRleImage*& im : GUI_Images) {
        FreeImage(im);
        im = nullptr;
    }
}

// Builds captures\<name>.pcx from typed text. For example "C:\tmp\my shot!.bmp" becomes
// "captures\myshot.pcx". A null or empty name, or one with no usable characters, gives
// "captures\capture.pcx".
char* CapturePathFor(const char* typed, char* out, size_t size)
{
    const char* name = typed ? typed : "";
    // Only the last path component counts.
    for (const char* p = name; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
    char base[9] = {};
    size_t n = 0;
    // Reading stops at the first '.' or once 8 characters are kept. Other characters are skipped
    // and not counted, so "a b c d e f g h i" gives "abcdefgh".
    for (const char* p = name; *p && *p != '.' && n < 8; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (std::isalnum(c) || c == '_' || c == '-') base[n++] = static_cast<char>(c);
    }
    if (n == 0) std::strcpy(base, "capture");
    Dos_mkdir("captures"); // may exist already
    // The result is truncated to size.
    std::snprintf(out, size, "captures\\%s.pcx", base);
    return out;
}
