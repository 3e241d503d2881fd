// The hub: door screens, pans, jump points and leaving a sector.
#include "game/ENTRANC1.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "advisors/advcalls.h"
#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "engine/gameconfig.h"
#include "shell/msgbox.h"
#include "engine/timers.h"
#include "sectors/hubcalls.h"
#include "sectors/sectorbar.h"
#include "shell/sectorscreens.h"
#include "sectors/sectorservices.h"
#include "sim/simworld.h"
#include "platform/fatal.h"
#include "engine/INIT.h"
#include "game/SYSTEM1.h"
#include "game/gameover.h"
#include "shell/clock.h"
#include "shell/gamestate.h"
#include "shell/screenmedia.h"
#include "game/startmenu.h"
#include "shell/status.h"
#include "shell/voicequeue.h"
#include "traitor/vrellcalls.h"

// The door code JumpToEntrance starts from. BackToDoor sets it to the door of the sector being
// left.
int32_t HUB_EntranceScreen = SCREEN_MAPS_DOOR;
// These four controls are created by BuildHubButtons. SetHubCursor, SetHubControlsState and
// VortexDoor_CLICK dereference them, so BuildHubButtons must run before any of those.
TPushButton* HUB_Door = nullptr;
TPolygonButton* HUB_LeftEdge = nullptr;
TPolygonButton* HUB_RightEdge = nullptr;
TPolygonButton* HUB_TopEdge = nullptr;
// The names of the two flics played by the last pan, slot 0 then slot 1, each cut to 15
// characters.
char HUB_LastPan[2][16];

// Door files by door index (0 maps .. 5 advisors).
static const char* const kDoorFlic[6] = {"map_ei2.flc", "cia_ei2.flc", "budget_e.flc",
                                         "system_e.flc", "war_ei.flc", "adviro_e.flc"};
// Indexed by DoorIndex, in the same door order as kDoorFlic.
static const char* const kDoorMusic[6] = {"rmapicon.cmp", "rciaicon.cmp", "budget.cmp",
                                          "rsysicon.cmp", "warsol.cmp", "intro24.cmp"};
// Indexed by the destination door, because Pan changes the screen code before calling DoorIndex.
// The pair is played leaving-flic first, entering-flic second. For example, panning left from the
// factbook door (300) reaches the maps door (200, index 0) and plays cia_xl then map_xre.
static const char* const kPanLeft[6][2] = {{"cia_xl.flc", "map_xre.flc"}, {"bud_xl.flc", "cia_xre.flc"},
                                           {"sys_xl.flc", "bud_xre.flc"}, {"war_xl.flc", "sys_xre.flc"},
                                           {"ad_xl.flc", "war_xre.flc"},  {"map_xl.flc", "ad_xre.flc"}};
// Panning right from the advisors door wraps round to the maps door (index 0), which plays ad_xr
// then map_xle.
static const char* const kPanRight[6][2] = {{"ad_xr.flc", "map_xle.flc"}, {"map_xr.flc", "cia_xle.flc"},
                                            {"cia_xr.flc", "bud_xle.flc"}, {"bud_xr.flc", "sys_xle.flc"},
                                            {"sys_xr.flc", "war_xle.flc"}, {"war_xr.flc", "ad_xle.flc"}};

// Creates the screen stack on first use, then pushes blank screens until the index exists. For
// example, with Count 2 and index 4 it pushes three screens. It returns null if any allocation or
// push fails, and screens already pushed stay on the stack.
TScreen* EnsureStackScreen(int index)
{
    if (!GUI_ScreenStack)
        GUI_ScreenStack = NewScreenStack();
    if (!GUI_ScreenStack)
        return nullptr;
    while (GUI_ScreenStack->Count <= index) {
        TScreen* s = NewScreen();
        if (!s || PushScreen(GUI_ScreenStack, s) != 0)
            return nullptr;
    }
    return GetStackScreen(GUI_ScreenStack, index);
}

void AddSectorExits()
{
    // Only sector screens that were built receive the shared exit button. HubSectorExit creates
    // that button if it does not exist yet.
    for (TScreen* s : {FACTBOOK_Screen, BUDGET_Screen, WARROOM_Screen})
        if (s) AddScreenControl(s, &HubSectorExit()->Head);
}

