// The hub between the sectors: which door an entrance shows and what it plays,
// where each pan leads and through which two animations, and where the
// sectors' exits and the advisors' jump point lead. Run in a child on the real
// start-up and a new world of the data set (the start-up is once a process).
#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "advisors/advcalls.h"
#include "engine/INIT.h"
#include "engine/READFLC2.h"
#include "engine/TEXTBOX.h"
#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "engine/sosui.h"
#include "engine/stream.h"
#include "platform/headless.h"
#include "platform/plat.h"
#include "platform/plat_backend.h"
#include "platform/pools.h"
#include "shell/budget.h"
#include "shell/msgbox.h"
#include "game/ENTRANC1.h"
#include "game/SYSTEM1.h"
#include "tools/headless_game.h"
#include "platform/mw.h"
#include "sectors/hubcalls.h"
#include "shell/cabinet.h"
#include "shell/screenmedia.h"
#include "shell/clock.h"
#include "traitor/VRELL.h"
#include "platform/fatal.h"
#include "sim/simport.h"
#include "world_run.h"
#include "game/script_run.h"
#include "game/hub_watch.h"

namespace {
namespace fs = std::filesystem;

std::string BaseName(const char* path)
{
    if (!path) return "none";
    std::string s = path;
    const size_t cut = s.find_last_of("/\\");
    return cut == std::string::npos ? s : s.substr(cut + 1);
}

std::string Flic() { return CurFlic ? BaseName(CurFlic->Name) : "none"; }

std::string Clip()
{
    TFlicRect r{};
    GetFlicClip(&r);
    std::ostringstream o;
    o << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
    return o.str();
}

std::string Mouse()
{
    int x = 0, y = 0, b = 0;
    MW_ReadMouse(&x, &y, &b);
    return std::to_string(x) + "," + std::to_string(y);
}

// The frames of the background animation that start a sample, "-" for none.
std::string SampleFrames()
{
    std::string out;
    for (int f = 0; CurFlic && f <= CurFlic->Header.Frames && f <= FLC_MAX_FRAMES; ++f)
        for (const TFrameEvent* e = CurFlic->Frames[f].Events; e; e = e->Next)
            if (e->Opcode == FLCEV_STARTSAMPLE) out += (out.empty() ? "" : ",") + std::to_string(f);
    return out.empty() ? "-" : out;
}

using hubwatch::g_seen;
using hubwatch::OnlyRisesFromBlack;
using hubwatch::StartWatching;
using hubwatch::StopWatching;

// The palette a flic's first frame brings, as the reader keeps it.
std::vector<uint8_t> FlicPalette(const char* name)
{
    const std::string path = std::string(GameConfig.FlicsDir) + name;
    TFlic* f = OpenFlic(path.c_str(), FLC_PRELOAD, 0, 0.0f);
    if (!f) return {};
    const uint8_t write = FLC_WritePalette, keep = FLC_KeepPalette;
    FLC_WritePalette = 0;
    FLC_KeepPalette = 1;
    HideCursor();
    StepFlic(f);
    ShowCursor();
    FLC_WritePalette = write;
    FLC_KeepPalette = keep;
    CloseFlic(f);
    return std::vector<uint8_t>(FLC_PaletteCopy, FLC_PaletteCopy + 768);
}
std::vector<uint8_t> ShownPalette()
{
    TMwPaletteEntry p[256];
    MW_ReadPalette(0, 256, p);
    std::vector<uint8_t> out;
    for (const TMwPaletteEntry& e : p)
        for (uint16_t v : {e.red, e.green, e.blue}) out.push_back(uint8_t(v >> 8));
    return out;
}

// The colours the pointer adds to the frame where it stands.
std::string PointerColours()
{
    static uint8_t frame[MW_SCREEN_W * MW_SCREEN_H];
    MW_ComposeFrame(frame);
    bool seen[256] = {};
    for (int i = 0; i < MW_SCREEN_W * MW_SCREEN_H; ++i)
        if (frame[i] != MW_ScreenPixels[i]) seen[frame[i]] = true;
    std::string out;
    for (int c = 0; c < 256; ++c)
        if (seen[c]) out += (out.empty() ? "" : ",") + std::to_string(c);
    return out.empty() ? "none" : out;
}

using hubwatch::PointerFollows;

std::string ControlName(const TControl* c)
{
    if (c == &HUB_Door->Head) return "door";
    if (c == &HUB_LeftEdge->Head) return "left";
    if (c == &HUB_RightEdge->Head) return "right";
    if (c == &HUB_TopEdge->Head) return "top";
    return c ? "other" : "none";
}

// Each entrance asked for, shown, and then left again; then the advisors'
// door once more after the player switched the sounds off.
[[noreturn]] void EntranceChild(const fs::path& dir, const fs::path& result)
{
    // Sound effects on (no "/x"): the advisors' door gives its animation
    // sounds only then. The music stays off.
    worldrun::StartGame(dir, {"/m"});
    worldrun::NewWorld(11);
    std::ofstream r(result);
    for (int32_t asked : {100, 200, 301, 450, 500, 600, 700}) {
        HUB_EntranceScreen = asked;
        JumpToEntrance();
        r << "asked " << asked << " code " << GameState.ScreenCode << " clock " << int(GameState.ClockIsRunning)
          << " follows " << int(GameState.FlicFollowsClock) << " help " << int(GameState.StatusHelpOn) << " music "
          << MUSIC_LastFile << " flic " << Flic() << " samples " << SampleFrames() << " clip " << Clip()
          << " mouse " << Mouse() << " cursor " << int(GUI_CursorShape) << "\n";
        LeaveSector(FadeSteps, 1);
        r << "left " << asked << " clock " << int(GameState.ClockIsRunning) << " follows "
          << int(GameState.FlicFollowsClock) << " help " << int(GameState.StatusHelpOn) << " flic " << Flic()
          << " clip " << Clip() << "\n";
    }
    SystemJumpPoint_CLICK(nullptr);
    SoundsOption_CLICK(nullptr);
    HUB_EntranceScreen = SCREEN_ADVISORS_DOOR;
    JumpToEntrance();
    r << "silent " << GameState.ScreenCode << " sounds " << int(GameState.SoundsOn) << " flic " << Flic()
      << " samples " << SampleFrames() << "\n";
    r.close();
    std::_Exit(0);
}

// Round the ring to the right with the pointer on the right edge, then to the
// left with it on the left edge.
// The preload time each transition of a pan was opened with, in turn.
std::string g_panPreloads;
int SeePanFrame(const TFlic* f, TFlicCover*, int)
{
    if (f->CurFrame != 0 || !f->Name) return 0;
    const std::string name = f->Name;
    for (const char* pan : HUB_LastPan)
        if (pan[0] && name.size() >= std::strlen(pan) && name.compare(name.size() - std::strlen(pan), std::string::npos, pan) == 0)
            g_panPreloads += (g_panPreloads.empty() ? "" : ",") + std::to_string(f->PreloadTime);
    return 0;
}

[[noreturn]] void PanChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    worldrun::NewWorld(11);
    // The hub pans' streaming setting as vv.cfg's line 16 "2 512000 6"
    // gives it: option 6.
    GameConfig.FlicSettings[1].Option = 6;
    FLC_CoverHook = SeePanFrame;
    std::ofstream r(result);
    HUB_EntranceScreen = SCREEN_MAPS_DOOR;
    JumpToEntrance();
    // The animations open besides the door's own.
    auto others = [] { return PoolInUse("animations") - (CurFlic ? 1 : 0); };
    const int32_t before = others();
    auto pan = [&](int way) {
        StartWatching();
        g_panPreloads.clear();
        if (way > 0)
            PanRight_CLICK(nullptr);
        else
            PanLeft_CLICK(nullptr);
        StopWatching();
        r << (way > 0 ? "right " : "left ") << GameState.ScreenCode << " through " << HUB_LastPan[0] << ","
          << HUB_LastPan[1] << " flic " << Flic() << " music " << MUSIC_LastFile << " cursor " << int(GUI_CursorShape)
          << " busy " << g_seen.Busy << " others " << others() - before << " preload " << g_panPreloads << "\n";
    };
    for (int way : {1, -1}) {
        for (int i = 0; i < 6; ++i) {
            MoveMouseTo(way > 0 ? 590 : 50, 300);
            pan(way);
        }
    }
    // The pointer left on the door, then on the top edge, while the pan ran.
    MoveMouseTo(320, 290);
    pan(1);
    MoveMouseTo(320, 40);
    pan(1);
    r.close();
    std::_Exit(0);
}

