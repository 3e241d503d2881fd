// Start-up in its fixed order and the main loop with its hover and map feedback.
#include "game/NIMBRA.h"
#include "sim/savedworld.h"
#include "game/wiring.h"
#include "shell/msgbox.h"
#include "engine/TEXTBOX.h"
#include "shell/crosshair.h"
#include "sim/calendar.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "advisors/advcalls.h"
#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "engine/cdrom.h"
#include "engine/lowlevel.h"
#include "engine/sosui.h"
#include "engine/timers.h"
#include "platform/crand.h"
#include "platform/dos.h"
#include "platform/dtime.h"
#include "platform/mw.h"
#include "platform/plat.h"
#include "shell/sectorscreens.h"
#include "sectors/AIDBOX.h"
#include "sectors/sectorservices.h"
#include "platform/fatal.h"
#include "engine/INIT.h"
#include "shell/clock.h"
#include "shell/config.h"
#include "game/debugmenu.h"
#include "shell/curcountry.h"
#include "engine/INTRFAC5.h"
#include "shell/gamestate.h"
#include "game/ENTRANC1.h"
#include "game/SYSTEM1.h"
#include "game/gameover.h"
#include "game/hotkeys.h"
#include "game/opening.h"
#include "game/startmenu.h"
#include "shell/status.h"
#include "shell/voicequeue.h"
#include "sim/COMBAT.h"
#include "traitor/vrellcalls.h"

char GAME_TempPath[64] = "";
TMwPort* GAME_ScreenPort = nullptr;
char* GAME_MessageText = nullptr;