TPushButton* HubSectorExit()
{
    if (!HUB_SectorExit) {
        // Made once and shared. Each jump point rewrites its help text and state for the sector it
        // opens.
        HUB_SectorExit = NewPushButton(CS_NORMAL, 587, 434, 48, 40, nullptr, nullptr, SectorExit_CLICK);
        SetControlText(&HUB_SectorExit->Head, "System Menu Exit", 301, 40);
    }
    return HUB_SectorExit;
}

// Turns door codes 200..700 into indices 0..5; for example, 500 gives 3. Because of integer
// division, a sub-screen code such as 203 also maps to its door's index.
static int DoorIndex(int32_t code) { return int(code / 100) - 2; }

// Index 1 holds the pan flics' stream settings and index 3 the door flics'.
static const TFlicStreamSetting& Setting(int i) { return GameConfig.FlicSettings[i]; }

void SetHubCursor()
{
    int x = 0, y = 0;
    TControl* c = nullptr;
    THotSpot* zone = nullptr;
    HitTestMouse(GUI_ScreenStack, &x, &y, &c, &zone);
    // The shapes here match the hover callbacks, so the cursor is right even when the mouse has
    // not moved since a pan.
    if (c == &HUB_Door->Head) SetCursorShape(6);
    else if (c == &HUB_LeftEdge->Head) SetCursorShape(4);
    else if (c == &HUB_RightEdge->Head) SetCursorShape(2);
    else if (c == &HUB_TopEdge->Head) SetCursorShape(1);
    else SetCursorShape(GUI_DefaultCursor < 0 ? 0 : GUI_DefaultCursor);
}

void EnterDoor_HOVER() { SetCursorShape(6); }
void PanLeft_HOVER() { SetCursorShape(4); }
void PanRight_HOVER() { SetCursorShape(2); }
void PanUp_HOVER() { SetCursorShape(1); }

// Builds an invisible four-sided button from absolute screen vertices. The bounding box becomes
// the control's rectangle, and the vertices are stored relative to its top-left corner. The box
// starts at 640/480/0/0 so that any on-screen vertex replaces those values. For example, the left
// edge's vertices give a box at 0,0 of size 100x480.
static TPolygonButton* EdgeButton(const int (*v)[2], const char* help, TControlCallback click, TCallback hover)
{
    int left = 640, top = 480, right = 0, bottom = 0;
    for (int i = 0; i < 4; i++) {
        if (v[i][0] < left) left = v[i][0];
        if (v[i][1] < top) top = v[i][1];
        if (v[i][0] > right) right = v[i][0];
        if (v[i][1] > bottom) bottom = v[i][1];
    }
    TPolygonButton* p = NewPolygonButton(CS_INVISIBLE, left, top, right - left, bottom - top, 4, nullptr, nullptr, click);
    for (int i = 0; i < 4; i++)
        SetPolygonVertex(p, i, v[i][0] - left, v[i][1] - top);
    SetPolygonCallbacks(p, click, hover);
    SetControlText(&p->Head, help, 301, 40);
    return p;
}

// The door covers x 100..540 and y 100..480. The three trapezoids fill the left, right and top
// margins around it, so every point of the 640x480 hub hits one of the four controls.
void BuildHubButtons()
{
    TScreen* hub = EnsureStackScreen(STACK_HUB);
    HUB_Door = NewPushButton(CS_INVISIBLE, 100, 100, 440, 380, nullptr, nullptr, EnterDoor_CLICK);
    SetButtonCallbacks(HUB_Door, EnterDoor_CLICK, EnterDoor_HOVER);
    SetControlText(&HUB_Door->Head, "Click Mouse to Enter Working Environment", 301, 40);
    static const int left[4][2] = {{0, 0}, {100, 100}, {100, 480}, {0, 480}};
    static const int right[4][2] = {{540, 100}, {640, 0}, {640, 480}, {540, 480}};
    static const int top[4][2] = {{0, 0}, {640, 0}, {540, 100}, {100, 100}};
    HUB_LeftEdge = EdgeButton(left, "Pan Left", PanLeft_CLICK, PanLeft_HOVER);
    HUB_RightEdge = EdgeButton(right, "Pan Right", PanRight_CLICK, PanRight_HOVER);
    HUB_TopEdge = EdgeButton(top, "Pan Up to Vortex", VortexDoor_CLICK, PanUp_HOVER);
    AddScreenControl(hub, &HUB_Door->Head);
    AddScreenControl(hub, &HUB_LeftEdge->Head);
    AddScreenControl(hub, &HUB_RightEdge->Head);
    AddScreenControl(hub, &HUB_TopEdge->Head);
    // Makes sure the shared sector exit exists from start-up.
    HubSectorExit();
}