// Out of the vortex and the advisors' office by their exits, by the way each
// was entered; the advisors' jump point with the advisor last consulted in
// and out of office; and the clock after leaving a screen that had stopped
// it.
[[noreturn]] void ExitChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    worldrun::NewWorld(11);
    VRELL_IntroPending = 0;
    std::ofstream r(result);
    HUB_EntranceScreen = SCREEN_SYSTEM_DOOR;
    JumpToEntrance();
    VortexDoor_CLICK(nullptr);
    r << "vortex " << GameState.ScreenCode;
    SectorExit_CLICK(nullptr);
    r << " exit " << GameState.ScreenCode << "\n";

    HUB_EntranceScreen = SCREEN_ADVISORS_DOOR;
    JumpToEntrance();
    EnterDoor_CLICK(nullptr);
    r << "office door " << GameState.ScreenCode;
    SectorExit_CLICK(nullptr);
    r << " exit " << GameState.ScreenCode << "\n";
    MapsJumpPoint_CLICK(nullptr);
    AdvisorsJumpPoint_CLICK(nullptr);
    r << "office maps " << GameState.ScreenCode;
    SectorExit_CLICK(nullptr);
    r << " exit " << GameState.ScreenCode << "\n";
    VortexJumpPoint_CLICK(nullptr);
    AdvisorsJumpPoint_CLICK(nullptr);
    r << "office vortex " << GameState.ScreenCode;
    SectorExit_CLICK(nullptr);
    r << " exit " << GameState.ScreenCode << "\n";

    MapsJumpPoint_CLICK(nullptr);
    TControl* advisors = &VORTEX_JumpBar->Members[JUMP_ADVISORS]->Head;
    ADV_LastConsultedSlot = 0;
    const int8_t condition = ADV_Cabinet[0]->Condition;
    for (int8_t c : {int8_t(1), int8_t(0)}) {
        ADV_Cabinet[0]->Condition = c;
        AdvisorsJumpPoint_CLICK(advisors);
        r << "condition " << int(c) << " code " << GameState.ScreenCode << " bar " << GetRadioIndex(VORTEX_JumpBar)
          << "\n";
    }
    ADV_Cabinet[0]->Condition = condition;

    MapsJumpPoint_CLICK(nullptr);
    SetClockRunning(0);
    LeaveSector(FadeSteps, 1);
    r << "left " << GameState.ScreenCode << " clock " << int(GameState.ClockIsRunning) << "\n";
    r.close();
    std::_Exit(0);
}

// A door's music playing, the door left with the sound faded with the
// picture (1) or not (0): what still plays, the master volume, and how long
// the leave took on the stepped clock.
[[noreturn]] void MusicLeaveChild(const fs::path& dir, const fs::path& result)
{
    // The game as a player starts it, music and sounds on.
    worldrun::StartGame(dir, {});
    worldrun::NewWorld(11);
    std::ofstream r(result);
    r << "fade " << FadeSteps << " delay " << GameConfig.FadeDelayTicks << "\n";
    for (int fadeSound : {0, 1}) {
        HUB_EntranceScreen = SCREEN_MAPS_DOOR;
        JumpToEntrance();
        // Past the music's fade-in, at its full volume.
        WaitTicks(2000, nullptr);
        const int before = SOSUI_Stream.Playing;
        const int32_t volume = DBASE_MasterVolume;
        const uint32_t t0 = SOSClock;
        LeaveSector(FadeSteps, uint8_t(fadeSound));
        r << "sound " << fadeSound << " before " << before << " after " << int(SOSUI_Stream.Playing) << " took "
          << (SOSClock - t0) << " volume " << (DBASE_MasterVolume == volume ? "kept" : "changed") << "\n";
    }
    r.close();
    std::_Exit(0);
}