namespace {
const int MOUSE_DEVICE_CODES[] = {0x31, 0x41, 0x01, 0x11, 0x21};
constexpr int NAME_LINE_MAX = 75;
constexpr int SCREEN_SYSTEM_MENU = 501;
constexpr int SCREEN_WORLD_VIEW = 201;
constexpr int SCREEN_REGION_VIEW = 202;
constexpr int SCREEN_COUNTRY_VIEW = 203;
constexpr int SCREEN_WARROOM = 601;
constexpr int32_t CLICK_VOLUME = 8191;
constexpr int32_t FULL_VOLUME = 32767;
constexpr int TIMER_HOVER_SLOT = 0;

struct TCursorFile {
    const char* File;
    int HotX, HotY;
};
const TCursorFile CURSOR_FILES[8] = {
    {"clue_c01.txt", 0, 0},   {"clue_u04.txt", 4, 13}, {"clue_r04.txt", 12, 4}, {"clue_d04.txt", 4, 13},
    {"clue_l04.txt", 12, 4},  {"clue_i01.txt", 11, 11}, {"clue_a04.txt", 11, 11}, {"clue_hd.txt", 8, 13},
};

// Loop state kept between passes.
TControl* g_hoverControl = nullptr;
THotSpot* g_hoverZone = nullptr;
TControl* g_pressedControl = nullptr;
bool g_hoverArmed = false;
int g_kestrelPos = 0;
bool g_clockBeforeBox = false;
uint32_t g_nextCDService = 0;
uint32_t g_nextFreeMemoryReadout = 0;

bool Passed(uint32_t deadline) { return (int32_t)(SOSClock - deadline) >= 0; }

bool IsCrosshairScreen()
{
    int32_t s = GameState.ScreenCode;
    return s == SCREEN_WORLD_VIEW || s == SCREEN_REGION_VIEW || s == SCREEN_WARROOM;
}

bool MapOverlayOn() { return MAP_FilterShown || WARROOM_TroopDisplay; }

bool OnMapZone(THotSpot* zone) { return zone && MAP_MapZone && zone == MAP_MapZone; }

// The office's cursors: over the advisor before he greets, over the
// intrusion hot spot, else the pointer (each set only when it changes).
void SetOfficeCursor(const TControl* control)
{
    const int shape = OfficeCursorFor(control);
    if (shape != GUI_CursorShape) SetCursorShape(shape);
}

// In the intrusion's rooms a room hot spot sets its own cursor and hover
// sound; away from them the pointer comes back and the sound is armed again.
void IntrusionRoomHover(const TControl* control)
{
    const int j = RoomHotspotIndex(control);
    if (j >= 0) {
        RoomHotspot_HOVER(j);
        return;
    }
    if (GUI_CursorShape != 0) SetCursorShape(0);
    INTRUDE_HoverArmed = -1;
}

void DrawCrosshairAtPointer()
{
    GameState.CrosshairX = (int16_t)GameState.PointerX;
    GameState.CrosshairY = (int16_t)GameState.PointerY;
    DrawMapCrosshair(GameState.CrosshairX, GameState.CrosshairY, 2);
    GameState.CrosshairDrawn = 1;
}

void RedrawCrosshairIfDrawn(bool wasDrawn)
{
    if (wasDrawn) DrawCrosshairAtPointer();
}

void ShowTitle(int16_t country)
{
    FormatCountryTitle(country);
    ShowStatusText(1, MAP_CountryTitle, 20);
}

// The hovered country loses its highlight: its colour under the overlay,
// else the picture saved beneath it.
static void UnpaintHover()
{
    const int16_t h = GameState.HoverCountry;
    if (MapOverlayOn()) {
        PaintCountry(h, MAP_CountryColour[h]);
    } else {
        RestoreCountryArea(h, MAP_HoverArea);
        FreeScreenArea(MAP_HoverArea);
        MAP_HoverArea = nullptr;
    }
}

// Rest on the map for a quarter of a second: the country under the pointer lights up.
void HoverTest()
{
    if (!OnMapZone(g_hoverZone) || !IsMapScreen() || AIDBOX_AidWindowShown || ActionPanelShown ||
        ADV_StaffReportOpen)
        return;
    int16_t found = CountryAtPoint((int16_t)GameState.PointerX, (int16_t)GameState.PointerY);
    const int16_t cur = GameState.CurrentCountry;
    const bool wasDrawn = GameState.CrosshairDrawn != 0;
    if (found != -1 && found != cur && found != GameState.HoverCountry) {
        GameState.PointerCountry = found;
        if (wasDrawn) RemoveCrosshair();
        if (GameState.HoverCountry != -1) UnpaintHover();
        if (!MapOverlayOn()) MAP_HoverArea = SaveCountryArea(found);
        PaintCountry(found, GameState.HoverColour);
        GameState.HoverCountry = found;
        ShowTitle(found);
        RedrawCrosshairIfDrawn(wasDrawn);
    } else if (GameState.PointerCountry != -1 && GameState.PointerCountry != cur &&
               GameState.PointerCountry == GameState.HoverCountry && found != GameState.PointerCountry &&
               found != cur) {
        if (wasDrawn) RemoveCrosshair();
        if (!MapOverlayOn() && !MAP_SelectedArea) MAP_SelectedArea = SaveCountryArea(cur);
        PaintCountry(cur, GameState.SelectColour);
        UnpaintHover();
        GameState.HoverCountry = -1;
        GameState.PointerCountry = -1;
        ShowTitle(cur);
        RedrawCrosshairIfDrawn(wasDrawn);
    }
}

// A press on a country of the map selects it.
void SelectOnMap(int16_t country)
{
    const bool wasDrawn = GameState.CrosshairDrawn != 0;
    if (wasDrawn) RemoveCrosshair();
    if (WARROOM_TroopDisplay && WARROOM_TroopDisplayKind2) {
        SelectCountry(country);
        ShowMapMode(23);
        PaintCountry(country, GameState.SelectColour);
    } else {
        if (MapOverlayOn()) {
            if (GameState.CurrentCountry != -1)
                PaintCountry(GameState.CurrentCountry, MAP_CountryColour[GameState.CurrentCountry]);
        } else {
            if (MAP_SelectedArea) {
                RestoreCountryArea(GameState.CurrentCountry, MAP_SelectedArea);
                FreeScreenArea(MAP_SelectedArea);
            }
            MAP_SelectedArea = MAP_HoverArea;
        }
        PaintCountry(country, GameState.SelectColour);
        SelectCountry(country);
    }
    ShowTitle(country);
    GameState.PointerCountry = -1;
    GameState.HoverCountry = -1;
    MAP_HoverArea = nullptr;
    if (GameState.InWarRoom && !WARROOM_TroopDisplay) RefreshWarFigures();
    RedrawCrosshairIfDrawn(wasDrawn);
}

void CloseBoxAndRestoreClock()
{
    if (AidBudgetShown) CloseAidBudgetWindow();
    CloseCommandBox();
    if (MAP_AidChanged && GameState.ScreenCode == SCREEN_COUNTRY_VIEW) {
        // The aid just changed the present figures: build from them, not
        // from the ones kept before the last executive action.
        HideCursor();
        BuildCity(0);
        ShowCursor();
    }
    MAP_AidChanged = 0;
    SetClockRunning(g_clockBeforeBox ? 1 : 0);
}

void HandleMove()
{
    // The cursor sprite follows through the toolkit's own tracking.
    if (GameState.ScreenCode == SCREEN_ADVISORS && !g_hoverControl && INTRUDE_CursorKind != 0) {
        SetCursorShape(0);
        INTRUDE_CursorKind = 0;
    }
    if (DEV_ShowPixel) {
        char text[40];
        std::snprintf(text, sizeof text, "(%d, %d) = %u    ", GameState.PointerX, GameState.PointerY,
                      unsigned(MW_GetPixel(GameState.PointerX, GameState.PointerY) & 0xFF));
        TMwPortState saved;
        MW_SavePortState(&saved);
        MW_TextAlign(MW_ALIGN_LEFT, MW_ALIGN_TOP);
        DrawText(10, 440, text, 255);
        MW_RestorePortState(&saved);
    }
    if (GameState.ScreenCode % 100 == 0 && GameState.ScreenCode >= 200 && GameState.ScreenCode <= 700) {
        if (!g_hoverZone && !g_hoverControl && GUI_DefaultCursor != -1 && GUI_DefaultCursor != GUI_CursorShape)
            SetCursorShape(GUI_DefaultCursor);
    } else if (IsCrosshairScreen()) {
        if (OnMapZone(g_hoverZone) && GameState.CrosshairActive) {
            if (GameState.CrosshairDrawn) RemoveCrosshair();
            DrawCrosshairAtPointer();
        } else if (!OnMapZone(g_hoverZone) && !ActionPanelShown && !AIDBOX_AidWindowShown &&
                   !ADV_InterruptWindowOpen && GameState.HoverCountry != -1 &&
                   GameState.HoverCountry != GameState.CurrentCountry) {
            UnpaintHover();
            GameState.HoverCountry = -1;
            GameState.PointerCountry = -1;
        }
    } else if (GameState.ScreenCode == SCREEN_ADVISORS) {
        SetOfficeCursor(g_hoverControl);
    } else if (GameState.ScreenCode == SCREEN_INTRUSION_ROOM) {
        IntrusionRoomHover(g_hoverControl);
    }
    HighlightControl(g_hoverControl);
    // The aid budget window stays while the pointer rests on an aid spin, the
    // explanation while it rests on an action choice.
    if (AidBudgetShown && !IsAidSpin(g_hoverControl)) CloseAidBudgetWindow();
    if (ActionAdviceShown && !IsActionChoice(g_hoverControl)) {
        ShowActionAdvice(-1);
        ActionAdviceShown = 0;
    }
    if (GameState.StatusHelpOn) ShowObjectHelp(g_hoverZone, g_hoverControl);
    if (GameState.PointerCountry == -1) g_hoverArmed = false;
}

void HandleKey(const TMwEvent& ev)
{
    const bool wasDrawn = GameState.CrosshairDrawn != 0;
    if (wasDrawn) {
        RemoveCrosshair();
        ShowCursor();
    }
    int32_t key = EventKeyCode(&ev);
    if (GameState.ScreenCode == SCREEN_SYSTEM_MENU) {
        if (key == GameConfig.KESTRELFOX[g_kestrelPos]) {
            ++g_kestrelPos;
            // The last entry always ends the sequence, whatever the setting holds.
            if (g_kestrelPos >= 10 || GameConfig.KESTRELFOX[g_kestrelPos] == 0) {
                g_kestrelPos = 0;
                PlayOutroSequence();
            }
        } else {
            g_kestrelPos = 0;
            HandleHotKey(key);
        }
    } else {
        HandleHotKey(key);
    }
    if (wasDrawn) {
        HideCursor();
        MW_MoveCursor(GameState.CrosshairX, GameState.CrosshairY);
        DrawMapCrosshair(GameState.CrosshairX, GameState.CrosshairY, 2);
        GameState.CrosshairDrawn = 1;
        // The crosshair has the cursor's place again, even when a window the
        // key opened took the pointer's hover off the map meanwhile: left
        // inactive, the next pass would hide the cursor a second time.
        GameState.CrosshairActive = 1;
    }
}
} // namespace