static void SetHubControlsState(int state)
{
    // The door and the edges are invisible: state 1 keeps them clickable
    // without drawing anything over the door animation.
    SetControlState(&HUB_Door->Head, state);
    SetControlState(&HUB_LeftEdge->Head, state);
    SetControlState(&HUB_RightEdge->Head, state);
    SetControlState(&HUB_TopEdge->Head, state);
}

// The picture fades out; the music fades with it (fadeSound) or first on its
// own, and a voice still speaking is cut.
static void FadeOutForLeaving(int16_t fadeSteps, uint8_t fadeSound)
{
    if (!fadeSound)
        StopSoundStream(1.0f, 20);
    GameConfig.FadeSound = fadeSound;
    FadePaletteOut(fadeSteps);
    if (fadeSound) {
        StopSoundStream(0, 0);
        StopVoiceMessage();
    }
}

void LeaveSector(int16_t fadeSteps, uint8_t fadeSound)
{
    // On the budget screen the fade is held back until after BudgetScreen_CLOSE, with cursor
    // tracking on while it closes. It then runs only if the screen code is still the budget's.
    bool budget = GameState.ScreenCode == SCREEN_BUDGET;
    // Saved before any fade, and put back at the end when fadeSound is set.
    int32_t volume = DBASE_MasterVolume;
    if (budget) {
        MW_TrackCursor(1);
        GUI_TrackKitCursor = 1;
    } else {
        FadeOutForLeaving(fadeSteps, fadeSound);
    }
    SetHoverControl(nullptr, CS_SELECTED, CS_HOVER);
    if (ADV_InterruptWindowOpen)
        CloseAdvisorInterruptWindow();
    // Dispatch by screen code: door codes are multiples of 100 from 200 to 700, 201..203 are the
    // map views and 501..505 the system pages. The door test comes before the ranges, so 200 and
    // 500 close as doors.
    int32_t code = GameState.ScreenCode;
    if (code == SCREEN_VORTEX) VortexScreen_CLOSE();
    else if (code >= 200 && code <= 700 && code % 100 == 0) DoorScreen_CLOSE();
    else if (code >= 201 && code <= 203) MapScreen_CLOSE();
    else if (code == SCREEN_FACTBOOK) FactbookScreen_CLOSE();
    else if (code == SCREEN_BUDGET) BudgetScreen_CLOSE();
    else if (code >= 501 && code <= 505) SystemScreenClose();
    else if (code == SCREEN_WARROOM) WarRoomScreen_CLOSE();
    else if (code == SCREEN_ADVISORS) AdvisorScreen_CLOSE(0);
    else if (code == SCREEN_START_MENU) {
        StartMenu_CLOSE();
        // Leaving the start menu rewrites the code to the maps door, so later code sees a hub
        // door.
        GameState.ScreenCode = SCREEN_MAPS_DOOR;
    } else if (code == SCREEN_GAME_OVER) SystemMenu_CLOSE();
    if (GameState.ScreenCode == SCREEN_BUDGET) {
        MW_TrackCursor(0);
        GUI_TrackKitCursor = 0;
        FadeOutForLeaving(fadeSteps, fadeSound);
    }
    if (fadeSound)
        SetMasterVolume(volume);
    // The clock always restarts on leaving; JumpToEntrance stops it again while the hub is shown.
    SetClockRunning(1);
}

