// The controls every sector screen carries (jump bar, strips, virtual host
// corner and panel, call buttons) and the shared windows, made once.
#include "sectors/sectorbar.h"

#include <cstdio>

#include "engine/VEXILGUI.h"
#include "platform/mw.h"
#include "sectors/sectorport.h"
#include "shell/clock.h"
#include "shell/curcountry.h"
#include "shell/gamestate.h"
#include "shell/msgbox.h"
#include "shell/sectorscreens.h"
#include "sim/ELECTION.h"
#include "sim/simworld.h"

// Null until BuildSectorBar runs, and BuildSectorBar uses it as its guard against building twice.
TRadioGroup* VORTEX_JumpBar = nullptr;
TRadioGroup* MAP_CallButtonGroup = nullptr;
THotSpot* VORTEX_AlarmStrip = nullptr;
THotSpot* VORTEX_StatusStrip = nullptr;
THotSpot* VORTEX_VirtualHostCorner = nullptr;
TWindow* VORTEX_VirtualHostWindow = nullptr;
uint8_t VirtualHostOpen = 0;
uint8_t ADV_CallButtonsShown = 0;
uint8_t ADV_NervousGestures = 0;
TWindow* VORTEX_ViewerWindow = nullptr;
TWindow* VORTEX_LocatorWindow = nullptr;
TWindow* VORTEX_InterruptWindow = nullptr;
TPushButton* VORTEX_InterruptAccept = nullptr;
TPushButton* VORTEX_InterruptDecline = nullptr;
TWindow* VORTEX_InvestigationWindow = nullptr;
TWindow* VORTEX_EvidenceWindow = nullptr;
TWindow* VORTEX_SuspectWindow = nullptr;

// ---- the jump bar ------------------------------------------------------------------

struct TJumpPoint {
    int X, Y, W, H;
    uint8_t State;
    const char* Help;
    const char* Selected;
};
// Indexed by the JUMP_ constants, in the same order as kJumps in BuildJumpBar. Only the Event
// Vortex's member starts selected.
static const TJumpPoint kJumpPoints[JUMP_COUNT] = {
    {548, 48, 54, 39, CS_SELECTED, "Event Vortex Jump Point", "Event Vortex"},
    {561, 13, 27, 22, CS_NORMAL, "Maps Jump Point", "Maps Sector"},
    {600, 31, 21, 26, CS_NORMAL, "CIA World FactBook Jump Point", "CIA World FactBook"},
    {600, 73, 22, 25, CS_NORMAL, "U.S. Budget Jump Point", "U.S. Budget"},
    {561, 96, 27, 21, CS_NORMAL, "System Menu Jump Point (includes Program Exit)", "System Menu"},
    {527, 74, 22, 25, CS_NORMAL, "War Room Jump Point", "War Room"},
    {527, 31, 22, 27, CS_NORMAL, "Advisors' Jump Point", "Advisors' Sector"},
};

// Every code of a hundred block maps to one sector, so 202 gives JUMP_MAPS and 503 gives
// JUMP_SYSTEM. Codes outside the listed ranges, such as 200 or 506, give -1.
int JumpIndexOfScreenCode(int32_t code)
{
    if (code == 100) return JUMP_VORTEX;
    if (code >= 201 && code <= 203) return JUMP_MAPS;
    if (code == 301) return JUMP_FACTBOOK;
    if (code == 401) return JUMP_BUDGET;
    if (code >= 501 && code <= 505) return JUMP_SYSTEM;
    if (code == 601) return JUMP_WARROOM;
    if (code == 701) return JUMP_ADVISORS;
    return -1;
}

// A sector whose screen was never made has nothing to jump to.
static bool JumpTargetBuilt(int i)
{
    // The system sector has no screen pointer to test, so it is always taken as built.
    switch (i) {
    case JUMP_VORTEX: return VORTEX_Screen != nullptr;
    case JUMP_MAPS: return MAP_SectorScreen != nullptr;
    case JUMP_FACTBOOK: return FACTBOOK_Screen != nullptr;
    case JUMP_BUDGET: return BUDGET_Screen != nullptr;
    case JUMP_WARROOM: return WARROOM_Screen != nullptr;
    case JUMP_ADVISORS: return ADV_Screen != nullptr;
    default: return true; // the system sector is the game's own
    }
}