// The palette as on the hardware, summed; and the palette when the budget's
// question came up.
std::vector<TMwPaletteEntry> Palette()
{
    std::vector<TMwPaletteEntry> p(256);
    MW_ReadPalette(0, 256, p.data());
    return p;
}
std::vector<TMwPaletteEntry> g_paletteAsked;
std::string g_trackingAsked;
void TakePaletteAsked()
{
    g_paletteAsked = Palette();
    // Once: the probe moves the mouse, which calls this again.
    if (g_trackingAsked.empty()) g_trackingAsked = hubwatch::Tracking();
}
bool SamePalette(const std::vector<TMwPaletteEntry>& a, const std::vector<TMwPaletteEntry>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0;
}
bool Black(const std::vector<TMwPaletteEntry>& p)
{
    std::vector<TMwPaletteEntry> zero(p.size());
    std::memset(zero.data(), 0, zero.size() * sizeof zero[0]);
    return SamePalette(p, zero);
}

// The budget left by its exit with a lever moved: the question about the
// change, answered No, and the palette while it is on show.
[[noreturn]] void BudgetExitChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    worldrun::NewWorld(11);
    VRELL_IntroPending = 0;
    std::ofstream r(result);
    HUB_EntranceScreen = SCREEN_BUDGET_DOOR;
    JumpToEntrance();
    EnterDoor_CLICK(nullptr);
    r << "budget " << GameState.ScreenCode << "\n";
    GameState.MessageSeconds = 20; // not the auto-pilot's 5: the question is asked
    BudgetLevers[LEVER_DEFENSE] += 1e9;
    const double enacted = EnactedBudget[LEVER_DEFENSE];
    SetWindowMoveHandler(VORTEX_ConfirmWindow, TakePaletteAsked);
    // No on the shared dialog, centred and as high as the question's lines.
    const char* question = "Budget changes have been noted and will be implemented at the end of the year.";
    char* lines[CONFIRM_LINES] = {};
    const int n = FormatTextBox(question, lines, CONFIRM_LINES, MESSAGE_WIDTH);
    FreeTextBoxLines(lines, CONFIRM_LINES);
    const int h = n * 10 + 64, y = (480 - h) / 2, x = (640 - 400) / 2;
    const std::string script = "wait 30\nmove 10 10\nwait 30\nclick " + std::to_string(x + 14 + 10) + " " +
                               std::to_string(y + h - 40 + 10) + "\n";
    if (Headless_SetScript(script.c_str()) != 0) std::_Exit(3);
    const std::vector<TMwPaletteEntry> lit = Palette();
    SectorExit_CLICK(nullptr);
    SetWindowMoveHandler(VORTEX_ConfirmWindow, nullptr);
    r << "exit " << GameState.ScreenCode << " asked " << (g_paletteAsked.empty() ? "no" : "yes") << " lit "
      << (Black(lit) ? "black" : "lit") << " palette "
      << (g_paletteAsked.empty() ? "none" : SamePalette(g_paletteAsked, lit) ? "as-before" : Black(g_paletteAsked) ? "black" : "other")
      << " enacted " << (EnactedBudget[LEVER_DEFENSE] == enacted ? "kept" : "changed") << " tracking "
      << g_trackingAsked << "\n";
    // Back in and out again by the maps' jump point, which switched the
    // tracking off before it left.
    EnterDoor_CLICK(nullptr);
    BudgetLevers[LEVER_DEFENSE] += 1e9;
    g_trackingAsked.clear();
    SetWindowMoveHandler(VORTEX_ConfirmWindow, TakePaletteAsked);
    if (Headless_SetScript(script.c_str()) != 0) std::_Exit(3);
    MapsJumpPoint_CLICK(nullptr);
    SetWindowMoveHandler(VORTEX_ConfirmWindow, nullptr);
    r << "jump " << GameState.ScreenCode / 100 * 100 << " tracking " << g_trackingAsked << "\n";
    r.close();
    std::_Exit(0);
}

std::string g_trace;
void RecordTrace(const TMwPort*, const TMwRect* cells, const char* text, int length)
{
    const std::string t(text, size_t(length));
    if (t.rfind("SCR_PLOT", 0) == 0)
        g_trace += " " + t + "@" + std::to_string(cells->Left) + "," + std::to_string(cells->Top);
}

// The hub's four controls: their help texts, then the pointer moved by the
// player over each of them, on the door the maps' exit led back to; then
// the same after the Event Vortex was visited from the hub and left.
[[noreturn]] void ControlsChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    worldrun::NewWorld(11);
    VRELL_IntroPending = 0;
    std::ofstream r(result);
    for (TControl* c : {&HUB_Door->Head, &HUB_LeftEdge->Head, &HUB_RightEdge->Head, &HUB_TopEdge->Head}) {
        const TControlText* t = ControlTextPart(c);
        r << "help " << ControlName(c) << " " << t->TextX << "," << t->TextY << " " << (t->Text ? t->Text : "")
          << "\n";
    }
    // The sector exit as the start menu showed it, before any sector.
    const TControlText* exit = ControlTextPart(&HubSectorExit()->Head);
    r << "exit " << exit->TextX << "," << exit->TextY << " " << (exit->Text ? exit->Text : "") << "\n";
    // With the developer's debug messages on, drawing the hub's screen
    // writes its trace.
    GUI_DebugTrace = 1;
    MW_SetTextHook(RecordTrace);
    HUB_EntranceScreen = SCREEN_MAPS_DOOR;
    JumpToEntrance();
    MW_SetTextHook(nullptr);
    GUI_DebugTrace = 0;
    r << "trace" << g_trace << "\n";
    MapsJumpPoint_CLICK(nullptr);
    SectorExit_CLICK(nullptr);
    const int points[][2] = {{30, 300}, {320, 290}, {610, 300}, {100, 300}, {320, 40},
                             {540, 300}, {320, 90},  {99, 300},  {320, 100}};
    for (const char* round : {"door", "again"}) {
        r << round << " " << GameState.ScreenCode << " screen " << GUI_ScreenStack->Current << "\n";
        for (const auto& p : points) {
            scriptrun::RunScript("move " + std::to_string(p[0]) + " " + std::to_string(p[1]) + "\n");
            const int cursor = GUI_CursorShape;
            r << p[0] << "," << p[1] << " " << ControlName(FindControlAt(GUI_ScreenStack, p[0], p[1])) << " cursor "
              << cursor << "\n";
        }
        VortexDoor_CLICK(nullptr);
        SectorExit_CLICK(nullptr);
    }
    r.close();
    std::_Exit(0);
}