// The war room door shows one frame of its flic rather than an animation. The background flic is
// closed first so that the still is not drawn over.
static void ShowWarRoomStill()
{
    CloseBackgroundFlic();
    char path[200];
    std::snprintf(path, sizeof path, "%s%s", GameConfig.FlicsDir, kDoorFlic[4]);
    if (TFlic* f = OpenFlic(path, FLC_PRELOAD, 0, 0.0f)) {
        StepFlic(f);
        CloseFlic(f);
    }
}

static void StartDoorAnimation(int door)
{
    static const TFlicRect clips[2] = {{40, 100, 600, 480}, {126, 50, 588, 480}};
    // Only the maps and factbook doors get a clip rectangle; DoorScreen_CLOSE clears it.
    if (door < 2)
        SetFlicClip(&clips[door]);
    // The war room door returns here, before StartFlic, so it gets no animation and no sounds.
    if (door == 4) {
        ShowWarRoomStill();
        return;
    }
    const TFlicStreamSetting& s = Setting(3);
    // Option is counted in quarters; for example, 4 gives 1.0.
    StartFlic(0, 0, kDoorFlic[door], 1, s.LoadMode, s.BufferBytes, s.Option * 0.25f, nullptr);
    // With the sounds switched off there is no sound data to load: the door
    // turns silently instead of ending the game for want of a slot.
    if (door == 5 && DBASE_SoundOn) {
        // The installer copies this sound only with the larger size: the
        // smaller one reads it from the CD, as the screens' music.
        const std::string sound = MusicDir() + "iconadv.cmp";
        uint8_t slot = LoadSoundData(255, 1, sound.c_str(), 0);
        // LoadSoundData reports failure as slot 255.
        if (slot == 255)
            OopsExitPool("ENTRANC1:JUMPTOENTRANCE(0)", "sound-data slot");
        // One sample starts at each of frames 5, 15, 30 and 40. Each sample, and the sound data
        // itself, is released by events at frame -2.
        static const int frames[4] = {5, 15, 30, 40};
        for (int i = 0; i < 4; i++) {
            TSampleHandle h;
            ClearSampleHandle(&h);
            if (LoadSample(&h, 2, nullptr, slot, 0, 0) != 0)
                OopsExitPool("ENTRANC1:JUMPTOENTRANCE(0)", "sample handle");
            if (!AddFrameEvent(CurFlic, frames[i], FLCEV_STARTSAMPLE, nullptr, 255, h.Index) ||
                !AddFrameEvent(CurFlic, -2, FLCEV_FREESAMPLE, nullptr, 255, h.Index))
                OopsExitPool("ENTRANC1:JUMPTOENTRANCE(0)", "frame event");
        }
        if (!AddFrameEvent(CurFlic, -2, FLCEV_FREESOUND, nullptr, slot, 255))
            OopsExitPool("ENTRANC1:JUMPTOENTRANCE(0)", "frame event");
    }
}

// Leaves the current sector with a fade, turns the screen code back into a door code, starts that
// door's animation and music, and fades the hub in.
void JumpToEntrance()
{
    bool fromBudget = GameState.ScreenCode == SCREEN_BUDGET;
    LeaveSector(FadeSteps, 1);
    // LeaveSector turned tracking off for the budget's close, so it is turned back on here.
    if (fromBudget) {
        MW_TrackCursor(1);
        GUI_TrackKitCursor = 1;
    }
    GameState.ScreenCode = HUB_EntranceScreen;
    GameState.StatusHelpOn = 0;
    EnsureStackScreen(STACK_HUB);
    SelectScreen(GUI_ScreenStack, STACK_HUB);
    SetHubControlsState(CS_INVISIBLE);
    GameState.FlicFollowsClock = 0;
    HideCursor();
    MW_SetCursorColors(255, 0);
    // Codes below 200 become the maps door, and others are rounded down to their door: 503 becomes
    // 500. Anything past the advisors door, such as 1000, falls back to the maps door.
    if (GameState.ScreenCode < 200)
        GameState.ScreenCode = 200;
    else
        GameState.ScreenCode = GameState.ScreenCode / 100 * 100;
    if (GameState.ScreenCode > SCREEN_ADVISORS_DOOR)
        GameState.ScreenCode = SCREEN_MAPS_DOOR;
    // Palette writes are held off while the door starts and the hub is drawn. FadePaletteIn then
    // brings the picture up from FLC_PaletteCopy.
    FLC_WritePalette = 0;
    FLC_KeepPalette = 1;
    int door = DoorIndex(GameState.ScreenCode);
    StartDoorAnimation(door);
    StartScreenMusic(kDoorMusic[door]);
    DrawScreen(GetStackScreen(GUI_ScreenStack, STACK_HUB));
    SetDefaultCursor(0);
    MoveMouseTo(320, 200);
    SetCursorShape(6);
    ShowCursor();
    FLC_KeepPalette = 0;
    FLC_WritePalette = 1;
    FadePaletteIn(FLC_PaletteCopy, FadeSteps);
    // The clock is stopped while the hub is shown; LeaveSector restarts it.
    SetClockRunning(0);
    ADV_CallButtonsShown = 0;
}