// In the war room its own member is lit but cannot be pressed: the pointer
// passes over it as over a hidden control.
static void KeepWarRoomMemberOut(int index)
{
    // The jump bar's Head.X serves as its member count. BuildJumpBar may stop early, so the war
    // room's member is only touched when it was actually added.
    if (index == JUMP_WARROOM && GameState.InWarRoom && VORTEX_JumpBar && VORTEX_JumpBar->Head.X > JUMP_WARROOM)
        SetControlState(&VORTEX_JumpBar->Members[JUMP_WARROOM]->Head, CS_HIDDEN);
}

void ShowOwnJumpPoint(TControl* pressed)
{
    if (!VORTEX_JumpBar) return;
    // The press left the member lit as the hover's state to give back when
    // the pointer leaves it.
    if (pressed && GUI_HoverControl == pressed) SetHoverControl(nullptr, CS_SELECTED, CS_HOVER);
    // The screen on show is found from GameState.ScreenCode, not from the control pressed.
    const int own = JumpIndexOfScreenCode(GameState.ScreenCode);
    // The index is checked against the members actually added before the group's member array is
    // indexed.
    if (own >= 0 && own < VORTEX_JumpBar->Head.X) {
        SelectRadioButton(VORTEX_JumpBar, VORTEX_JumpBar->Members[own]);
        SetControlState(&VORTEX_JumpBar->Head, CS_NORMAL);
        KeepWarRoomMemberOut(own);
    } else {
        // A screen with no member of its own, such as a code that maps to -1, leaves no member
        // selected.
        SetRadioSelection(VORTEX_JumpBar, nullptr);
        if (pressed) DrawControl(pressed, CS_NORMAL);
    }
}

// Refused when the target sector has no screen or its hook in SECTOR_Port is null; either way the
// bar falls back to the screen on show.
static void Jump(int i, void (*jump)(TControl*), TControl* c)
{
    if (!JumpTargetBuilt(i) || !jump) {
        // The press selected the member: the screen on show keeps its own.
        ShowOwnJumpPoint(c);
        return;
    }
    jump(c);
}

void SelectJumpBarButton(int index)
{
    if (!VORTEX_JumpBar) return;
    // An index of -1, or one past the members built, clears the selection instead of indexing the
    // member array.
    if (index < 0 || index >= VORTEX_JumpBar->Head.X) {
        SetRadioSelection(VORTEX_JumpBar, nullptr);
        return;
    }
    SetRadioSelection(VORTEX_JumpBar, VORTEX_JumpBar->Members[index]);
    SetControlState(&VORTEX_JumpBar->Head, CS_NORMAL);
    KeepWarRoomMemberOut(index);
}

void SaveUnderCallButtons()
{
    if (!MAP_CallButtonGroup) return;
    // Loops over the members actually added, which may be fewer than six when BuildCallButtons
    // stopped early.
    for (int i = 0; i < MAP_CallButtonGroup->Head.X; ++i) SaveUnderButton(MAP_CallButtonGroup->Members[i]);
}

// The hook is read from SECTOR_Port at press time, so hooks set after the bar is built still take
// effect.
static void JumpVortex(TControl* c) { Jump(JUMP_VORTEX, SECTOR_Port.VortexJumpPoint_CLICK, c); }
static void JumpMaps(TControl* c) { Jump(JUMP_MAPS, SECTOR_Port.MapsJumpPoint_CLICK, c); }
static void JumpFactbook(TControl* c) { Jump(JUMP_FACTBOOK, SECTOR_Port.FactBookJumpPoint_CLICK, c); }
static void JumpBudget(TControl* c) { Jump(JUMP_BUDGET, SECTOR_Port.BudgetJumpPoint_CLICK, c); }
static void JumpSystem(TControl* c) { Jump(JUMP_SYSTEM, SECTOR_Port.SystemJumpPoint_CLICK, c); }
static void JumpWarRoom(TControl* c) { Jump(JUMP_WARROOM, SECTOR_Port.WarRoomJumpPoint_CLICK, c); }
static void JumpAdvisors(TControl* c) { Jump(JUMP_ADVISORS, SECTOR_Port.AdvisorsJumpPoint_CLICK, c); }