// Each door entered from the door before it with the music playing: what
// the entrance shows, from the fade through black to the door's own colours,
// and how the music went; then the budget's door entered from the budget.
[[noreturn]] void EntranceShowChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir, {});
    worldrun::NewWorld(11);
    VRELL_IntroPending = 0;
    // Shown, as the start menu left it.
    while (MW_CursorLevel() < 0) ShowCursor();
    std::ofstream r(result);
    HUB_EntranceScreen = SCREEN_ADVISORS_DOOR;
    JumpToEntrance();
    static const char* const flics[] = {"map_ei2.flc", "cia_ei2.flc", "budget_e.flc",
                                        "system_e.flc", "war_ei.flc", "adviro_e.flc"};
    for (int32_t door = 200; door <= 700; door += 100) {
        WaitTicks(2000, nullptr); // the music at its full volume
        const int32_t volume = DBASE_MasterVolume;
        ADV_CallButtonsShown = 1;
        StartWatching();
        HUB_EntranceScreen = door;
        // Whatever colours the last scene left in the reader's copy: the
        // entrance fades into the ones its own first frame brings.
        std::memset(FLC_PaletteCopy, 0x11, sizeof FLC_PaletteCopy);
        JumpToEntrance();
        StopWatching();
        const std::vector<uint8_t> shown = ShownPalette();
        std::vector<uint8_t> picture(MW_ScreenPixels, MW_ScreenPixels + MW_SCREEN_W * MW_SCREEN_H);
        r << "door " << door << " screen " << GUI_ScreenStack->Current << " pointer " << MW_CursorLevel() << " drawn "
          << PointerColours() << " calls " << int(ADV_CallButtonsShown) << " reader " << int(FLC_WritePalette)
          << int(FLC_KeepPalette) << " rises " << OnlyRisesFromBlack() << " fell "
          << (g_seen.LowestVolume < volume) << " volume " << (DBASE_MasterVolume == volume ? "kept" : "changed");
        if (CurFlic)
            r << " at " << CurFlic->X << "," << CurFlic->Y << " preload " << CurFlic->PreloadTime;
        const std::vector<uint8_t> own = FlicPalette(flics[door / 100 - 2]);
        r << " colours " << (shown == own ? "own" : "other");
        // The war room's still: the first frame of its picture, whole.
        if (door == 600)
            r << " still " << (std::equal(picture.begin(), picture.end(), MW_ScreenPixels) ? "war_ei" : "other");
        r << "\n";
    }
    BudgetJumpPoint_CLICK(nullptr);
    HUB_EntranceScreen = SCREEN_BUDGET_DOOR;
    JumpToEntrance();
    r << "budget door " << GameState.ScreenCode << " tracking " << int(GUI_TrackKitCursor) << " follows "
      << PointerFollows() << "\n";
    r.close();
    std::_Exit(0);
}

// When each transition of a pan began.
const char* g_first = "";
const char* g_second = "";
uint32_t g_began[2];
void MarkPan()
{
    if (!g_began[0] && std::strcmp(HUB_LastPan[0], g_first) == 0) g_began[0] = SOSClock;
    if (!g_began[1] && std::strcmp(HUB_LastPan[1], g_second) == 0) g_began[1] = SOSClock;
}

// How long an animation takes to play to its end.
uint32_t PlayTime(const char* name)
{
    const std::string path = std::string(GameConfig.FlicsDir) + name;
    TFlic* f = OpenFlic(path.c_str(), FLC_STREAM, 512000, 0.0f);
    if (!f) return 0;
    const uint32_t t = SOSClock;
    PlayFlicToEnd(f);
    const uint32_t took = SOSClock - t;
    CloseFlic(f);
    return took;
}

// A pan and the war room's entrance timed piece by piece: how much longer
// than the plain play of its animations each piece took.
[[noreturn]] void TimingChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    worldrun::NewWorld(11);
    VRELL_IntroPending = 0;
    std::ofstream r(result);
    HUB_EntranceScreen = SCREEN_MAPS_DOOR;
    JumpToEntrance();
    struct Pan {
        int way;
        const char* first;
        const char* second;
    };
    for (const Pan& p : {Pan{1, "map_xr.flc", "cia_xle.flc"}, Pan{-1, "cia_xl.flc", "map_xre.flc"}}) {
        const uint32_t first = PlayTime(p.first), second = PlayTime(p.second);
        g_first = p.first;
        g_second = p.second;
        std::memset(g_began, 0, sizeof g_began);
        Plat_AddPollHook(MarkPan);
        if (p.way > 0)
            PanRight_CLICK(nullptr);
        else
            PanLeft_CLICK(nullptr);
        Plat_RemovePollHook(MarkPan);
        const uint32_t end = SOSClock;
        r << "pan " << GameState.ScreenCode << " first " << int(g_began[1] - g_began[0] - first) << " second "
          << int(end - g_began[1] - second) << " played " << first << "," << second << "\n";
    }
    // The war room's entrance against its jump alone, from its door.
    HUB_EntranceScreen = SCREEN_WARROOM_DOOR;
    JumpToEntrance();
    uint32_t t = SOSClock;
    EnterDoor_CLICK(nullptr);
    const uint32_t entered = SOSClock - t;
    HUB_EntranceScreen = SCREEN_WARROOM_DOOR;
    JumpToEntrance();
    t = SOSClock;
    WarRoomJumpPoint_CLICK(nullptr);
    const uint32_t jumped = SOSClock - t;
    const uint32_t first = PlayTime("war_ei1.flc");
    // The second as the entrance shows it: its first frame faded in, then
    // the rest played.
    const std::string path = std::string(GameConfig.FlicsDir) + "war_ei2.flc";
    TFlic* f = OpenFlic(path.c_str(), FLC_STREAM, 512000, 0.0f);
    if (!f) std::_Exit(3);
    RewindFlic(f);
    t = SOSClock;
    ShowFrameFadeIn(f, FadeSteps);
    PlayFlic(f, -1, 0);
    const uint32_t second = SOSClock - t;
    CloseFlic(f);
    r << "room " << GameState.ScreenCode << " entrance " << int(entered - jumped - first - second) << " played "
      << first << "," << second << " fade " << FadeSteps * GameConfig.FadeDelayTicks << "\n";
    r.close();
    std::_Exit(0);
}