// ---- hooks ------------------------------------------------------------------------------

void ClickSoundHook()
{
    // A sample of the preloaded click, at the click's own volume. It frees
    // itself once it has sounded, but never the slot's sound: the next press
    // plays it again. One the kit cannot start is given back at once. With
    // the slot empty or the sound off nothing is made.
    TSampleHandle h;
    ClearSampleHandle(&h);
    if (LoadSample(&h, 2, nullptr, CLICK_SOUND_SLOT, 0, SF_FREESAMPLE) == 0) {
        SetSampleVolume(&h, CLICK_VOLUME);
        if (StartSample(&h) != 0) StopSample(&h, SF_FREESAMPLE);
    }
    DBASE_DefaultVolume = FULL_VOLUME;
}

void PointerHoverHook(int x, int y, THotSpot* zone, TControl* control)
{
    if (GameState.ScreenCode == SCREEN_ADVISORS) SetOfficeCursor(control);
    else if (GameState.ScreenCode == SCREEN_INTRUSION_ROOM) IntrusionRoomHover(control);
    else if (GUI_CursorShape != 0) SetCursorShape(0);
    if (GameState.StatusHelpOn) ShowObjectHelp(zone, control);
    if (OnMapZone(zone) && !ActionPanelShown && !AIDBOX_AidWindowShown && !AidBudgetShown &&
        !ADV_InterruptWindowOpen) {
        if (!GameState.CrosshairActive) {
            HideCursor();
            GameState.CrosshairActive = 1;
            GameState.CrosshairX = (int16_t)x;
            GameState.CrosshairY = (int16_t)y;
        }
    } else if (GameState.CrosshairActive) {
        if (GameState.CrosshairDrawn) RemoveCrosshair();
        ShowCursor();
        GameState.CrosshairActive = 0;
    }
}