// All six call buttons share this one callback and pass the pressed control on to the hook.
static void CallButton(TControl* c) { CallHook(SECTOR_Port.AdvisorCallButton_CLICK, c); }
static void InterruptAccept(TControl* c) { CallHook(SECTOR_Port.Interrupt_ACCEPT, c); }
static void InterruptDecline(TControl* c) { CallHook(SECTOR_Port.Interrupt_DECLINE, c); }
static void InterruptClose(TWindow* w) { CallHook(SECTOR_Port.Interrupt_CLOSE, w); }

static TRadioGroup* BuildJumpBar()
{
    static const TControlCallback kJumps[JUMP_COUNT] = {JumpVortex, JumpMaps,    JumpFactbook, JumpBudget,
                                                         JumpSystem, JumpWarRoom, JumpAdvisors};
    TRadioGroup* g = NewRadioGroup();
    if (!g) return nullptr;
    for (int i = 0; i < JUMP_COUNT; ++i) {
        const TJumpPoint& p = kJumpPoints[i];
        TPushButton* b = NewPushButton(p.State, p.X, p.Y, p.W, p.H, nullptr, nullptr, kJumps[i]);
        // A failed button ends the loop, so the group can hold fewer than JUMP_COUNT members. The
        // Head.X checks elsewhere rely on that count.
        if (!b) break;
        SetControlText(&b->Head, p.Help, 301, 40);
        SetControlSelectedText(&b->Head, p.Selected);
        AddRadioButton(g, b);
    }
    return g;
}

static TRadioGroup* BuildCallButtons()
{
    // Six buttons in one row at y 430, each 44 high. The first is at x 17 and 50 wide; the rest
    // sit about 63 to 67 apart.
    static const int kX[6] = {17, 179, 246, 309, 374, 438};
    static const int kW[6] = {50, 49, 42, 42, 42, 42};
    TRadioGroup* g = NewRadioGroup();
    if (!g) return nullptr;
    g->KeepOne = 0; // a press may leave none selected
    for (int i = 0; i < 6; ++i) {
        TPushButton* b = NewPushButton(CS_NORMAL, kX[i], 430, kW[i], 44, nullptr, nullptr, CallButton);
        if (!b) break;
        AddRadioButton(g, b);
    }
    return g;
}

// A flags value of 0 and a colours value of -1 leave the window's defaults untouched. Each window
// starts hidden until it is opened.
static TWindow* Window(int x, int y, int w, int h, uint32_t flags, int colours)
{
    TWindow* win = NewWindow(x, y, w, h, 0, nullptr, nullptr);
    if (!win) return nullptr;
    if (flags) SetWindowFlags(win, flags);
    if (colours >= 0) SetWindowColours(win, colours);
    SetControlState(&win->Head, CS_HIDDEN);
    return win;
}