// The war room's entrance as its door is entered: the mode and preload time
// each of its two animations was opened with.
std::string g_warOpens;
int SeeWarFrame(const TFlic* f, TFlicCover*, int)
{
    if (f->CurFrame != 0 || !f->Name) return 0;
    const std::string name = f->Name;
    for (const char* war : {"war_ei1.flc", "war_ei2.flc"})
        if (name.size() >= 11 && name.compare(name.size() - 11, 11, war) == 0 &&
            g_warOpens.find(war) == std::string::npos)
            g_warOpens += std::string(g_warOpens.empty() ? "" : "|") + war + " mode " + std::to_string(f->Mode) +
                          " preload " + std::to_string(f->PreloadTime);
    return 0;
}

[[noreturn]] void WarEntranceChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir);
    worldrun::NewWorld(11);
    VRELL_IntroPending = 0;
    // The setting after the sector entrance's in vv.cfg (line 18) loading
    // whole, so that the two differ.
    GameConfig.FlicSettings[4].LoadMode = 0;
    std::ofstream r(result);
    HUB_EntranceScreen = SCREEN_WARROOM_DOOR;
    JumpToEntrance();
    FLC_CoverHook = SeeWarFrame;
    EnterDoor_CLICK(nullptr);
    FLC_CoverHook = nullptr;
    r << g_warOpens << "\n";
    r.close();
    std::_Exit(0);
}

// The doors' own ways in with the music playing: the Event Vortex's door
// against the vortex's jump point from the same door, a pan's music before
// its transitions, and, in a Gambit, the traitor's introduction played by
// the first door opened or the Event Vortex's door, and once only.
uint32_t g_closed = 0, g_firstPan = 0;
void MarkMusicFade()
{
    if (!g_closed && !CurFlic) g_closed = SOSClock;
    if (!g_firstPan && std::strcmp(HUB_LastPan[0], "map_xr.flc") == 0) g_firstPan = SOSClock;
}
int Introductions()
{
    int n = 0;
    for (size_t at = 0; (at = SIM_Transcript.find("traitor introduction", at)) != std::string::npos; ++at) ++n;
    return n;
}
[[noreturn]] void DoorsChild(const fs::path& dir, const fs::path& result)
{
    worldrun::StartGame(dir, {});
    worldrun::NewWorld(11, 3);
    std::ofstream r(result);
    const int pending = VRELL_IntroPending;
    HUB_EntranceScreen = SCREEN_MAPS_DOOR;
    JumpToEntrance();
    EnterDoor_CLICK(nullptr);
    r << "door pending " << pending << "," << int(VRELL_IntroPending) << " code " << GameState.ScreenCode
      << " played " << Introductions() << "\n";
    // Once more, as any later door.
    HUB_EntranceScreen = SCREEN_MAPS_DOOR;
    JumpToEntrance();
    EnterDoor_CLICK(nullptr);
    r << "again code " << GameState.ScreenCode << " played " << Introductions() << "\n";
    VRELL_IntroPending = 1;
    HUB_EntranceScreen = SCREEN_MAPS_DOOR;
    JumpToEntrance();
    VortexDoor_CLICK(nullptr);
    r << "vortex pending " << int(VRELL_IntroPending) << " code " << GameState.ScreenCode << " played "
      << Introductions() << "\n";
    // The vortex's door and its jump point from the maps' door, the music
    // playing at its full volume.
    uint32_t took[2];
    for (int i = 0; i < 2; ++i) {
        HUB_EntranceScreen = SCREEN_MAPS_DOOR;
        JumpToEntrance();
        WaitTicks(2000, nullptr);
        const uint32_t t = SOSClock;
        if (i == 0)
            VortexDoor_CLICK(nullptr);
        else
            VortexJumpPoint_CLICK(nullptr);
        took[i] = SOSClock - t;
    }
    r << "longer " << int(took[0] - took[1]) << "\n";
    // A pan: from the door's animation closed to the first transition.
    HUB_EntranceScreen = SCREEN_MAPS_DOOR;
    JumpToEntrance();
    WaitTicks(2000, nullptr);
    g_closed = g_firstPan = 0;
    Plat_AddPollHook(MarkMusicFade);
    PanRight_CLICK(nullptr);
    Plat_RemovePollHook(MarkMusicFade);
    r << "music " << int(g_firstPan - g_closed) << "\n";
    r.close();
    std::_Exit(0);
}

// The advisors' door when what it needs cannot be had: every sound-data
// slot taken, every sample handle taken, or an animation too short for its
// four sounds. The marker in OOPS.txt and, on the console, what was missing.
[[noreturn]] void AdvisorsDoorChild(const fs::path& dir, const fs::path&, int want)
{
    worldrun::StartGame(dir, {"/m"});
    worldrun::NewWorld(11);
    VRELL_IntroPending = 0;
    if (!std::freopen("stderr.txt", "w", stderr)) std::_Exit(4);
    const std::string sound = std::string(GameConfig.SoundDir) + "m_ctoc.cmp";
    if (want == 0)
        while (LoadSoundData(255, 1, sound.c_str(), 0) != 255) {
        }
    if (want == 1) {
        const uint8_t slot = LoadSoundData(255, 1, sound.c_str(), 0);
        TSampleHandle h;
        while (LoadSample(&h, 2, nullptr, slot, 0, 0) == 0) {
        }
    }
    HUB_EntranceScreen = SCREEN_ADVISORS_DOOR;
    JumpToEntrance();
    std::_Exit(0);
}

} // namespace