// Undoes JumpToEntrance's hub state: the flic follows the clock again, help text is back on, the
// clip is cleared and there is no default cursor.
void DoorScreen_CLOSE()
{
    CloseBackgroundFlic();
    GameState.FlicFollowsClock = 1;
    SetClockRunning(1);
    GameState.StatusHelpOn = 1;
    SetFlicClip(nullptr);
    SetDefaultCursor(-1);
}

void StartMenu_CLOSE()
{
    FreeSystemSavedArea();
    StopSoundStream(1.0f, 20);
}

void SystemMenu_CLOSE() { GameState.StatusHelpOn = 1; }

static void PlayPanFlic(const char* name, int slot)
{
    // The name is recorded before opening, so a missing flic is still listed in HUB_LastPan.
    std::snprintf(HUB_LastPan[slot], sizeof HUB_LastPan[slot], "%s", name);
    const TFlicStreamSetting& s = Setting(1);
    char path[200];
    std::snprintf(path, sizeof path, "%s%s", GameConfig.FlicsDir, name);
    TFlic* f = OpenFlic(path, s.LoadMode, s.BufferBytes, s.Option * 0.25f);
    if (!f)
        return; // a missing transition is skipped
    PlayFlicToEnd(f);
    CloseFlic(f);
}

static void Pan(int direction)
{
    SetCursorShape(CURSOR_BUSY);
    if (CurFlic)
        FinishBackgroundFlic();
    StopSoundStream(1.0f, 20);
    // Steps the door code by 100 and wraps at both ends. Panning right from 700 gives 800, which
    // becomes 200; panning left from 200 gives 100, which becomes 700.
    int32_t code = GameState.ScreenCode + direction * 100;
    if (code > SCREEN_ADVISORS_DOOR) code = SCREEN_MAPS_DOOR;
    if (code < SCREEN_MAPS_DOOR) code = SCREEN_ADVISORS_DOOR;
    GameState.ScreenCode = code;
    int door = DoorIndex(code);
    const char* const* pair = direction < 0 ? kPanLeft[door] : kPanRight[door];
    PlayPanFlic(pair[0], 0);
    PlayPanFlic(pair[1], 1);
    SetHubCursor();
    StartDoorAnimation(door);
    // On a pan the advisors door gets no screen music, unlike in JumpToEntrance. Its animation
    // carries the door's samples when sound is on.
    if (door != 5)
        StartScreenMusic(kDoorMusic[door]);
}

void PanLeft_CLICK(TControl*) { Pan(-1); }
void PanRight_CLICK(TControl*) { Pan(1); }

static void PlayPendingVrellIntro()
{
    if (VRELL_IntroPending) {
        PlayVrellIntro();
        VRELL_IntroPending = 0;
    }
}