void BuildSectorBar()
{
    // A second call returns at once, so the controls already added to screens are not replaced.
    if (VORTEX_JumpBar) return;
    // Built first, because AddSectorWindows adds the confirm and notice windows made there.
    BuildSharedDialogs();
    // The strips and the corner start in different states: the alarm strip hidden, the status
    // strip selected and the host corner invisible.
    VORTEX_AlarmStrip = NewHotSpot(CS_HIDDEN, 10, 16, 100, 15, nullptr);
    if (VORTEX_AlarmStrip) SetControlText(&VORTEX_AlarmStrip->Head, "VexilVrell Alarm", 301, 40);
    VORTEX_StatusStrip = NewHotSpot(CS_SELECTED, 95, 24, 413, 27, nullptr);
    VORTEX_VirtualHostCorner = NewHotSpot(CS_INVISIBLE, 0, 407, 90, 120, nullptr);
    if (VORTEX_VirtualHostCorner) SetControlText(&VORTEX_VirtualHostCorner->Head, "Virtual Host", 301, 40);
    VORTEX_JumpBar = BuildJumpBar();
    // The only window here with open, draw and close callbacks. Opening it stops the clock and
    // closing it restores the clock.
    VORTEX_VirtualHostWindow = Window(70, 140, 500, 200, WIN_CENTRE, 2);
    if (VORTEX_VirtualHostWindow) {
        SetWindowOpenCallback(VORTEX_VirtualHostWindow, VirtualHost_OPEN);
        SetWindowDrawCallback(VORTEX_VirtualHostWindow, DrawVirtualHostPanel);
        SetWindowCloseCallback(VORTEX_VirtualHostWindow, VirtualHost_CLOSE);
    }
    MAP_CallButtonGroup = BuildCallButtons();

    // These three keep the default flags and colours, since the screens that use them fill them
    // in.
    VORTEX_ViewerWindow = Window(100, 90, 440, 300, 0, -1);
    VORTEX_LocatorWindow = Window(170, 165, 300, 200, 0, -1);
    VORTEX_InterruptWindow = Window(140, 260, 400, 120, 0, -1);
    // The interrupt buttons are made and added only when the window exists. Each button is added
    // on its own, so one failing does not drop the other.
    if (VORTEX_InterruptWindow) {
        SetWindowCloseCallback(VORTEX_InterruptWindow, InterruptClose);
        VORTEX_InterruptAccept = NewPushButton(CS_NORMAL, 14, 80, 57, 25, nullptr, nullptr, InterruptAccept);
        VORTEX_InterruptDecline = NewPushButton(CS_NORMAL, 81, 80, 58, 26, nullptr, nullptr, InterruptDecline);
        if (VORTEX_InterruptAccept) {
            SetControlText(&VORTEX_InterruptAccept->Head, "Let's Talk", 301, 40);
            AddToWindow(VORTEX_InterruptWindow, &VORTEX_InterruptAccept->Head);
        }
        if (VORTEX_InterruptDecline) {
            SetControlText(&VORTEX_InterruptDecline->Head, "Try Me Later", 301, 40);
            AddToWindow(VORTEX_InterruptWindow, &VORTEX_InterruptDecline->Head);
        }
    }
    // Made bare: their controls are added by another builder.
    VORTEX_InvestigationWindow = Window(25, 115, 400, 324, WIN_CENTRE, 3);
    VORTEX_EvidenceWindow = Window(120, 100, 540, 300, WIN_CENTRE, 3);
    VORTEX_SuspectWindow = Window(120, 100, 450, 400, WIN_CENTRE, 3);
}

// Takes the groups and windows alike through void*. A null pointer from a failed build is skipped,
// so the screen simply lacks that control.
static void AddControl(TScreen* s, void* c)
{
    if (c) AddScreenControl(s, static_cast<TControl*>(c));
}

static void AddZone(TScreen* s, THotSpot* h)
{
    if (h) AddScreenZone(s, h);
}

void AddSectorBar(TScreen* s, TCallButtons calls)
{
    AddControl(s, VORTEX_JumpBar);
    if (calls == WITH_CALL_BUTTONS) AddControl(s, MAP_CallButtonGroup);
    AddZone(s, VORTEX_AlarmStrip);
    AddZone(s, VORTEX_StatusStrip);
    AddZone(s, VORTEX_VirtualHostCorner);
    AddControl(s, VORTEX_VirtualHostWindow);
}

void AddSectorWindows(TScreen* s)
{
    AddControl(s, VORTEX_ViewerWindow);
    AddControl(s, VORTEX_LocatorWindow);
    AddControl(s, VORTEX_InterruptWindow);
    AddControl(s, VORTEX_ConfirmWindow);
    AddControl(s, VORTEX_NoticeWindow);
    AddControl(s, VORTEX_InvestigationWindow);
    AddControl(s, VORTEX_EvidenceWindow);
    AddControl(s, VORTEX_SuspectWindow);
}