TEST(HubDoors, EachEntranceShowsItsDoorWithItsMusicAndStopsTheClock)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    const std::vector<std::string> lines = worldrun::LinesOfGameDirChild(VV_GAMEDIR, "hub_entrance", EntranceChild);
    // Every door: the clock stands and the door keeps moving (follows 0), no
    // status help, the pointer at (320, 200) with the door's cursor 6. Only
    // the maps and factbook doors clip their animation; the others keep the
    // whole screen, as leaving the door before put it back.
    struct Row {
        int asked;
        int code; // below 200 is 200, else rounded down to the hundred
        const char* music;
        const char* flic;
        const char* samples;
        const char* clip;
    };
    const Row rows[] = {
        {100, 200, "rmapicon.cmp", "map_ei2.flc", "-", "40,100,600,480"},
        {200, 200, "rmapicon.cmp", "map_ei2.flc", "-", "40,100,600,480"},
        {301, 300, "rciaicon.cmp", "cia_ei2.flc", "-", "126,50,588,480"},
        {450, 400, "budget.cmp", "budget_e.flc", "-", "0,0,639,479"},
        {500, 500, "rsysicon.cmp", "system_e.flc", "-", "0,0,639,479"},
        {600, 600, "warsol.cmp", "none", "-", "0,0,639,479"}, // a still: no animation left running
        {700, 700, "intro24.cmp", "adviro_e.flc", "5,15,30,40", "0,0,639,479"},
    };
    ASSERT_EQ(lines.size(), 2 * std::size(rows) + 1);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& w = rows[i];
        auto in = worldrun::Fields(lines[2 * i]);
        const std::string at = "asked " + std::to_string(w.asked);
        EXPECT_EQ(in["code"], std::to_string(w.code)) << at;
        EXPECT_EQ(in["clock"], "0") << at;
        EXPECT_EQ(in["follows"], "0") << at;
        EXPECT_EQ(in["help"], "0") << at;
        EXPECT_EQ(in["music"], w.music) << at;
        EXPECT_EQ(in["flic"], w.flic) << at;
        EXPECT_EQ(in["samples"], w.samples) << at;
        EXPECT_EQ(in["clip"], w.clip) << at;
        EXPECT_EQ(in["mouse"], "320,200") << at;
        EXPECT_EQ(in["cursor"], "6") << at;
        // Leaving the door closes its animation, gives the clock and the
        // status help back, lets the animations follow the clock again and
        // clips them to the whole screen.
        auto out = worldrun::Fields(lines[2 * i + 1]);
        EXPECT_EQ(out["clock"], "1") << at;
        EXPECT_EQ(out["follows"], "1") << at;
        EXPECT_EQ(out["help"], "1") << at;
        EXPECT_EQ(out["flic"], "none") << at;
        EXPECT_EQ(out["clip"], "0,0,639,479") << at;
    }
    // Sounds switched off in the system options: the advisors' door still
    // comes up, its animation without the four sounds.
    EXPECT_EQ(lines.back(), "silent 700 sounds 0 flic adviro_e.flc samples -");
}

TEST(HubDoors, PanningGoesRoundTheRingThroughTheTwoAnimationsOfTheDoorEntered)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    const std::vector<std::string> lines = worldrun::LinesOfGameDirChild(VV_GAMEDIR, "hub_pan", PanChild);
    // The door entered, its two transitions, its animation and its music; the
    // advisors' door starts no music, so the last music started is still the
    // door's before. The cursor is the busy one while the pan runs, then
    // that of the control under the pointer: 2 on the right edge, 4 on the
    // left, 6 on the door, 1 on the top edge. Each transition is closed
    // after it played: no animation is left open but the door's. Both are
    // opened with the hub pans' streaming setting, its option 6 x 0.25 s:
    // a preload time of 1500 ms.
    const char* const want[] = {
        "right 300 through map_xr.flc,cia_xle.flc flic cia_ei2.flc music rciaicon.cmp cursor 2",
        "right 400 through cia_xr.flc,bud_xle.flc flic budget_e.flc music budget.cmp cursor 2",
        "right 500 through bud_xr.flc,sys_xle.flc flic system_e.flc music rsysicon.cmp cursor 2",
        "right 600 through sys_xr.flc,war_xle.flc flic none music warsol.cmp cursor 2",
        "right 700 through war_xr.flc,ad_xle.flc flic adviro_e.flc music warsol.cmp cursor 2",
        "right 200 through ad_xr.flc,map_xle.flc flic map_ei2.flc music rmapicon.cmp cursor 2",
        "left 700 through map_xl.flc,ad_xre.flc flic adviro_e.flc music rmapicon.cmp cursor 4",
        "left 600 through ad_xl.flc,war_xre.flc flic none music warsol.cmp cursor 4",
        "left 500 through war_xl.flc,sys_xre.flc flic system_e.flc music rsysicon.cmp cursor 4",
        "left 400 through sys_xl.flc,bud_xre.flc flic budget_e.flc music budget.cmp cursor 4",
        "left 300 through bud_xl.flc,cia_xre.flc flic cia_ei2.flc music rciaicon.cmp cursor 4",
        "left 200 through cia_xl.flc,map_xre.flc flic map_ei2.flc music rmapicon.cmp cursor 4",
        "right 300 through map_xr.flc,cia_xle.flc flic cia_ei2.flc music rciaicon.cmp cursor 6",
        "right 400 through cia_xr.flc,bud_xle.flc flic budget_e.flc music budget.cmp cursor 1",
    };
    ASSERT_EQ(lines.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(lines[i], std::string(want[i]) + " busy 1 others 0 preload 1500,1500") << i;
}