// The first flic plays through. The second is rewound, held for half a second, the palette fades
// out, and its first frame fades in before it plays.
static void PlayWarRoomEntrance()
{
    const TFlicStreamSetting& s = Setting(3);
    char path[200];
    std::snprintf(path, sizeof path, "%swar_ei1.flc", GameConfig.FlicsDir);
    if (TFlic* f = OpenFlic(path, s.LoadMode, s.BufferBytes, 0.0f)) {
        PlayFlicToEnd(f);
        CloseFlic(f);
    }
    std::snprintf(path, sizeof path, "%swar_ei2.flc", GameConfig.FlicsDir);
    if (TFlic* f = OpenFlic(path, s.LoadMode, s.BufferBytes, 1.0f)) {
        RewindFlic(f);
        WaitSeconds(0.5f);
        FadePaletteOut(FadeSteps);
        ShowFrameFadeIn(f, FadeSteps);
        PlayFlic(f, -1, 0);
        CloseFlic(f);
    }
}

// A sector whose builder never made its screen has nothing to show: its door
// stays shut (the music keeps playing) instead of fading into a black, dead
// screen with the clock running.
static bool SectorScreenBuilt(int32_t doorCode)
{
    switch (doorCode) {
    case SCREEN_MAPS_DOOR: return MAP_SectorScreen != nullptr;
    case SCREEN_FACTBOOK_DOOR: return FACTBOOK_Screen != nullptr;
    case SCREEN_BUDGET_DOOR: return BUDGET_Screen != nullptr;
    case SCREEN_WARROOM_DOOR: return WARROOM_Screen != nullptr;
    case SCREEN_ADVISORS_DOOR: return ADV_Screen != nullptr;
    case SCREEN_VORTEX: return VORTEX_Screen != nullptr;
    default: return true;
    }
}

void EnterDoor_CLICK(TControl*)
{
    // An unbuilt sector returns here, before the music is stopped. The system door always passes
    // this check.
    if (!SectorScreenBuilt(GameState.ScreenCode))
        return;
    // A pending intro takes the place of the music fade-out.
    if (VRELL_IntroPending)
        PlayPendingVrellIntro();
    else
        StopSoundStream(1.0f, 20);
    switch (GameState.ScreenCode) {
    case SCREEN_MAPS_DOOR: MapsJumpPoint_CLICK(nullptr); break;
    case SCREEN_FACTBOOK_DOOR: FactBookJumpPoint_CLICK(nullptr); break;
    case SCREEN_BUDGET_DOOR: BudgetJumpPoint_CLICK(nullptr); break;
    case SCREEN_SYSTEM_DOOR: SystemJumpPoint_CLICK(nullptr); break;
    case SCREEN_WARROOM_DOOR:
        PlayWarRoomEntrance();
        WarRoomJumpPoint_CLICK(nullptr);
        break;
    case SCREEN_ADVISORS_DOOR: AdvisorsJumpPoint_CLICK(nullptr); break;
    default: break;
    }
}

void VortexDoor_CLICK(TControl*)
{
    if (!SectorScreenBuilt(SCREEN_VORTEX))
        return;
    StopSoundStream(1.0f, 20);
    PlayPendingVrellIntro();
    // The top edge is hidden before the jump, so it does not react over the vortex.
    SetControlState(&HUB_TopEdge->Head, CS_HIDDEN);
    SelectJumpBarButton(JUMP_VORTEX);
    VortexJumpPoint_CLICK(nullptr);
}

static void TrackingOff()
{
    GUI_TrackKitCursor = 0;
    MW_TrackCursor(0);
}

static void TrackingOn()
{
    MW_TrackCursor(1);
    GUI_TrackKitCursor = 1;
}

void VortexJumpPoint_CLICK(TControl*)
{
    TrackingOff();
    LeaveSector(FadeSteps, 1);
    TrackingOn();
    // The vortex takes an absolute time: the game epoch plus the elapsed game seconds.
    VortexScreenOpen(uint32_t(GAME_EPOCH + GameState.GameSeconds), GameState.CurrentCountry,
                     GameState.CurrentRegion);
}