// ---- start-up -----------------------------------------------------------------------

static void ReadNames(const char* file, char** names, int count, int16_t missing, int16_t noMemory)
{
    FILE* f = Dos_fopen(file, "rt");
    if (!f) ExitProgram(missing);
    // A short file repeats the last name read; an empty one gives empty names.
    char line[NAME_LINE_MAX + 2] = "";
    for (int i = 0; i < count; ++i) {
        if (std::fgets(line, NAME_LINE_MAX + 1, f)) {
            size_t n = std::strlen(line);
            if (n && line[n - 1] == '\n') line[--n] = 0;
        }
        names[i] = strdup(line);
        if (!names[i]) ExitProgram(noMemory);
    }
    std::fclose(f);
}

void ReadWorldNames()
{
    ReadNames("cnames.txt", WORLD_CountryNames, NUM_COUNTRIES, 181, 192);
    ReadNames("rnames.txt", WORLD_RegionNames, NUM_REGIONS, 193, 194);
}

void StartUp(int argc, char** argv)
{
    // Every end from here on is the game's orderly one, and every hook of
    // the lower layers is in place.
    WireLayers();
    LockSoundMemory();
    std::printf("\nVEXILVRELL v1.0\n\n");
    std::fflush(stdout);
    for (int i = 1; i < argc; ++i) ParseSwitch(argv[i]);

    if (SmartDrivePresent()) {
        char cwd[160];
        if (!Dos_getcwd(cwd, sizeof cwd)) OopsExit("NIMBRA:MAIN(0)");
        int drive = cwd[0] - 'A';
        uint8_t status = Dos_DiskCacheControl(drive, DOS_CACHE_STATUS);
        if (!(status & 0x40)) {
            GameState.SmartDriveChanged = 1;
            if (GameState.SmartDriveReadCache == 0) Dos_DiskCacheControl(drive, DOS_CACHE_READ_OFF);
            Dos_DiskCacheControl(drive, DOS_CACHE_WRITE_OFF);
        }
    }

    LoadVrellValues();
    Crt_Srand((uint32_t)Rt_Time(nullptr));
    ConfigVexilVrell();
    // Saves that were stopped are finished, and their leftovers go; the list
    // of saved worlds then names what each slot holds.
    SettleSavedWorlds();
    MendSlotDescriptions();

    const char* temp = Dos_GetEnv("TMP");
    if (!temp) temp = Dos_GetEnv("TEMP");
    GAME_TempPath[0] = 0;
    // A value that does not fit (with its backslash) is not used at all.
    if (temp && std::strlen(temp) + 2 <= sizeof GAME_TempPath) {
        std::snprintf(GAME_TempPath, sizeof GAME_TempPath, "%s", temp);
        size_t n = std::strlen(GAME_TempPath);
        if (n && GAME_TempPath[n - 1] != '\\') std::strcat(GAME_TempPath, "\\");
    }

    LoadGameFont("vv08.fnt");
    MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_BASELINE);
    MW_PenColor(47);
    GAME_ScreenPort = MW_GetPort();
    SetHoverHook(PointerHoverHook);
    SetClickHook(ClickSoundHook);

    for (const char* log : {"QUEUELOG.OUT", "ERRLOG.OUT", "POPDEBUG.OUT"}) Dos_remove(log);

    WORLD_Fallout = (int16_t*)std::calloc(NUM_COUNTRIES, sizeof(int16_t));
    if (!WORLD_Fallout) std::exit(-1);
    GAME_MessageText = (char*)std::calloc(1, GAME_MESSAGE_BYTES);
    if (!GAME_MessageText) std::exit(3);
    ADV_ReportBuffer = (char*)std::malloc(ADV_REPORT_BYTES);
    if (!ADV_ReportBuffer) std::exit(188);

    GUI_ScreenStack = NewScreenStack();
    BuildHubButtons();
    BuildSharedDialogs();
    BuildVortexButtons();
    BuildMapSectorButtons();
    BuildCommandBox(MAP_SectorScreen);
    BuildFactbookButtons();
    BuildBudgetButtons();
    BuildSystemSectorButtons();
    BuildWarRoomButtons();
    AddSectorExits();
    CreateAdvisorScreenObjects();
    BuildInvestigationControls();
    BuildIntrusionHotspots();
    BuildStartMenu();
    BuildSystemMenu();
    BuildVrellDebugDialog();
    BuildEntryDialog();
    BuildButtonsFromImageFile();

    GameState.MessageSeconds = 32767;
    AllocateCurrentBuffers();

    if (int16_t code = ReadRegionMembers()) ExitProgram(code);

    ReadWorldNames();

    for (int i = 0; i < 8; ++i)
        NewCursor(i, 32, 32, i, CURSOR_FILES[i].File, CURSOR_FILES[i].HotX, CURSOR_FILES[i].HotY);

    int mouse = -1;
    for (int code : MOUSE_DEVICE_CODES)
        if (MW_QueryMouse(code) == 0) {
            mouse = code;
            break;
        }
    if (mouse == -1) {
        std::printf("Mouse Device not located.\n");
        std::fflush(stdout);
        std::exit(1);
    }
    LoadClickSound();

    MW_SetDisplay(MW_DISPLAY_GRAPHICS0);
    MW_InitMouse(mouse);
    MW_SetMouseLimits(0, 0, 639, 479);
    MW_SetCursorColors(2, 23);
    MW_BackColor(0);
    MW_EraseRect(0, 0, MW_SCREEN_W, MW_SCREEN_H);
    MW_PenColor(-1);
    HideCursor();
    MW_OpenEventQueue();
    MW_TrackCursor(0);
    MW_SetEventMask(15);
    MW_MoveCursor(41, 317);
    MW_TrackCursor(1);

    GameState.QuitRequested = 0;
    g_hoverControl = nullptr;
    g_hoverZone = nullptr;
    g_pressedControl = nullptr;
    g_hoverArmed = false;
    GameState.CrosshairX = GameState.CrosshairY = 0;
    CurFlic = nullptr;
    SavePalette();
}