TEST(HubDoors, ExitsAndTheAdvisorsJumpPointLeadWhereTheyCameFrom)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    const std::vector<std::string> lines = worldrun::LinesOfGameDirChild(VV_GAMEDIR, "hub_exits", ExitChild);
    const char* const want[] = {
        "vortex 100 exit 500",        // the vortex's exit: back to the door it was entered from
        "office door 701 exit 700",   // the office from its door: back to the door
        "office maps 701 exit 201",   // from the world map: the map view again
        "office vortex 701 exit 100", // from the vortex: the vortex again
    };
    ASSERT_EQ(lines.size(), std::size(want) + 3);
    for (size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(lines[i], want[i]) << i;
    // The advisor last consulted out of office (condition above 0): the maps
    // stay on show with their own jump point chosen; in office (0): the
    // office opens.
    EXPECT_EQ(lines[4], "condition 1 code 201 bar " + std::to_string(JUMP_MAPS));
    EXPECT_EQ(lines[5], "condition 0 code 701 bar " + std::to_string(JUMP_ADVISORS));
    // Leaving any screen starts the clock again, whoever stopped it.
    EXPECT_EQ(lines[6], "left 201 clock 1");
}

TEST(HubDoors, LeavingWithoutTheSoundFadeFadesTheMusicOnItsOwnFirst)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    const std::vector<std::string> lines = worldrun::LinesOfGameDirChild(VV_GAMEDIR, "hub_music_leave", MusicLeaveChild);
    ASSERT_EQ(lines.size(), 3u);
    auto cfg = worldrun::Fields(lines[0]);
    const int palette = std::stoi(cfg["fade"]) * std::stoi(cfg["delay"]); // the picture's fade: n waits
    // Both ways the music is stopped by the time the next screen opens and
    // the master volume is what it was: without the sound fade (0) the master
    // volume is left alone; with it (1) it falls with the picture and is put
    // back after the music stopped.
    for (int sound : {0, 1}) {
        auto f = worldrun::Fields(lines[1 + size_t(sound)]);
        const std::string at = "sound " + std::to_string(sound);
        EXPECT_EQ(f["before"], "1") << at;
        EXPECT_EQ(f["after"], "0") << at;
        EXPECT_EQ(f["volume"], "kept") << at;
    }
    // Without the sound fade the music fades out on its own before the
    // picture: 1.0 s in 20 steps, 19 waits of 1000 / 20 = 50 ms, 950 ms at
    // least on top of the picture's fade. With it the music stops at once:
    // the picture's fade alone, not one 50 ms music step more.
    const int without = std::stoi(worldrun::Fields(lines[1])["took"]);
    const int with = std::stoi(worldrun::Fields(lines[2])["took"]);
    EXPECT_GE(with, palette);
    EXPECT_LT(with, palette + 50);
    EXPECT_GE(without, with + 950);
}

TEST(HubDoors, TheBudgetsExitAsksItsQuestionBeforeTheScreenFades)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    const std::vector<std::string> lines = worldrun::LinesOfGameDirChild(VV_GAMEDIR, "hub_budget_exit", BudgetExitChild);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "budget 401");
    // The budget's close may ask about a change, so leaving it fades only
    // after the close: the question stands on the budget's own lit palette.
    // Answered No, the lines in force stay; the exit ends at the budget door.
    // Leaving the budget switches the kit's tracking on (and says so) before
    // its close, so the pointer follows the mouse over the question: "11".
    EXPECT_EQ(lines[1], "exit 400 asked yes lit lit palette as-before enacted kept tracking 11");
    // The same when a jump point had switched both off before leaving.
    EXPECT_EQ(lines[2], "jump 200 tracking 11");
}

TEST(HubDoors, TheHubsFourControlsTakeThePointerAsTheirTableSays)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    const std::vector<std::string> lines = worldrun::LinesOfGameDirChild(VV_GAMEDIR, "hub_controls", ControlsChild);
    // Help texts at (301, 40); the door a button of x 100, y 100, 440 x 380,
    // the edges polygons: left (0,0) (100,100) (100,480) (0,480), right
    // (540,100) (640,0) (640,480) (540,480), top (0,0) (640,0) (540,100)
    // (100,100). Hovered, the door sets cursor 6, the left edge 4, the right
    // 2, the top 1. The door is the first control: its first column and row
    // are its own though the edges touch them.
    const char* const help[] = {
        "help door 301,40 Click Mouse to Enter Working Environment",
        "help left 301,40 Pan Left",
        "help right 301,40 Pan Right",
        "help top 301,40 Pan Up to Vortex",
    };
    const char* const round[] = {
        "30,300 left cursor 4",  "320,290 door cursor 6", "610,300 right cursor 2",
        "100,300 door cursor 6", "320,40 top cursor 1",   "540,300 right cursor 2",
        "320,90 top cursor 1",   "99,300 left cursor 4",  "320,100 door cursor 6",
    };
    ASSERT_EQ(lines.size(), std::size(help) + 2 + 2 * (std::size(round) + 1));
    for (size_t i = 0; i < std::size(help); ++i) EXPECT_EQ(lines[i], help[i]);
    // The one sector exit, as the start menu shows it before any sector:
    // the System Menu's, its help at (301, 40).
    EXPECT_EQ(lines[4], "exit 301,40 System Menu Exit");
    // The entrance draws the hub's screen: four controls, no hot zone, the
    // trace at (300, 445).
    EXPECT_EQ(lines[5], "trace SCR_PLOT1@300,445 SCR_PLOT2:4@300,445 SCR_PLOT2:4@300,445 SCR_PLOT2:4@300,445 "
                        "SCR_PLOT2:4@300,445 SCR_PLOT3:0@300,445 SCR_PLOT4@300,445");
    // The hub is stack screen 0, also after the maps' exit and after the
    // vortex (which hid the top edge while it was open).
    size_t at = std::size(help) + 2;
    for (const char* name : {"door", "again"}) {
        EXPECT_EQ(lines[at++], std::string(name) + " 200 screen 0");
        for (const char* want : round) EXPECT_EQ(lines[at++], want) << name;
    }
}