TScreen* NewSectorScreen(int index, TCallButtons calls)
{
    if (!GUI_ScreenStack) return nullptr;
    // Pushes empty screens until the stack reaches the index. For example, with Count 2 and index
    // 4, three screens are pushed, at 2, 3 and 4. A failed push returns null and leaves the ones
    // already pushed in place.
    while (GUI_ScreenStack->Count <= index) {
        TScreen* s = NewScreen();
        if (!s || PushScreen(GUI_ScreenStack, s) != 0) return nullptr;
    }
    TScreen* s = GetStackScreen(GUI_ScreenStack, index);
    AddSectorBar(s, calls);
    AddSectorWindows(s);
    return s;
}

// ---- the virtual host panel ------------------------------------------------------------

static uint8_t g_hostClockWasRunning = 0;
// Holds ADV_NervousGestures while the panel is open, so that closing the panel puts it back.
static uint8_t g_hostNervousGestures = 0;

// Keyed by hours of game time per real second, so 24 is a day and 168 a week. Any speed not listed
// gives an empty string.
const char* ClockSpeedText(int16_t speed)
{
    switch (speed) {
    case 0: return "Clock has Stopped";
    case 1: return "1 Hour per Second";
    case 2: return "2 Hours per Second";
    case 4: return "4 Hours per Second";
    case 8: return "8 Hours per Second";
    case 24: return "1 Day per Second";
    case 48: return "2 Days per Second";
    case 168: return "1 Week per Second";
    case 336: return "2 Weeks per Second";
    case 672: return "1 Month per Second";
    default: return "";
    }
}

const char* PeaceLevelName(double level)
{
    static const char* const kNames[6] = {"Pure Anarchy", "Hot War",      "Cold War",
                                          "Cold Peace",   "Stable Peace", "Global Peace"};
    // A level outside 1..6 (or not a number) names the nearest end.
    int n = level >= 1.0 ? (level < 7.0 ? int(level) : 6) : 1;
    // Only the whole part counts: 3.7 names "Cold War", 0.5 "Pure Anarchy" and 9.0 "Global Peace".
    // A NaN fails both tests and also gives index 1.
    return kNames[n - 1];
}

void VirtualHost_OPEN(TWindow*)
{
    // The clock's running state is saved before the clock is stopped, so closing the panel
    // restores the player's own setting rather than a stopped clock.
    g_hostNervousGestures = ADV_NervousGestures;
    CallHook(SECTOR_Port.PauseAdvisorAnimation, int16_t(0));
    g_hostClockWasRunning = GameState.ClockIsRunning;
    SetClockRunning(0);
    VirtualHostOpen = 1;
}

void VirtualHost_CLOSE(TWindow*)
{
    // Restores in reverse of VirtualHost_OPEN: first the clock, then the flag and the gestures,
    // and last the advisors' animation is resumed.
    SetClockRunning(g_hostClockWasRunning);
    VirtualHostOpen = 0;
    ADV_NervousGestures = g_hostNervousGestures;
    CallHook(SECTOR_Port.PauseAdvisorAnimation, int16_t(1));
}