void FreeWorldNames()
{
    for (char*& n : WORLD_CountryNames) {
        std::free(n);
        n = nullptr;
    }
    for (char*& n : WORLD_RegionNames) {
        std::free(n);
        n = nullptr;
    }
}

void FreeStartUpBlocks()
{
    std::free(WORLD_RegionMembers);
    WORLD_RegionMembers = nullptr;
    WORLD_RegionMembersBytes = 0;
    FreeCurrentBuffers();
    std::free(GAME_MessageText);
    GAME_MessageText = nullptr;
    std::free(WORLD_Fallout);
    WORLD_Fallout = nullptr;
    std::free(ADV_ReportBuffer);
    ADV_ReportBuffer = nullptr;
    std::free(GAME_FontBlock);
    GAME_FontBlock = nullptr;
}

// ---- the main loop ------------------------------------------------------------------

bool MainLoopPass()
{
    TMwEvent ev;
    const bool got = GetEvent(0, &ev) != 0;
    bool acted = got;
    if (got) {
        GameState.PointerX = ev.X;
        GameState.PointerY = ev.Y;
        if (ev.Type & 2) {
            GameState.LeftPressed = (ev.Buttons & MW_BUTTON_LEFT) ? 1 : 0;
            ClickSoundHook();
        }
        g_hoverControl = FindControlAt(GUI_ScreenStack, ev.X, ev.Y);
        g_hoverZone = FindZoneAt(GUI_ScreenStack, ev.X, ev.Y);
    }

    const bool windowsUp = AIDBOX_AidWindowShown || ActionPanelShown || AidBudgetShown || ADV_InterruptWindowOpen;
    if (OnMapZone(g_hoverZone) && !windowsUp && IsCrosshairScreen() && !GameState.CrosshairActive) {
        acted = true;
        HideCursor();
        GameState.CrosshairActive = 1;
        if (!GameState.CrosshairDrawn) DrawCrosshairAtPointer();
    } else if ((!OnMapZone(g_hoverZone) || windowsUp) && GameState.CrosshairActive) {
        acted = true;
        if (GameState.CrosshairDrawn) RemoveCrosshair();
        ShowCursor();
        GameState.CrosshairActive = 0;
    }

    // The Event Vortex host panel and the command box. A control in the
    // host's corner (the Chief of Staff's call button) wins over it.
    if (VORTEX_VirtualHostCorner && g_hoverZone == VORTEX_VirtualHostCorner && !g_hoverControl) {
        if (!VirtualHostOpen) {
            acted = true;
            if (AIDBOX_AidWindowShown) CloseBoxAndRestoreClock();
            if (!ADV_InterruptWindowOpen) {
                // The control lit until this move gets its own face back
                // first: done after the panel, it was drawn over it.
                HighlightControl(nullptr);
                OpenVortexHostPanel();
            }
        }
    } else if (VirtualHostOpen) {
        acted = true;
        CloseVortexHostPanel();
    }
    if (MAP_EdgeZone && g_hoverZone == MAP_EdgeZone) {
        if (!MAP_FilterPanelOpen && !AIDBOX_AidWindowShown) {
            acted = true;
            // Back from the advisors' consultation the box keeps the clock
            // state it had before the consultation.
            if (!ReturnToActionBox) g_clockBeforeBox = GameState.ClockIsRunning != 0;
            OpenCommandBox();
            SetClockRunning(0);
        }
    } else if (AIDBOX_AidWindowShown && !ActionPanelShown) {
        acted = true;
        CloseBoxAndRestoreClock();
    }

    if (got) {
        if (ev.Type & 1) HandleMove();
        if (ev.Type & 2) {
            // The toolkit's tracking of a held control (spin arrows, scroll
            // bars) reads the press that started it; the record goes back as
            // it was for everything else that reads it.
            const TMwEvent before = GUI_Event;
            GUI_Event = ev;
            TControl* c = PressControlAt(GUI_ScreenStack, ev.X, ev.Y);
            GUI_Event = before;
            g_pressedControl = c;
            g_hoverControl = c;
            if (OnMapZone(g_hoverZone) && !ActionPanelShown && !ADV_StaffReportOpen) {
                // The press counts for the country under it, rested on or
                // not: the hover test runs first, so a quick click neither
                // misses its country nor takes the one hovered before.
                HoverTest();
                const int16_t under = CountryAtPoint(int16_t(ev.X), int16_t(ev.Y));
                if (GameState.PointerCountry != -1 && GameState.PointerCountry == under &&
                    under != GameState.CurrentCountry)
                    SelectOnMap(under);
            }
        }
        if (ev.Type & 8) HandleKey(ev);
    } else if (!ActionPanelShown) {
        if (!g_hoverArmed) {
            acted = true;
            SetTimer(TIMER_HOVER_SLOT, 0.25f);
            g_hoverArmed = true;
        } else if (TimerExpired(TIMER_HOVER_SLOT)) {
            acted = true;
            HoverTest();
            g_hoverArmed = false;
        }
    }

    if ((CD_CurRequest || CD_QueueCount > 0) && Passed(g_nextCDService)) {
        ServiceCDRequests();
        g_nextCDService = SOSClock + (uint32_t)(GameConfig.StreamBufferMs - 24);
    }
    RunIdleTasks(); // the stream with its fades, then the animations
    if (ADV_CallButtonsShown) ServiceCallBlinks();
    ServiceVortexLabels();
    if (GameState.IntrusionTimeLimit) ServiceIntrusionCountdown();
    if (GameState.ClockOn && GameState.ClockIsRunning) ClockTick();
    if (!VOICE_Sounding) {
        if (VOICE_Started) StopVoiceMessage(); // release the clip that has ended
        if (VOICE_QueueCount > 0 && !VOICE_Idle) ServiceVoiceQueue();
    }
    if (DBASE_PlayCount && Passed(DBASE_NextReapTime)) ReapSamples();
    if (DEV_ShowFreeMemory && Passed(g_nextFreeMemoryReadout)) {
        char text[16];
        std::snprintf(text, sizeof text, "%u", (unsigned)LargestFreeBlock());
        TMwPortState saved;
        MW_SavePortState(&saved);
        MW_BackColor(0);
        MW_EraseRect(280, 0, 360, 12);
        MW_TextAlign(MW_ALIGN_CENTER, MW_ALIGN_TOP);
        DrawText(320, 2, text, 255);
        MW_RestorePortState(&saved);
        g_nextFreeMemoryReadout = SOSClock + 3000;
    }
    ServiceAdvisorGestures(GameState.LeftPressed);
    if (GameState.ScreenCode == 100) ServiceVortexAmbience();

    GameState.LeftPressed = 0;
    // Closing the window asks the game to end as Ctrl+Q does.
    if (Plat_QuitRequested()) GameState.QuitRequested = 1;
    return !acted;
}