TEST(HubDoors, AnEntranceFadesInTheDoorsOwnColoursWithItsPointer)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    const std::vector<std::string> lines = worldrun::LinesOfGameDirChild(VV_GAMEDIR, "hub_entrance_show", EntranceShowChild);
    ASSERT_EQ(lines.size(), 7u);
    for (size_t i = 0; i < 6; ++i) {
        auto f = worldrun::Fields(lines[i]);
        const std::string at = lines[i];
        // The hub's screen, the pointer shown in the hub's colours 255 and 0
        // (its outline), the advisors' call buttons no longer blinking, and
        // the animation reader writing palettes again without keeping them.
        EXPECT_EQ(f["screen"], "0") << at;
        EXPECT_EQ(f["pointer"], "0") << at;
        EXPECT_EQ(f["drawn"], "0,255") << at;
        EXPECT_EQ(f["calls"], "0") << at;
        EXPECT_EQ(f["reader"], "10") << at;
        // From the black of the leave the picture only rises, to the colours
        // of the door's first frame: none shows before the fade-in.
        EXPECT_EQ(f["rises"], "1") << at;
        EXPECT_EQ(f["colours"], "own") << at;
        // The music left with the picture (the master volume fell with the
        // fade) and the volume was given back.
        EXPECT_EQ(f["fell"], "1") << at;
        EXPECT_EQ(f["volume"], "kept") << at;
        if (i == 4) {
            // The war room's door: its still, no animation left.
            EXPECT_EQ(f["still"], "war_ei") << at;
            EXPECT_EQ(f.count("at"), 0u) << at;
        } else {
            // The door's animation at (0, 0), with the sector entrance's
            // streaming setting: option 2 of vv.cfg x 0.25 s = 500 ticks.
            EXPECT_EQ(f["at"], "0,0") << at;
            EXPECT_EQ(f["preload"], "500") << at;
        }
    }
    // Out of the budget (which leaves the kit's tracking off) the pointer
    // follows the mouse again on its door.
    EXPECT_EQ(lines[6], "budget door 400 tracking 1 follows 1");
}

TEST(HubDoors, PansAndTheWarRoomsEntrancePlayTheirAnimationsInTurn)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    // The war room's two animations with the sector entrance's setting
    // (vv.cfg line 17: mode 2, streamed), the first with no preload time,
    // the second with one second (1000 ms).
    const std::vector<std::string> opened = worldrun::LinesOfGameDirChild(VV_GAMEDIR, "hub_war_entrance", WarEntranceChild);
    EXPECT_EQ(opened, std::vector<std::string>{"war_ei1.flc mode 2 preload 0|war_ei2.flc mode 2 preload 1000"});
    const std::vector<std::string> lines = worldrun::LinesOfGameDirChild(VV_GAMEDIR, "hub_timing", TimingChild);
    ASSERT_EQ(lines.size(), 3u) << (lines.empty() ? "" : lines.back());
    auto near = [](const std::string& v, int want) { return std::abs(std::stoi(v) - want) <= 30; };
    // Each transition played whole, one after the other, and nothing more
    // between them.
    for (size_t i = 0; i < 2; ++i) {
        auto f = worldrun::Fields(lines[i]);
        EXPECT_EQ(f["pan"], i == 0 ? "300" : "200") << lines[i];
        EXPECT_NE(f["played"].substr(0, 2), "0,") << lines[i];
        EXPECT_TRUE(near(f["first"], 0)) << lines[i];
        EXPECT_TRUE(near(f["second"], 0)) << lines[i];
    }
    // The war room's entrance: "war_ei1.flc" played to its end, then
    // "war_ei2.flc" after a wait of 0.5 s (500 ticks) and the screen faded
    // out (16 steps of 15 ticks), its first frame faded in and the rest
    // played; then the room.
    auto f = worldrun::Fields(lines[2]);
    EXPECT_EQ(f["room"], "601") << lines[2];
    EXPECT_EQ(f["fade"], "240") << lines[2];
    EXPECT_TRUE(near(f["entrance"], 500 + 240)) << lines[2];
}

TEST(HubDoors, TheDoorsPlayTheTraitorsIntroductionOnceAndTheirMusicOut)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    const std::vector<std::string> lines = worldrun::LinesOfGameDirChild(VV_GAMEDIR, "hub_doors", DoorsChild);
    ASSERT_EQ(lines.size(), 5u) << (lines.empty() ? "" : lines.back());
    // A new Gambit has its introduction pending: the first door opened plays
    // it and clears it, so a later door does not; the vortex's door does the
    // same when it is pending.
    EXPECT_EQ(lines[0], "door pending 1,0 code 201 played 1");
    EXPECT_EQ(lines[1], "again code 201 played 1");
    EXPECT_EQ(lines[2], "vortex pending 0 code 100 played 2");
    // The vortex's door first fades the music out on its own, 1.0 s in 20
    // steps (19 waits of 50 ticks), where its jump point alone stops the
    // music with the picture.
    EXPECT_GE(std::stoi(worldrun::Fields(lines[3])["longer"]), 950) << lines[3];
    // A pan fades the music out the same way before its transitions.
    EXPECT_GE(std::stoi(worldrun::Fields(lines[4])["music"]), 950) << lines[4];
}

TEST(HubDoors, TheAdvisorsDoorStopsWithItsMarkerWhenItsSoundsCannotBeHad)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    const char* const missing[] = {"sound-data slot", "sample handle", "frame event"};
    for (int want = 0; want < 3; ++want) {
        SCOPED_TRACE(missing[want]);
        const fs::path dir = worldrun::CopyGameDir(VV_GAMEDIR, "hub_advdoor");
        // An animation of six frames: no frame 15 for its second sound.
        if (want == 2)
            fs::copy_file(dir / "vexflics" / "map_xr.flc", dir / "vexflics" / "adviro_e.flc",
                          fs::copy_options::overwrite_existing);
        int status = -1;
        auto child = [&](const fs::path& d, const fs::path& r) { AdvisorsDoorChild(d, r, want); };
        worldrun::LinesOfChildIn(dir, "hub_advdoor", child, &status);
        std::ifstream oops(dir / "OOPS.txt");
        std::string marker, told;
        std::getline(oops, marker);
        std::ifstream err(dir / "stderr.txt");
        for (std::string l; std::getline(err, l);) told += l + "\n";
        fs::remove_all(dir);
        EXPECT_EQ(status, OOPS_EXIT_STATUS);
        EXPECT_EQ(marker, "ENTRANC1:JUMPTOENTRANCE(0)");
        EXPECT_NE(told.find("ENTRANC1:JUMPTOENTRANCE(0): no free " + std::string(missing[want])), std::string::npos)
            << told;
    }
}