void DrawVirtualHostPanel()
{
    TWindow* w = VORTEX_VirtualHostWindow;
    if (!w) return;
    TMwPortState saved;
    // The port state is saved because the text alignment is changed twice below; restoring it
    // keeps other drawing unaffected.
    MW_SavePortState(&saved);
    HideCursor();
    ClearWindow(w, -1, 4);
    MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
    char v[48];
    auto row = [&](int x, int y, const char* label, int colour, int vx, const char* value, int vcolour) {
        WindowText(w, x, y, label, colour);
        WindowText(w, vx, y, value, vcolour);
    };
    WindowText(w, 14, 14, "NimbraNetwork Virtual Host", 4);
    // The rule ends at seven eighths of the inner width. For the 500-wide window, (500 - 28) * 7 /
    // 8 = 413, so it runs from x 14 to 413.
    WindowLine(w, 14, 24, (w->Head.W - 28) * 7 / 8, 24, 4);
    std::snprintf(v, sizeof v, "%.0f%%", double(GameState.Popularity));
    row(14, 36, "President's Current Popularity (Pop):", 20, 326, v, 20);
    const TUSSummary* us = CUR_USSummary;
    // LER and quality of life are held as fractions and scaled to percent, while total influence
    // is printed as it is held. Without a U.S. summary each shows 0%.
    std::snprintf(v, sizeof v, "%.0f%%", us ? us->LER * 100.0 : 0.0);
    row(14, 46, "Leadership Effectiveness Rating (LER):", 20, 326, v, 20);
    std::snprintf(v, sizeof v, "%.0f%%", us ? us->TotalInfluence : 0.0);
    row(14, 76, "U.S. Total Influence (TI):", 6, 230, v, 6);
    std::snprintf(v, sizeof v, "%.0f%%", us ? us->QualityOfLife * 100.0 : 0.0);
    row(14, 86, "U.S. Quality of Life (QofL):", 6, 246, v, 6);
    // Zero-initialised, so without a world record the panel shows 0% and "Pure Anarchy".
    TWorldRecord world{};
    if (WORLD_Record) GetWorldRecord(&world);
    std::snprintf(v, sizeof v, "%.0f%%", world.WorldQualityOfLife * 100.0);
    row(62, 106, "World Quality of Life (QofL):", 18, 302, v, 18);
    row(62, 116, "World Peace/War Level:", 18, 246, PeaceLevelName(world.WorldPeaceLevel), 18);
    if (!GameState.ElectionsOn) {
        std::snprintf(v, sizeof v, "ELECTIONS DISABLED");
    } else {
        int16_t days = DaysToElection();
        // A count of zero is shown as words rather than the number 0.
        if (days == 0) std::snprintf(v, sizeof v, "ELECTION DAY");
        else std::snprintf(v, sizeof v, "%d", int(days));
    }
    row(14, 176, "Days to Election:", 4, 158, v, 4);
    // The clock speed and the date are right-aligned against a point 14 pixels in from the
    // window's right edge.
    MW_TextAlign(MW_ALIGN_RIGHT, MW_ALIGN_TOP);
    WindowText(w, w->Head.W - 14, 156, ClockSpeedText(GameState.ClockSpeed), 20);
    char date[32] = "";
    FormatGameDate(date, uint32_t(GAME_EPOCH + GameState.GameSeconds), 5);
    WindowText(w, w->Head.W - 14, 176, date, 20);
    ShowCursor();
    MW_RestorePortState(&saved);
}

// The main loop opens the panel while the pointer rests on its corner and
// closes it as soon as the pointer leaves.
void OpenVortexHostPanel()
{
    // Both steps test VirtualHostOpen, so resting on the corner opens the window once and leaving
    // it closes the window once.
    if (VORTEX_VirtualHostWindow && !VirtualHostOpen) OpenWindow(VORTEX_VirtualHostWindow);
}

void CloseVortexHostPanel()
{
    if (VORTEX_VirtualHostWindow && VirtualHostOpen) CloseWindow(VORTEX_VirtualHostWindow);
}

void ForgetVortexButtons()
{
    // Only the pointers are cleared here; nothing is freed. Resetting VirtualHostOpen keeps the
    // next panel from being taken as already open.
    VORTEX_JumpBar = nullptr;
    MAP_CallButtonGroup = nullptr;
    VORTEX_AlarmStrip = VORTEX_StatusStrip = VORTEX_VirtualHostCorner = nullptr;
    VORTEX_VirtualHostWindow = VORTEX_ViewerWindow = VORTEX_LocatorWindow = nullptr;
    VORTEX_InterruptWindow = nullptr;
    VORTEX_InterruptAccept = VORTEX_InterruptDecline = nullptr;
    VORTEX_InvestigationWindow = VORTEX_EvidenceWindow = VORTEX_SuspectWindow = nullptr;
    VORTEX_ConfirmWindow = VORTEX_NoticeWindow = nullptr;
    VORTEX_YesButton = VORTEX_NoButton = nullptr;
    VirtualHostOpen = 0;
}