void MapsJumpPoint_CLICK(TControl*)
{
    TrackingOff();
    LeaveSector(FadeSteps, 1);
    SetCursorShape(0);
    GUI_CursorShapesOn = 0;
    char path[200];
    for (int i = 0; i < 2; i++) {
        std::snprintf(path, sizeof path, "%s%s", GameConfig.SoundDir, i == 0 ? "m_ctous.cmp" : "m_ctoc.cmp");
        // 255 marks an empty slot. The previous sound is freed before loading again, so repeated
        // jumps do not pile up slots.
        if (GameState.MAP_SoundSlots[i] != 255)
            FreeSoundData(GameState.MAP_SoundSlots[i], 1);
        GameState.MAP_SoundSlots[i] = LoadSoundData(255, 1, path, 0);
    }
    // HubSectorExit creates the button if needed; after this line HUB_SectorExit can be used
    // directly.
    SetControlState(&HubSectorExit()->Head, CS_INVISIBLE);
    SetControlText(&HUB_SectorExit->Head, "Maps Sector Exit", 301, 40);
    if (MAP_CallButtonGroup)
        SetControlState(&MAP_CallButtonGroup->Head, MAP_FilterShown ? CS_HIDDEN : CS_NORMAL);
    // The views draw the jump bar as they open: its maps member is chosen
    // first, whoever called (a door, an accusation, a load), so that the
    // sector left does not stay lit beside it.
    SelectJumpBarButton(JUMP_MAPS);
    EnsureStackScreen(STACK_MAPS);
    SelectScreen(GUI_ScreenStack, STACK_MAPS);
    GameState.CrosshairActive = 0;
    GameState.CrosshairDrawn = 0;
    ADV_CallButtonsShown = 1;
    // Both flags are set only around opening the remembered view, and cleared once it returns.
    HUB_Jumping = 1;
    MAP_JumpOpening = 1;
    switch (MAP_LastView) {
    case SCREEN_REGION_VIEW: RegionalViewScreenOpen(); break;
    case SCREEN_COUNTRY_VIEW: CountryOverviewScreenOpen(); break;
    default: WorldViewScreenOpen(); break;
    }
    MAP_JumpOpening = 0;
    HUB_Jumping = 0;
    ShowCursor();
    std::snprintf(path, sizeof path, "%ssysin1.cmp", GameConfig.SysVoiceDir);
    PlayVoiceNow(path);
    GUI_CursorShapesOn = 1;
    FlushEvents(-2);
    TrackingOn();
}

void LeaveSectorForMaps()
{
    TrackingOff();
    LeaveSector(FadeSteps, 1);
    TrackingOn();
}

static void SimpleJump(void (*open)())
{
    TrackingOff();
    LeaveSector(FadeSteps, 1);
    open();
    FlushEvents(-2);
    TrackingOn();
}

void FactBookJumpPoint_CLICK(TControl*)
{
    TrackingOff();
    LeaveSector(FadeSteps, 1);
    // The factbook's exit reacts but is not drawn: the exit icon shows it.
    SetControlState(&HubSectorExit()->Head, CS_INVISIBLE);
    SetControlText(&HUB_SectorExit->Head, "CIA World FactBook Exit", 301, 40);
    FactbookScreenOpen();
    FlushEvents(-2);
    TrackingOn();
}
void BudgetJumpPoint_CLICK(TControl*)
{
    TrackingOff();
    LeaveSector(FadeSteps, 1);
    // The budget's exit reacts but is not drawn: the exit icon shows it.
    SetControlState(&HubSectorExit()->Head, CS_INVISIBLE);
    SetControlText(&HUB_SectorExit->Head, "U. S. Budget Exit", 301, 40);
    BudgetScreenOpen();
    FlushEvents(-2);
    TrackingOn();
}
void SystemJumpPoint_CLICK(TControl*) { SimpleJump(SystemScreenOpen); }

void WarRoomJumpPoint_CLICK(TControl*)
{
    LeaveSector(FadeSteps, 1);
    WarRoomScreenOpen();
    // The hover set during opening is cleared, so no control appears selected on arrival.
    SetHoverControl(nullptr, CS_SELECTED, CS_HOVER);
    FlushEvents(-2);
    TrackingOn();
}