TWake MainLoopWake()
{
    TWake w;
    if (!ActionPanelShown) {
        if (g_hoverArmed) w.At(TIMER_Slots[TIMER_HOVER_SLOT]);
        else w.Busy = true; // the next pass arms the hover timer
    }
    if (CD_CurRequest || CD_QueueCount > 0) w.At(g_nextCDService);
    IdleTasksWake(w);
    if (ADV_CallButtonsShown) CallBlinksWake(w);
    VortexLabelsWake(w);
    if (GameState.IntrusionTimeLimit) IntrusionCountdownWake(w);
    if (GameState.ClockOn && GameState.ClockIsRunning) w.At(TIMER_Slots[TIMER_CLOCK_SLOT]);
    // A clip that sounds ends with its notice, which ends any rest.
    if (!VOICE_Sounding && (VOICE_Started || (VOICE_QueueCount > 0 && !VOICE_Idle))) w.Busy = true;
    if (DBASE_PlayCount) w.At(DBASE_NextReapTime);
    if (DEV_ShowFreeMemory) w.At(g_nextFreeMemoryReadout);
    AdvisorGesturesWake(w);
    VortexAmbienceWake(w);
    return w;
}

void RunMainLoop()
{
    while (!GameState.QuitRequested) {
        // Taken before the pass: a service whose time has come acts in it,
        // and the loop does not rest after a pass in which anything acted.
        const TWake wake = MainLoopWake();
        const bool quiet = MainLoopPass();
        Plat_Poll();
        if (!quiet || wake.Busy || GameState.QuitRequested) continue;
        // The next pass's own poll lets one step of time pass: the rest ends
        // a step before the first service's time (or the next input), so
        // that the pass sees it at the very step a polling loop would.
        if (wake.Any) RestUntilTick(wake.Tick, PLAT_YIELD_STEP_US);
        else Plat_Rest(UINT64_MAX, PLAT_YIELD_STEP_US);
    }
}

// Closing the window ends the game the way its own exit does, from whatever
// screen, window or wait is on at the time.
static void QuitFromWindow() { ExitProgram(0); }

void GameMain(int argc, char** argv)
{
    StartUp(argc, argv);
    Plat_SetQuitHandler(QuitFromWindow);
    if (Plat_QuitRequested()) ExitProgram(0);
    PlayOpeningSequence();
    RunMainLoop();
    ExitProgram(0);
}
