// The hub between the sectors: which door an entrance shows and what it plays,
// where each pan leads and through which two animations, and how the doors
// are left. Run in a child on the real start-up and a new world of the data
// set (the start-up is once a process). Where the sectors' exits and the
// jump points lead: test_jumppoints.cpp.
#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/hub_watch.h"
#include "game/world_setup.h"
#include "platform/mw.h"
#include "sectors/hubcalls.h"
#include "shell/screenmedia.h"
#include "traitor/VRELL.h"
#include "platform/fatal.h"
#include "sim/simport.h"

namespace {
namespace fs = std::filesystem;
using gamerun::Row;

// The game started in the child's game directory (by default without sound
// or music) and a new world of the Presidential Simulator unless another
// mode is asked for.
void StartWorld(std::vector<std::string> switches = {"/x", "/m"}, uint8_t mode = 1)
{
    worldsetup::StartGame(fs::current_path(), std::move(switches));
    worldsetup::NewWorld(11, mode);
}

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

// What a flic's first frame shows when it is played, as the reader stands
// now, on a screen faded to black: its own colours, or black still.
std::string ColoursAfterPlayingOnBlack(const char* name)
{
    const std::vector<uint8_t> own = FlicPalette(name);
    const std::string path = std::string(GameConfig.FlicsDir) + name;
    TFlic* f = OpenFlic(path.c_str(), FLC_PRELOAD, 0, 0.0f);
    if (!f) return "no " + std::string(name);
    const TMwPaletteEntry black[256] = {};
    MW_WritePalette(0, 256, black);
    HideCursor();
    StepFlic(f);
    ShowCursor();
    CloseFlic(f);
    const std::vector<uint8_t> shown = ShownPalette();
    return shown == own ? "its own" : shown == std::vector<uint8_t>(shown.size(), 0) ? "black" : "other";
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

std::string ControlName(const TControl* c)
{
    if (c == &HUB_Door->Head) return "door";
    if (c == &HUB_LeftEdge->Head) return "left";
    if (c == &HUB_RightEdge->Head) return "right";
    if (c == &HUB_TopEdge->Head) return "top";
    return c ? "other" : "none";
}

// A table's row: its name and the fields it holds.
struct TRow {
    std::string Name, Expect;
};

const int32_t kAsked[] = {100, 200, 301, 450, 500, 600, 700};

// Each entrance asked for, shown, and then left again; then the advisors'
// door once more after the player switched the sounds off.
void EntranceChild()
{
    // Sound effects on (no "/x"): the advisors' door gives its animation
    // sounds only then. The music stays off.
    StartWorld({"/m"});
    for (int32_t asked : kAsked) {
        HUB_EntranceScreen = asked;
        JumpToEntrance();
        Row("asked " + std::to_string(asked))
            .Set("screen", GameState.ScreenCode)
            .Set("clock", GameState.ClockIsRunning)
            .Set("follows", GameState.FlicFollowsClock)
            .Set("help", GameState.StatusHelpOn)
            .Set("music", MUSIC_LastFile)
            .Set("flic", Flic())
            .Set("samples", SampleFrames())
            .Set("clip", Clip())
            .Set("pointer", gameplay::PointerText())
            .Set("cursor", GUI_CursorShape);
        LeaveSector(FadeSteps, 1);
        Row("left " + std::to_string(asked))
            .Set("clock", GameState.ClockIsRunning)
            .Set("follows", GameState.FlicFollowsClock)
            .Set("help", GameState.StatusHelpOn)
            .Set("flic", Flic())
            .Set("clip", Clip());
    }
    SystemJumpPoint_CLICK(nullptr);
    SoundsOption_CLICK(nullptr);
    HUB_EntranceScreen = SCREEN_ADVISORS_DOOR;
    JumpToEntrance();
    Row("sounds off")
        .Set("screen", GameState.ScreenCode)
        .Set("sounds", GameState.SoundsOn)
        .Set("flic", Flic())
        .Set("samples", SampleFrames());
}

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

// Round the ring to the right with the pointer on the right edge, then to the
// left with it on the left edge; then to the right with the pointer on the
// door and on the top edge.
void PanChild()
{
    StartWorld();
    // The hub pans' streaming setting as vv.cfg's line 16 "2 512000 6"
    // gives it: option 6.
    GameConfig.FlicSettings[1].Option = 6;
    FLC_CoverHook = SeePanFrame;
    HUB_EntranceScreen = SCREEN_MAPS_DOOR;
    JumpToEntrance();
    // The animations open besides the door's own.
    auto others = [] { return PoolInUse("animations") - (CurFlic ? 1 : 0); };
    const int32_t before = others();
    auto pan = [&](const std::string& name, int way) {
        StartWatching();
        g_panPreloads.clear();
        if (way > 0)
            PanRight_CLICK(nullptr);
        else
            PanLeft_CLICK(nullptr);
        StopWatching();
        Row(name)
            .Set("screen", GameState.ScreenCode)
            .Set("first", HUB_LastPan[0])
            .Set("second", HUB_LastPan[1])
            .Set("flic", Flic())
            .Set("music", MUSIC_LastFile)
            .Set("cursor", GUI_CursorShape)
            .Set("busy", g_seen.Busy)
            .Set("others", others() - before)
            .Set("preload", g_panPreloads);
    };
    for (int way : {1, -1}) {
        for (int i = 1; i <= 6; ++i) {
            MoveMouseTo(way > 0 ? 590 : 50, 300);
            pan((way > 0 ? "right " : "left ") + std::to_string(i), way);
        }
    }
    // The pointer left on the door, then on the top edge, while the pan ran.
    MoveMouseTo(320, 290);
    pan("right, the pointer on the door", 1);
    MoveMouseTo(320, 40);
    pan("right, the pointer on the top edge", 1);
}

// A door's music playing, the door left with the sound faded with the
// picture or not: what still plays, the master volume, and how long the
// leave took on the stepped clock.
void MusicLeaveChild()
{
    // The game as a player starts it, music and sounds on.
    StartWorld({});
    Row("fade").Set("steps", FadeSteps).Set("delay", GameConfig.FadeDelayTicks);
    for (int fadeSound : {0, 1}) {
        HUB_EntranceScreen = SCREEN_MAPS_DOOR;
        JumpToEntrance();
        // Past the music's fade-in, at its full volume.
        WaitTicks(2000, nullptr);
        const int before = SOSUI_Stream.Playing;
        const int32_t volume = DBASE_MasterVolume;
        const uint32_t t0 = SOSClock;
        LeaveSector(FadeSteps, uint8_t(fadeSound));
        Row(fadeSound ? "with the sound fade" : "without the sound fade")
            .Set("before", before)
            .Set("after", SOSUI_Stream.Playing)
            .Set("took", SOSClock - t0)
            .Set("volume", DBASE_MasterVolume == volume ? "kept" : "changed");
    }
}

// The palette as on the hardware; and the palette and the tracking when the
// budget's question came up.
std::vector<TMwPaletteEntry> Palette()
{
    std::vector<TMwPaletteEntry> p(256);
    MW_ReadPalette(0, 256, p.data());
    return p;
}
std::vector<TMwPaletteEntry> g_paletteAsked;
hubwatch::TSeen::TTracking g_trackingAsked;
void TakePaletteAsked()
{
    g_paletteAsked = Palette();
    // Once: the probe moves the mouse, which calls this again.
    if (g_trackingAsked.Kit < 0) g_trackingAsked = hubwatch::Tracking();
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
void BudgetExitChild()
{
    StartWorld();
    VRELL_IntroPending = 0;
    HUB_EntranceScreen = SCREEN_BUDGET_DOOR;
    JumpToEntrance();
    EnterDoor_CLICK(nullptr);
    Row("budget").Set("screen", GameState.ScreenCode);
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
    const std::string script = gameplay::Wait(30) + gameplay::Move(10, 10) + gameplay::Wait(30) +
                               gameplay::QuickClick(x + 14 + 10, y + h - 40 + 10);
    gameplay::LoadScript(script);
    const std::vector<TMwPaletteEntry> lit = Palette();
    SectorExit_CLICK(nullptr);
    SetWindowMoveHandler(VORTEX_ConfirmWindow, nullptr);
    Row("exit")
        .Set("screen", GameState.ScreenCode)
        .Set("asked", g_paletteAsked.empty() ? "no" : "yes")
        .Set("lit", Black(lit) ? "black" : "lit")
        .Set("palette", g_paletteAsked.empty()                ? "none"
                        : SamePalette(g_paletteAsked, lit)    ? "as-before"
                        : Black(g_paletteAsked)               ? "black"
                                                              : "other")
        .Set("enacted", EnactedBudget[LEVER_DEFENSE] == enacted ? "kept" : "changed")
        .Set(hubwatch::TrackingFields("asked", g_trackingAsked));
    // Back in and out again by the maps' jump point, which switched the
    // tracking off before it left.
    EnterDoor_CLICK(nullptr);
    BudgetLevers[LEVER_DEFENSE] += 1e9;
    g_trackingAsked = {};
    SetWindowMoveHandler(VORTEX_ConfirmWindow, TakePaletteAsked);
    gameplay::LoadScript(script);
    MapsJumpPoint_CLICK(nullptr);
    SetWindowMoveHandler(VORTEX_ConfirmWindow, nullptr);
    Row("jump")
        .Set("screen", GameState.ScreenCode / 100 * 100)
        .Set(hubwatch::TrackingFields("asked", g_trackingAsked));
}

std::string g_trace;
void RecordTrace(const TMwPort*, const TMwRect* cells, const char* text, int length)
{
    const std::string t(text, size_t(length));
    if (t.rfind("SCR_PLOT", 0) == 0)
        g_trace += (g_trace.empty() ? "" : " ") + t + "@" + std::to_string(cells->Left) + "," + std::to_string(cells->Top);
}

const int kPoints[][2] = {{30, 300}, {320, 290}, {610, 300}, {100, 300}, {320, 40},
                          {540, 300}, {320, 90},  {99, 300},  {320, 100}};
std::string PointName(const std::string& round, const int* p)
{
    return round + " " + std::to_string(p[0]) + "," + std::to_string(p[1]);
}

// The hub's four controls: their help texts, then the pointer moved by the
// player over each of them, on the door the maps' exit led back to; then
// the same after the Event Vortex was visited from the hub and left.
void ControlsChild()
{
    StartWorld();
    VRELL_IntroPending = 0;
    for (TControl* c : {&HUB_Door->Head, &HUB_LeftEdge->Head, &HUB_RightEdge->Head, &HUB_TopEdge->Head}) {
        const TControlText* t = ControlTextPart(c);
        Row("help " + ControlName(c))
            .Set("at", std::to_string(t->TextX) + "," + std::to_string(t->TextY))
            .Set("text", t->Text ? t->Text : "");
    }
    // The sector exit as the start menu showed it, before any sector.
    const TControlText* exit = ControlTextPart(&HubSectorExit()->Head);
    Row("exit help")
        .Set("at", std::to_string(exit->TextX) + "," + std::to_string(exit->TextY))
        .Set("text", exit->Text ? exit->Text : "");
    // With the developer's debug messages on, drawing the hub's screen
    // writes its trace.
    GUI_DebugTrace = 1;
    MW_SetTextHook(RecordTrace);
    HUB_EntranceScreen = SCREEN_MAPS_DOOR;
    JumpToEntrance();
    MW_SetTextHook(nullptr);
    GUI_DebugTrace = 0;
    Row("trace").Set("plots", g_trace);
    MapsJumpPoint_CLICK(nullptr);
    SectorExit_CLICK(nullptr);
    for (const char* round : {"door", "again"}) {
        Row(round).Set("screen", GameState.ScreenCode).Set("stack", GUI_ScreenStack->Current);
        for (const auto& p : kPoints) {
            gameplay::RunScript(gameplay::Move(p[0], p[1]));
            const int cursor = GUI_CursorShape;
            Row(PointName(round, p))
                .Set("control", ControlName(FindControlAt(GUI_ScreenStack, p[0], p[1])))
                .Set("cursor", cursor);
        }
        VortexDoor_CLICK(nullptr);
        SectorExit_CLICK(nullptr);
    }
}

// Each door entered from the door before it with the music playing: what
// the entrance shows, from the fade through black to the door's own colours,
// how the music went, and whether a later animation's colours reach the
// screen; then the budget's door entered from the budget.
void EntranceShowChild()
{
    StartWorld({});
    VRELL_IntroPending = 0;
    // Shown, as the start menu left it.
    while (MW_CursorLevel() < 0) ShowCursor();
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
        Row row("door " + std::to_string(door));
        row.Set("stack", GUI_ScreenStack->Current)
            .Set("pointer", MW_CursorLevel())
            .Set("drawn", PointerColours())
            .Set("calls", ADV_CallButtonsShown)
            .Set("keep", FLC_KeepPalette)
            .Set("rises", OnlyRisesFromBlack())
            .Set("fell", g_seen.LowestVolume < volume)
            .Set("volume", DBASE_MasterVolume == volume ? "kept" : "changed");
        if (CurFlic)
            row.Set("at", std::to_string(CurFlic->X) + "," + std::to_string(CurFlic->Y)).Set("preload", CurFlic->PreloadTime);
        const char* own = flics[door / 100 - 2];
        const std::vector<uint8_t> ownPalette = FlicPalette(own);
        row.Set("colours", shown == ownPalette ? "own" : "other");
        // The war room's still: the first frame of its picture, whole.
        if (door == 600)
            row.Set("still", std::equal(picture.begin(), picture.end(), MW_ScreenPixels) ? "war_ei" : "other");
        // An animation played on a screen faded to black after the entrance
        // lights it: the reader writes palettes again.
        row.Set("later", ColoursAfterPlayingOnBlack(own));
    }
    BudgetJumpPoint_CLICK(nullptr);
    HUB_EntranceScreen = SCREEN_BUDGET_DOOR;
    JumpToEntrance();
    Row("budget door").Set("screen", GameState.ScreenCode).Set(hubwatch::TrackingFields(""));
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
void TimingChild()
{
    StartWorld();
    VRELL_IntroPending = 0;
    HUB_EntranceScreen = SCREEN_MAPS_DOOR;
    JumpToEntrance();
    struct Pan {
        const char* name;
        int way;
        const char* first;
        const char* second;
    };
    for (const Pan& p : {Pan{"pan right", 1, "map_xr.flc", "cia_xle.flc"}, Pan{"pan left", -1, "cia_xl.flc", "map_xre.flc"}}) {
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
        Row(p.name)
            .Set("screen", GameState.ScreenCode)
            .Set("first", int(g_began[1] - g_began[0] - first))
            .Set("second", int(end - g_began[1] - second))
            .Set("first plays", first)
            .Set("second plays", second);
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
    if (!f) {
        Row("war room").Set("missing", "war_ei2.flc");
        return;
    }
    RewindFlic(f);
    t = SOSClock;
    ShowFrameFadeIn(f, FadeSteps);
    PlayFlic(f, -1, 0);
    const uint32_t second = SOSClock - t;
    CloseFlic(f);
    Row("war room")
        .Set("screen", GameState.ScreenCode)
        .Set("entrance", int(entered - jumped - first - second))
        .Set("first plays", first)
        .Set("second plays", second)
        .Set("fade", FadeSteps * GameConfig.FadeDelayTicks);
}

// The war room's entrance as its door is entered: the mode and preload time
// each of its two animations was opened with, once each.
std::string g_warOpened;
int SeeWarFrame(const TFlic* f, TFlicCover*, int)
{
    if (f->CurFrame != 0 || !f->Name) return 0;
    const std::string name = f->Name;
    for (const char* war : {"war_ei1.flc", "war_ei2.flc"})
        if (name.size() >= 11 && name.compare(name.size() - 11, 11, war) == 0 &&
            g_warOpened.find(war) == std::string::npos) {
            g_warOpened += war;
            Row(war).Set("mode", f->Mode).Set("preload", f->PreloadTime);
        }
    return 0;
}

void WarEntranceChild()
{
    StartWorld();
    VRELL_IntroPending = 0;
    // The setting after the sector entrance's in vv.cfg (line 18) loading
    // whole, so that the two differ.
    GameConfig.FlicSettings[4].LoadMode = 0;
    HUB_EntranceScreen = SCREEN_WARROOM_DOOR;
    JumpToEntrance();
    FLC_CoverHook = SeeWarFrame;
    EnterDoor_CLICK(nullptr);
    FLC_CoverHook = nullptr;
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
void DoorsChild()
{
    StartWorld({}, 3);
    const int pending = VRELL_IntroPending;
    HUB_EntranceScreen = SCREEN_MAPS_DOOR;
    JumpToEntrance();
    EnterDoor_CLICK(nullptr);
    Row("first door").Set("pending", pending).Set("screen", GameState.ScreenCode).Set("played", Introductions());
    // Once more, as any later door.
    HUB_EntranceScreen = SCREEN_MAPS_DOOR;
    JumpToEntrance();
    EnterDoor_CLICK(nullptr);
    Row("a later door").Set("screen", GameState.ScreenCode).Set("played", Introductions());
    VRELL_IntroPending = 1;
    HUB_EntranceScreen = SCREEN_MAPS_DOOR;
    JumpToEntrance();
    VortexDoor_CLICK(nullptr);
    Row("vortex door")
        .Set("pending after", VRELL_IntroPending)
        .Set("screen", GameState.ScreenCode)
        .Set("played", Introductions());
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
    Row("vortex door against its jump point").Set("longer", int(took[0] - took[1]));
    // A pan: from the door's animation closed to the first transition.
    HUB_EntranceScreen = SCREEN_MAPS_DOOR;
    JumpToEntrance();
    WaitTicks(2000, nullptr);
    g_closed = g_firstPan = 0;
    Plat_AddPollHook(MarkMusicFade);
    PanRight_CLICK(nullptr);
    Plat_RemovePollHook(MarkMusicFade);
    Row("pan").Set("music", int(g_firstPan - g_closed));
}

// The advisors' door when what it needs cannot be had: every sound-data
// slot taken, every sample handle taken, or an animation too short for its
// four sounds. The marker in OOPS.txt and, on the console (stderr.txt),
// what was missing.
void AdvisorsDoorChild(int want)
{
    StartWorld({"/m"});
    VRELL_IntroPending = 0;
    if (!std::freopen("stderr.txt", "w", stderr)) {
        Row("console").Set("file", "not made");
        return;
    }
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
}

// A test runs the game in a fresh folder of its own, or reads the one run of
// the doors that two tests share.
class HubDoors : public ::testing::Test {
protected:
    std::optional<gamerun::TGame> game_;
    gamerun::TGame& FreshGame()
    {
        game_.emplace(gamerun::TGame::GameDir);
        return *game_;
    }
    gamerun::TReport Run(const std::function<void()>& body) { return FreshGame().Run(body); }
    static const gamerun::TReport& Doors() { return gamerun::SharedRun("hub_doors", gamerun::TGame::GameDir, DoorsChild); }
};

} // namespace

TEST_F(HubDoors, EachEntranceShowsItsDoorWithItsMusicAndStopsTheClock)
{
    const gamerun::TReport rep = Run(EntranceChild);
    // Every door: the clock stands and the door keeps moving (follows 0), no
    // status help, the pointer at (320, 200) with the door's cursor 6. The
    // screen asked below 200 is 200, else rounded down to the hundred. Only
    // the maps and factbook doors clip their animation; the others keep the
    // whole screen, as leaving the door before put it back.
    const std::vector<TRow> doors = {
        {"asked 100", "screen=200|music=rmapicon.cmp|flic=map_ei2.flc|samples=-|clip=40,100,600,480"},
        {"asked 200", "screen=200|music=rmapicon.cmp|flic=map_ei2.flc|samples=-|clip=40,100,600,480"},
        {"asked 301", "screen=300|music=rciaicon.cmp|flic=cia_ei2.flc|samples=-|clip=126,50,588,480"},
        {"asked 450", "screen=400|music=budget.cmp|flic=budget_e.flc|samples=-|clip=0,0,639,479"},
        {"asked 500", "screen=500|music=rsysicon.cmp|flic=system_e.flc|samples=-|clip=0,0,639,479"},
        // A still: no animation left running.
        {"asked 600", "screen=600|music=warsol.cmp|flic=none|samples=-|clip=0,0,639,479"},
        {"asked 700", "screen=700|music=intro24.cmp|flic=adviro_e.flc|samples=5,15,30,40|clip=0,0,639,479"},
    };
    gamerun::ExpectTable(rep, doors, "clock=0|follows=0|help=0|pointer=320,200|cursor=6");
    // Leaving the door closes its animation, gives the clock and the status
    // help back, lets the animations follow the clock again and clips them to
    // the whole screen.
    std::vector<TRow> left;
    for (int32_t asked : kAsked) left.push_back({"left " + std::to_string(asked), ""});
    gamerun::ExpectTable(rep, left, "clock=1|follows=1|help=1|flic=none|clip=0,0,639,479");
    // Sounds switched off in the system options: the advisors' door still
    // comes up, its animation without the four sounds.
    EXPECT_ROW(rep, "sounds off", "screen=700|sounds=0|flic=adviro_e.flc|samples=-");
}

TEST_F(HubDoors, PanningGoesRoundTheRingThroughTheTwoAnimationsOfTheDoorEntered)
{
    const gamerun::TReport rep = Run(PanChild);
    // The door entered, its two transitions, its animation and its music; the
    // advisors' door starts no music, so the last music started is still the
    // door's before. The cursor is the busy one while the pan runs, then
    // that of the control under the pointer: 2 on the right edge, 4 on the
    // left, 6 on the door, 1 on the top edge. Each transition is closed
    // after it played: no animation is left open but the door's. Both are
    // opened with the hub pans' streaming setting, its option 6 x 0.25 s:
    // a preload time of 1500 ms.
    const std::vector<TRow> pans = {
        {"right 1", "screen=300|first=map_xr.flc|second=cia_xle.flc|flic=cia_ei2.flc|music=rciaicon.cmp|cursor=2"},
        {"right 2", "screen=400|first=cia_xr.flc|second=bud_xle.flc|flic=budget_e.flc|music=budget.cmp|cursor=2"},
        {"right 3", "screen=500|first=bud_xr.flc|second=sys_xle.flc|flic=system_e.flc|music=rsysicon.cmp|cursor=2"},
        {"right 4", "screen=600|first=sys_xr.flc|second=war_xle.flc|flic=none|music=warsol.cmp|cursor=2"},
        {"right 5", "screen=700|first=war_xr.flc|second=ad_xle.flc|flic=adviro_e.flc|music=warsol.cmp|cursor=2"},
        {"right 6", "screen=200|first=ad_xr.flc|second=map_xle.flc|flic=map_ei2.flc|music=rmapicon.cmp|cursor=2"},
        {"left 1", "screen=700|first=map_xl.flc|second=ad_xre.flc|flic=adviro_e.flc|music=rmapicon.cmp|cursor=4"},
        {"left 2", "screen=600|first=ad_xl.flc|second=war_xre.flc|flic=none|music=warsol.cmp|cursor=4"},
        {"left 3", "screen=500|first=war_xl.flc|second=sys_xre.flc|flic=system_e.flc|music=rsysicon.cmp|cursor=4"},
        {"left 4", "screen=400|first=sys_xl.flc|second=bud_xre.flc|flic=budget_e.flc|music=budget.cmp|cursor=4"},
        {"left 5", "screen=300|first=bud_xl.flc|second=cia_xre.flc|flic=cia_ei2.flc|music=rciaicon.cmp|cursor=4"},
        {"left 6", "screen=200|first=cia_xl.flc|second=map_xre.flc|flic=map_ei2.flc|music=rmapicon.cmp|cursor=4"},
        {"right, the pointer on the door",
         "screen=300|first=map_xr.flc|second=cia_xle.flc|flic=cia_ei2.flc|music=rciaicon.cmp|cursor=6"},
        {"right, the pointer on the top edge",
         "screen=400|first=cia_xr.flc|second=bud_xle.flc|flic=budget_e.flc|music=budget.cmp|cursor=1"},
    };
    gamerun::ExpectTable(rep, pans, "busy=1|others=0|preload=1500,1500");
}

TEST_F(HubDoors, LeavingWithoutTheSoundFadeFadesTheMusicOnItsOwnFirst)
{
    const gamerun::TReport rep = Run(MusicLeaveChild);
    // The picture's fade: n waits.
    const double palette = rep.Number("fade", "steps") * rep.Number("fade", "delay");
    // Both ways the music is stopped by the time the next screen opens and
    // the master volume is what it was: without the sound fade the master
    // volume is left alone; with it, it falls with the picture and is put
    // back after the music stopped.
    for (const char* row : {"without the sound fade", "with the sound fade"})
        EXPECT_ROW(rep, row, "before=1|after=0|volume=kept");
    // Without the sound fade the music fades out on its own before the
    // picture: 1.0 s in 20 steps, 19 waits of 1000 / 20 = 50 ms, 950 ms at
    // least on top of the picture's fade. With it the music stops at once:
    // the picture's fade alone, not one 50 ms music step more.
    const double without = rep.Number("without the sound fade", "took");
    const double with = rep.Number("with the sound fade", "took");
    EXPECT_GE(with, palette) << "the fade: " << rep("fade", "steps") << " x " << rep("fade", "delay");
    EXPECT_LT(with, palette + 50);
    EXPECT_GE(without, with + 950);
}

TEST_F(HubDoors, TheBudgetsExitAsksItsQuestionBeforeTheScreenFades)
{
    const gamerun::TReport rep = Run(BudgetExitChild);
    EXPECT_ROW(rep, "budget", "screen=401");
    // The budget's close may ask about a change, so leaving it fades only
    // after the close: the question stands on the budget's own lit palette.
    // Answered No, the lines in force stay; the exit ends at the budget door.
    // Leaving the budget switches the kit's tracking on (and says so) before
    // its close, so the pointer follows the mouse over the question.
    EXPECT_ROW(rep, "exit",
               "screen=400|asked=yes|lit=lit|palette=as-before|enacted=kept|asked.kit=1|asked.follows=1");
    // The same when a jump point had switched both off before leaving.
    EXPECT_ROW(rep, "jump", "screen=200|asked.kit=1|asked.follows=1");
}

TEST_F(HubDoors, TheHubsFourControlsTakeThePointerAsTheirTableSays)
{
    const gamerun::TReport rep = Run(ControlsChild);
    // Help texts at (301, 40); the door a button of x 100, y 100, 440 x 380,
    // the edges polygons: left (0,0) (100,100) (100,480) (0,480), right
    // (540,100) (640,0) (640,480) (540,480), top (0,0) (640,0) (540,100)
    // (100,100). Hovered, the door sets cursor 6, the left edge 4, the right
    // 2, the top 1. The door is the first control: its first column and row
    // are its own though the edges touch them.
    const std::vector<TRow> help = {
        {"help door", "at=301,40|text=Click Mouse to Enter Working Environment"},
        {"help left", "at=301,40|text=Pan Left"},
        {"help right", "at=301,40|text=Pan Right"},
        {"help top", "at=301,40|text=Pan Up to Vortex"},
    };
    gamerun::ExpectTable(rep, help);
    // The one sector exit, as the start menu shows it before any sector:
    // the System Menu's, its help at (301, 40).
    EXPECT_ROW(rep, "exit help", "at=301,40|text=System Menu Exit");
    // The entrance draws the hub's screen: four controls, no hot zone, the
    // trace at (300, 445).
    EXPECT_ROW(rep, "trace",
               {{"plots", "SCR_PLOT1@300,445 SCR_PLOT2:4@300,445 SCR_PLOT2:4@300,445 SCR_PLOT2:4@300,445 "
                          "SCR_PLOT2:4@300,445 SCR_PLOT3:0@300,445 SCR_PLOT4@300,445"}});
    // The hub is stack screen 0, also after the maps' exit and after the
    // vortex (which hid the top edge while it was open).
    const char* const under[] = {"control=left|cursor=4", "control=door|cursor=6", "control=right|cursor=2",
                                 "control=door|cursor=6", "control=top|cursor=1",  "control=right|cursor=2",
                                 "control=top|cursor=1",  "control=left|cursor=4", "control=door|cursor=6"};
    for (const char* round : {"door", "again"}) {
        EXPECT_ROW(rep, round, "screen=200|stack=0");
        std::vector<TRow> points;
        for (size_t i = 0; i < std::size(kPoints); ++i) points.push_back({PointName(round, kPoints[i]), under[i]});
        gamerun::ExpectTable(rep, points);
    }
}

TEST_F(HubDoors, AnEntranceFadesInTheDoorsOwnColoursWithItsPointer)
{
    const gamerun::TReport rep = Run(EntranceShowChild);
    // The hub's screen, the pointer shown in the hub's colours 255 and 0
    // (its outline), the advisors' call buttons no longer blinking. From
    // the black of the leave the picture only rises, to the colours of the
    // door's first frame: none shows before the fade-in. The music left with
    // the picture (the master volume fell with the fade) and the volume was
    // given back. The animation reader no longer keeps palettes, and writes
    // them again: an animation played afterwards on a screen faded to black
    // shows its colours.
    const std::string always =
        "stack=0|pointer=0|drawn=0,255|calls=0|keep=0|later=its own|rises=1|colours=own|fell=1|volume=kept";
    // The door's animation at (0, 0), with the sector entrance's streaming
    // setting: option 2 of vv.cfg x 0.25 s = 500 ticks; the war room's door:
    // its still, no animation left.
    const std::vector<TRow> doors = {
        {"door 200", "at=0,0|preload=500"}, {"door 300", "at=0,0|preload=500"},
        {"door 400", "at=0,0|preload=500"}, {"door 500", "at=0,0|preload=500"},
        {"door 600", "still=war_ei"},       {"door 700", "at=0,0|preload=500"},
    };
    gamerun::ExpectTable(rep, doors, always);
    ASSERT_TRUE(rep.Has("door 600"));
    EXPECT_EQ(rep.Find("door 600")->Find("at"), nullptr) << rep.Find("door 600")->Text();
    // Out of the budget (which leaves the kit's tracking off) the pointer
    // follows the mouse again on its door.
    EXPECT_ROW(rep, "budget door", "screen=400|kit=1|follows=1");
}

TEST_F(HubDoors, PansAndTheWarRoomsEntrancePlayTheirAnimationsInTurn)
{
    // The war room's two animations with the sector entrance's setting
    // (vv.cfg line 17: mode 2, streamed), the first with no preload time,
    // the second with one second (1000 ms).
    const gamerun::TReport opened = Run(WarEntranceChild);
    gamerun::ExpectTable(opened, std::vector<TRow>{{"war_ei1.flc", "mode=2|preload=0"},
                                                   {"war_ei2.flc", "mode=2|preload=1000"}});
    const gamerun::TReport rep = Run(TimingChild);
    auto near = [&](const std::string& row, const std::string& key, int want) {
        const double v = rep.Number(row, key);
        EXPECT_NEAR(v, want, 30) << row << ": " << key << " (" << rep(row, key) << ")";
    };
    // Each transition played whole, one after the other, and nothing more
    // between them.
    for (const auto& [row, screen] : {std::pair{"pan right", 300}, std::pair{"pan left", 200}}) {
        EXPECT_ROW(rep, row, {{"screen", screen}});
        EXPECT_NE(rep(row, "first plays"), "0") << row;
        near(row, "first", 0);
        near(row, "second", 0);
    }
    // The war room's entrance: "war_ei1.flc" played to its end, then
    // "war_ei2.flc" after a wait of 0.5 s (500 ticks) and the screen faded
    // out (16 steps of 15 ticks), its first frame faded in and the rest
    // played; then the room.
    EXPECT_ROW(rep, "war room", "screen=601|fade=240");
    near("war room", "entrance", 500 + 240);
}

// A new Gambit has its introduction pending: the first door opened plays
// it, and a later door does not; the vortex's door plays it when it is
// pending, and clears it.
TEST_F(HubDoors, TheDoorsPlayTheTraitorsIntroductionOnce)
{
    const gamerun::TReport& rep = Doors();
    EXPECT_ROW(rep, "first door", "pending=1|screen=201|played=1");
    EXPECT_ROW(rep, "a later door", "screen=201|played=1");
    EXPECT_ROW(rep, "vortex door", "pending after=0|screen=100|played=2");
}

TEST_F(HubDoors, TheVortexDoorAndThePansFadeTheMusicOutFirst)
{
    const gamerun::TReport& rep = Doors();
    // The vortex's door first fades the music out on its own, 1.0 s in 20
    // steps (19 waits of 50 ticks), where its jump point alone stops the
    // music with the picture.
    EXPECT_GE(rep.Number("vortex door against its jump point", "longer"), 950)
        << rep("vortex door against its jump point", "longer");
    // A pan fades the music out the same way before its transitions.
    EXPECT_GE(rep.Number("pan", "music"), 950) << rep("pan", "music");
}

TEST_F(HubDoors, TheAdvisorsDoorStopsWithItsMarkerWhenItsSoundsCannotBeHad)
{
    const char* const missing[] = {"sound-data slot", "sample handle", "frame event"};
    for (int want = 0; want < 3; ++want) {
        SCOPED_TRACE(missing[want]);
        gamerun::TGame& game = FreshGame();
        // An animation of six frames: no frame 15 for its second sound.
        if (want == 2)
            fs::copy_file(game.Dir / "vexflics" / "map_xr.flc", game.Dir / "vexflics" / "adviro_e.flc",
                          fs::copy_options::overwrite_existing);
        game.Run([want] { AdvisorsDoorChild(want); }, {OOPS_EXIT_STATUS, {}});
        std::ifstream oops(game.Dir / "OOPS.txt");
        std::string marker;
        std::getline(oops, marker);
        const std::string told = gamerun::ReadText(game.Dir / "stderr.txt");
        EXPECT_EQ(marker, "ENTRANC1:JUMPTOENTRANCE(0)");
        EXPECT_NE(told.find("ENTRANC1:JUMPTOENTRANCE(0): no free " + std::string(missing[want])), std::string::npos)
            << told;
    }
}