void AdvisorsJumpPoint_CLICK(TControl* c)
{
    bool fromBar = c && VORTEX_JumpBar && VORTEX_JumpBar->Head.X > JUMP_ADVISORS &&
                   c == &VORTEX_JumpBar->Members[JUMP_ADVISORS]->Head;
    int16_t last = ADV_LastConsultedSlot;
    // A valid last slot (0..CABINET_POSTS-1) whose advisor has a Condition above 0 blocks the
    // jump. The bar button is redrawn normal, a message box explains why, and the player stays
    // where they are.
    if (fromBar && last >= 0 && last < CABINET_POSTS && ADV_Cabinet[last]->Condition > 0) {
        SetHoverControl(nullptr, CS_SELECTED, CS_HOVER);
        DrawControl(c, CS_NORMAL);
        ShowMessageBox("The last advisor you consulted is currently not available. Please select another "
                       "advisor from the call buttons below.",
                       float(GameState.MessageSeconds), 20, 5);
        ShowOwnJumpPoint(c);
        RefreshHover(GUI_ScreenStack);
        return;
    }
    // Only a jump that is not blocked leaves the sector.
    LeaveSector(FadeSteps, 1);
    TrackingOn();
    HUB_Jumping = 1;
    AdvisorScreenOpen();
    HUB_Jumping = 0;
}

// Fading here is skipped for the budget, whose fade comes inside LeaveSector, and for the
// advisors, whose fade has already run in SectorExit_CLICK.
static void BackToDoor(int32_t door, bool fade)
{
    if (fade)
        FadePaletteOut(FadeSteps);
    HUB_EntranceScreen = door;
    JumpToEntrance();
}

void SectorExit_CLICK(TControl*)
{
    // The exit is hidden first. Codes that return to a door go through JumpToEntrance; others only
    // change its state.
    SetControlState(&HubSectorExit()->Head, CS_HIDDEN);
    int32_t code = GameState.ScreenCode;
    switch (code) {
    case 100: BackToDoor(GameState.PrevScreenCode, true); break;
    case 201: case 202: BackToDoor(SCREEN_MAPS_DOOR, true); break;
    case 203:
        // With an action summary active, code 203 ends the summary and returns to the map view
        // saved in SUM_ReturnScreen, rather than to the maps door.
        if (SUM_Active) {
            FadePaletteOut(FadeSteps);
            SUM_Active = 0;
            ADV_CallButtonsShown = 1;
            EndActionSummary();
            StopSummarySound();
            MAP_LastView = SUM_ReturnScreen;
            MapsJumpPoint_CLICK(nullptr);
        } else {
            BackToDoor(SCREEN_MAPS_DOOR, true);
        }
        break;
    case 301: BackToDoor(SCREEN_FACTBOOK_DOOR, true); break;
    case 401: BackToDoor(SCREEN_BUDGET_DOOR, false); break;
    case 501: BackToDoor(SCREEN_SYSTEM_DOOR, true); break;
    case 502: case 503: case 504: case 505: SystemPage_BACK(); break;
    case 601: BackToDoor(SCREEN_WARROOM_DOOR, true); break;
    case 701:
        FadePaletteOut(FadeSteps);
        // The advisors return to whichever sector they were entered from. Only an entry from the
        // hub goes back to the advisors door.
        if (ADV_EnteredFrom == ADV_FROM_MAPS) {
            MapsJumpPoint_CLICK(nullptr);
        } else if (ADV_EnteredFrom == ADV_FROM_VORTEX) {
            VortexJumpPoint_CLICK(nullptr);
        } else {
            BackToDoor(SCREEN_ADVISORS_DOOR, false);
        }
        break;
    case 900: SetControlState(&HUB_SectorExit->Head, CS_INVISIBLE); break;
    case 902:
        SetControlState(&HUB_SectorExit->Head, CS_INVISIBLE);
        ReturnToStartMenu();
        break;
    case 1000:
        // An end reason of -1 sends the player to the system screen. Any other value leaves them
        // on this screen with the exit kept invisible.
        if (GAME_EndReason == -1)
            SystemJumpPoint_CLICK(nullptr);
        else
            SetControlState(&HUB_SectorExit->Head, CS_INVISIBLE);
        break;
    case 1002:
        SetControlState(&HUB_SectorExit->Head, CS_INVISIBLE);
        ReturnToGameOverMenu();
        break;
    default: break;
    }
}
