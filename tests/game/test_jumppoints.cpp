// The jump points, LeaveSector and the sector exit, screen by screen: what
// each jump leaves behind it and brings (the kit's pointer tracking, the
// music faded with the picture, input discarded, the exit's help text), the
// close routine LeaveSector runs for each screen code, where each exit leads
// and how many fades it shows, and the advisors' jump point refused. Run in a
// child on the real start-up and a new world of the data set; the player's
// pointer, keys and the screen are taken as the game meets them.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "advisors/advcalls.h"
#include "advisors/gestures.h"
#include "engine/INIT.h"
#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "engine/sosui.h"
#include "engine/stream.h"
#include "game/ENTRANC1.h"
#include "game/SYSTEM1.h"
#include "game/gameover.h"
#include "game/hub_watch.h"
#include "game/startmenu.h"
#include "game/world_run.h"
#include "platform/headless.h"
#include "platform/mw.h"
#include "platform/plat.h"
#include "platform/pools.h"
#include "shell/msgbox.h"
#include "sectors/hubcalls.h"
#include "sectors/VORTEX1.h"
#include "sectors/overview.h"
#include "shell/cabinet.h"
#include "shell/clock.h"
#include "shell/screenmedia.h"
#include "shell/voicequeue.h"
#include "sim/simworld.h"
#include "traitor/VRELL.h"

namespace {
namespace fs = std::filesystem;
using hubwatch::g_seen;
using hubwatch::StartWatching;
using hubwatch::StopWatching;

std::string Flic() { return CurFlic ? "open" : "none"; }

// The game started in the child with the CD in drive D, as installed.
void StartWithCd(const fs::path& dir, std::vector<std::string> switches)
{
    ::setenv("VV_DRIVE_D", (fs::path(VV_GAMEDIR).parent_path() / "cd").c_str(), 1);
    worldrun::StartGame(dir, std::move(switches));
}

// Whether a key typed while the routine ran still waits in the kit's queue
// (the queue is emptied looking).
bool KeyWaiting()
{
    bool key = false;
    TMwEvent ev;
    while (MW_NextEvent(0, &ev))
        if (ev.Type & MW_EVENT_KEY_DOWN) key = true;
    return key;
}

// A key typed as the new screen fades in: once the picture has been black
// and grows lit again.
bool g_wasBlack = false, g_typed = false;
void TypeAsItFadesIn()
{
    const long b = hubwatch::PaletteSum();
    if (b == 0) g_wasBlack = true;
    else if (g_wasBlack && !g_typed) {
        Headless_Key(0x1E61); // 'a'
        g_typed = true;
    }
}

// Keys typed on every look at the input once the new screen, black first,
// is lit: through its voices and whatever it does after them.
bool g_typing = false;
void TypeOnceLit()
{
    if (hubwatch::PaletteSum() == 0) g_wasBlack = true;
    else if (g_wasBlack && g_typing) Headless_Key(0x1E61); // 'a'
}

// A jump (or any call) watched, with a key typed while it fades in.
template <typename F>
void WatchedWithKeyTyped(F call)
{
    KeyWaiting();
    g_wasBlack = g_typed = false;
    StartWatching(true);
    Plat_AddPollHook(TypeAsItFadesIn);
    call();
    Plat_RemovePollHook(TypeAsItFadesIn);
    StopWatching();
}

std::string ExitHelp()
{
    const TControlText* t = ControlTextPart(&HubSectorExit()->Head);
    return std::to_string(GetControlState(&HubSectorExit()->Head)) + "|" + std::to_string(t->TextX) + "," +
           std::to_string(t->TextY) + "|" + (t->Text ? t->Text : "");
}

// The decoded length of a sound file, and of the sound in a data slot or
// on the voice channel (-1: none).
int32_t DecodedLength(const std::string& path)
{
    int32_t n = -1;
    uint8_t* sound = LoadAdpcmFile(path.c_str(), 16, &n);
    if (!sound) return -1;
    FreeSampleBuffer(sound, n);
    return n;
}
int32_t SlotLength(uint8_t slot)
{
    if (slot >= DBASE_DATA_SLOTS || !DBASE_SampleData[slot]) return -1;
    return DBASE_SampleData[slot]->Length;
}
int32_t VoiceLength()
{
    if (!VOICE_Started || VOICE_Handle.Index >= DBASE_ACTIVE_SLOTS || !DBASE_ActiveSamples[VOICE_Handle.Index])
        return -1;
    return SlotLength(DBASE_ActiveSamples[VOICE_Handle.Index]->DataSlot);
}

// The start menu as the opening sequence shows it after the login.
void StartMenu()
{
    GameState.ScreenCode = SCREEN_START_MENU;
    EnsureStackScreen(STACK_START_MENU);
    SelectScreen(GUI_ScreenStack, STACK_START_MENU);
    ShowStartMenu();
}

// The kit's tracking switched off as the jump points switch it.
void TrackingOff()
{
    GUI_TrackKitCursor = 0;
    MW_TrackCursor(0);
}

// Each jump point in turn from the screen the one before it opened, with a
// key typed while it runs: the tracking at its first wait, the master volume
// (the music faded with the picture), the key, the exit's state and help
// text, and the tracking after it; the maps' own particulars; and a jump from
// the budget, which leaves the kit's tracking off, for the jumps that do not
// switch it off first.
[[noreturn]] void JumpChild(const fs::path& dir, const fs::path& result)
{
    StartWithCd(dir, {"/m"});
    worldrun::NewWorld(11);
    VRELL_IntroPending = 0;
    while (MW_CursorLevel() < 0) ShowCursor();
    std::ofstream r(result);
    HUB_EntranceScreen = SCREEN_MAPS_DOOR;
    JumpToEntrance();
    GameState.GameSeconds += 40 * 86400; // a day of its own for the vortex
    struct Jump {
        const char* name;
        void (*jump)(TControl*);
        bool fromBudget;
    };
    const Jump jumps[] = {
        {"vortex", VortexJumpPoint_CLICK, false},     {"maps", MapsJumpPoint_CLICK, false},
        {"factbook", FactBookJumpPoint_CLICK, false}, {"budget", BudgetJumpPoint_CLICK, false},
        {"warroom", WarRoomJumpPoint_CLICK, true},    {"system", SystemJumpPoint_CLICK, false},
        {"advisors", AdvisorsJumpPoint_CLICK, true},  {"vortex", VortexJumpPoint_CLICK, true},
        {"maps", MapsJumpPoint_CLICK, true},
    };
    const std::string us = std::string(GameConfig.SoundDir) + "m_ctous.cmp";
    const std::string toc = std::string(GameConfig.SoundDir) + "m_ctoc.cmp";
    const std::string sysin1 = std::string(GameConfig.SysVoiceDir) + "sysin1.cmp";
    for (const Jump& j : jumps) {
        if (j.fromBudget && GameState.ScreenCode != SCREEN_BUDGET) BudgetJumpPoint_CLICK(nullptr);
        // As the sector exit leaves it: hidden, with another screen's text.
        SetControlState(&HubSectorExit()->Head, CS_HIDDEN);
        SetControlText(&HubSectorExit()->Head, "Another Exit", 1, 1);
        // The crosshair up, as on a map or in the war room, and a pointer
        // shape other than the plain one.
        GameState.CrosshairActive = 1;
        GameState.CrosshairDrawn = 1;
        SetCursorShape(4);
        const int32_t from = GameState.ScreenCode;
        WatchedWithKeyTyped([&] { j.jump(nullptr); });
        const std::string exit = ExitHelp();
        r << j.name << " " << from << " code " << GameState.ScreenCode << " during " << g_seen.FirstTracking
          << " falls " << g_seen.Falls << " key " << (!g_typed ? "none" : KeyWaiting() ? "kept" : "gone") << " after "
          << hubwatch::Tracking() << " jumping " << int(HUB_Jumping) << int(MAP_JumpOpening) << " hover "
          << (GUI_HoverControl ? "lit" : "none");
        if (j.jump == VortexJumpPoint_CLICK) {
            const uint32_t now = uint32_t(GAME_EPOCH + GameState.GameSeconds);
            r << " day " << (VORTEX_OriginTime == now - now % 86400u ? "today" : "other");
        }
        if (j.jump == MapsJumpPoint_CLICK)
            r << " shape " << int(GUI_CursorShape) << " shapes " << int(GUI_CursorShapesOn) << " busy " << g_seen.Busy
              << " screen " << GUI_ScreenStack->Current << " crosshair " << int(GameState.CrosshairActive)
              << int(GameState.CrosshairDrawn) << " pointer " << MW_CursorLevel() << " calls "
              << int(ADV_CallButtonsShown) << " sounds "
              << (SlotLength(GameState.MAP_SoundSlots[0]) == DecodedLength(us) ? "us" : "-")
              << (SlotLength(GameState.MAP_SoundSlots[1]) == DecodedLength(toc) ? "c" : "-")
              << (GameState.MAP_SoundSlots[2] == 255 ? "" : "+") << " voice "
              << (VoiceLength() == DecodedLength(sysin1) ? "sysin1" : "other");
        r << " exit " << exit << "\n";
        ADV_CallButtonsShown = 0;
    }
    // The summary opened from the factbook leaves the factbook as a jump to
    // the maps does.
    FactBookJumpPoint_CLICK(nullptr);
    StartWatching(true);
    LeaveSectorForMaps();
    StopWatching();
    r << "for maps from 301 during " << g_seen.FirstTracking << " falls " << g_seen.Falls << " flic " << Flic()
      << " after " << hubwatch::Tracking() << "\n";
    // The war room from the budget, keys typed all through the room's
    // opening: its voices are cut short by them and leave them queued.
    BudgetJumpPoint_CLICK(nullptr);
    KeyWaiting();
    g_wasBlack = false;
    g_typing = true;
    Plat_AddPollHook(TypeOnceLit);
    WarRoomJumpPoint_CLICK(nullptr);
    Plat_RemovePollHook(TypeOnceLit);
    g_typing = false;
    r << "warroom typed code " << GameState.ScreenCode << " key " << (KeyWaiting() ? "kept" : "gone") << " hover "
      << (GUI_HoverControl ? "lit" : "none") << "\n";
    // The factbook left by its exit for its door, then the war room entered:
    // the exit the factbook renamed and left reacting is out of play there,
    // and the room's own exit answers under the exit icon.
    FactBookJumpPoint_CLICK(nullptr);
    SectorExit_CLICK(nullptr);
    WarRoomJumpPoint_CLICK(nullptr);
    {
        TControl* under = FindControlAt(GUI_ScreenStack, 600, 450);
        const TControlText* t = under ? ControlTextPart(under) : nullptr;
        r << "warroom after the factbook's exit code " << GameState.ScreenCode << " exit "
          << GetControlState(&HubSectorExit()->Head) << " under " << (t && t->Text ? t->Text : "none") << "\n";
    }
    r.close();
    std::_Exit(0);
}

// Each kind of screen opened and then left: what its close routine leaves
// (animation, the maps' sounds, the saved screen area, the war room, the
// advisor, the start menu's code, the status help), with the hover control
// and a voice cleared; the budget left with the kit's tracking off; and the
// start menu's close as the load of its page runs it.
[[noreturn]] void LeaveChild(const fs::path& dir, const fs::path& result)
{
    StartWithCd(dir, {});
    worldrun::NewWorld(11);
    VRELL_IntroPending = 0;
    std::ofstream r(result);
    const std::string sysin1 = std::string(GameConfig.SysVoiceDir) + "sysin1.cmp";
    struct Screen {
        const char* name;
        void (*open)();
    };
    const Screen screens[] = {
        {"world", [] {
             MAP_LastView = SCREEN_WORLD_VIEW;
             MapsJumpPoint_CLICK(nullptr);
         }},
        {"overview", [] {
             MAP_LastView = SCREEN_COUNTRY_VIEW;
             MapsJumpPoint_CLICK(nullptr);
         }},
        {"system", [] { SystemJumpPoint_CLICK(nullptr); }},
        {"options", [] {
             SystemJumpPoint_CLICK(nullptr);
             SimOptions_CLICK(nullptr);
         }},
        {"warroom", [] { WarRoomJumpPoint_CLICK(nullptr); }},
        {"office", [] { AdvisorsJumpPoint_CLICK(nullptr); }},
        {"startmenu", [] { StartMenu(); }},
        {"startload", [] {
             StartMenu();
             StartLoadWorld_CLICK(nullptr);
         }},
        {"gameover", [] {
             GAME_EndReason = 2001;
             ShowGameOver();
         }},
    };
    for (const Screen& s : screens) {
        s.open();
        const int32_t code = GameState.ScreenCode;
        GameState.StatusHelpOn = 0;
        SetHoverControl(&HubSectorExit()->Head, CS_SELECTED, CS_HOVER);
        PlayVoiceNow(sysin1.c_str());
        const int32_t voice = VoiceLength();
        LeaveSector(FadeSteps, 1);
        r << s.name << " " << code << " code " << GameState.ScreenCode << " flic " << Flic() << " sounds "
          << int(GameState.MAP_SoundSlots[0]) << "," << int(GameState.MAP_SoundSlots[1]) << " area "
          << (SYSTEM_SavedArea ? "held" : "none") << " inroom " << int(GameState.InWarRoom) << " advisor "
          << (ADV_CurrentAdvisor ? "in" : "none") << " help " << int(GameState.StatusHelpOn) << " hover "
          << (GUI_HoverControl ? "lit" : "none") << " voice " << (voice > 0 ? "played" : "none") << ","
          << (VoiceLength() > 0 ? "on" : "off") << " clock " << int(GameState.ClockIsRunning) << "\n";
        GAME_EndReason = 0;
    }
    // The budget, its levers untouched, left with the kit's tracking off as
    // a jump point switches it off.
    BudgetJumpPoint_CLICK(nullptr);
    TrackingOff();
    LeaveSector(FadeSteps, 1);
    r << "budget left tracking " << hubwatch::Tracking() << " palette " << hubwatch::PaletteSum() << "\n";
    // The start menu's load page, left by a load: the music fades out over a
    // second before the maps' jump fades the picture.
    StartMenu();
    StartLoadWorld_CLICK(nullptr);
    StartScreenMusic("outro.cmp");
    WaitTicks(2000, nullptr);
    const int playing = SOSUI_Stream.Playing;
    const uint32_t t = SOSClock;
    StartMenu_CLOSE();
    r << "close startmenu music " << playing << "," << int(SOSUI_Stream.Playing) << " took " << (SOSClock - t)
      << "\n";
    r.close();
    std::_Exit(0);
}

// Each sector exit from its screen, entered the way the game enters it:
// where it leads, how long the screen stood black between the two pictures
// (one fade or two), and the exit's state where it stays on its menu.
[[noreturn]] void ExitChild(const fs::path& dir, const fs::path& result)
{
    StartWithCd(dir, {"/m"});
    worldrun::NewWorld(11);
    VRELL_IntroPending = 0;
    std::ofstream r(result);
    struct Exit {
        const char* name;
        void (*open)();
    };
    const Exit exits[] = {
        {"vortex", [] {
             HUB_EntranceScreen = SCREEN_SYSTEM_DOOR;
             JumpToEntrance();
             VortexDoor_CLICK(nullptr);
         }},
        {"world", [] {
             MAP_LastView = SCREEN_WORLD_VIEW;
             MapsJumpPoint_CLICK(nullptr);
         }},
        {"overview", [] {
             MAP_LastView = SCREEN_COUNTRY_VIEW;
             MapsJumpPoint_CLICK(nullptr);
         }},
        {"summary", [] {
             MAP_LastView = SCREEN_WORLD_VIEW;
             MapsJumpPoint_CLICK(nullptr);
             VORTEX_ConfirmAnswer = 1; // the player's Yes
             OfferActionSummary(58, 0, 1, 0); // a social reform: its advisor comments and adds his afterword
         }},
        {"factbook", [] { FactBookJumpPoint_CLICK(nullptr); }},
        {"budget", [] { BudgetJumpPoint_CLICK(nullptr); }},
        {"system", [] { SystemJumpPoint_CLICK(nullptr); }},
        {"warroom", [] { WarRoomJumpPoint_CLICK(nullptr); }},
        {"office", [] {
             HUB_EntranceScreen = SCREEN_ADVISORS_DOOR;
             JumpToEntrance();
             EnterDoor_CLICK(nullptr);
         }},
        {"office from maps", [] {
             MapsJumpPoint_CLICK(nullptr);
             AdvisorsJumpPoint_CLICK(nullptr);
         }},
        {"office from vortex", [] {
             VortexJumpPoint_CLICK(nullptr);
             AdvisorsJumpPoint_CLICK(nullptr);
         }},
        {"startmenu", [] { StartMenu(); }},
        {"startload", [] {
             StartMenu();
             StartLoadWorld_CLICK(nullptr);
         }},
        {"gameover own", [] {
             GAME_EndReason = -1;
             ShowGameOver();
         }},
        {"gameover", [] {
             GAME_EndReason = 2001;
             ShowGameOver();
         }},
        {"gameover load", [] {
             GAME_EndReason = 2001;
             ShowGameOver();
             GameOverLoad_CLICK(nullptr);
         }},
    };
    for (const Exit& e : exits) {
        e.open();
        const int32_t from = GameState.ScreenCode;
        StartWatching();
        SectorExit_CLICK(nullptr);
        StopWatching();
        // Still sounding, the voice channel's clip aside.
        StopVoiceMessage();
        r << e.name << " from " << from << " to " << GameState.ScreenCode << " black " << hubwatch::BlackTicks() << " exit "
          << GetControlState(&HubSectorExit()->Head) << " summary " << int(SUM_Active) << " voices "
          << PoolInUse("voices") << "\n";
        GAME_EndReason = 0;
    }
    r.close();
    std::_Exit(0);
}

// The advisors' jump point pressed on the jump bar with the advisor last
// consulted out of office, the pointer on the button: the message, in the
// strings drawn and their colour, the button as it stands while the message
// shows, and the bar and hover after it.
std::vector<std::string> g_drawn;
std::vector<int> g_drawnColours;
void RecordText(const TMwPort* port, const TMwRect*, const char* text, int length)
{
    g_drawn.emplace_back(text, size_t(length));
    g_drawnColours.push_back(int(port->PenColor & 0xFF));
}
std::vector<uint8_t> g_button;
TControl* g_member = nullptr;
std::vector<uint8_t> Pixels(const TControl* c)
{
    std::vector<uint8_t> out;
    for (int y = c->Y; y < c->Y + c->H; ++y)
        for (int x = c->X; x < c->X + c->W; ++x) out.push_back(MW_ScreenPixels[y * MW_SCREEN_W + x]);
    return out;
}
// At the first wait after the message was written: while it shows.
void TakeButton()
{
    if (g_member && !g_drawn.empty() && g_button.empty()) g_button = Pixels(g_member);
}

[[noreturn]] void RefusalChild(const fs::path& dir, const fs::path& result)
{
    StartWithCd(dir, {"/x", "/m"});
    worldrun::NewWorld(11);
    VRELL_IntroPending = 0;
    std::ofstream r(result);
    MapsJumpPoint_CLICK(nullptr);
    g_member = &VORTEX_JumpBar->Members[JUMP_ADVISORS]->Head;
    ADV_LastConsultedSlot = 0;
    ADV_Cabinet[0]->Condition = 1;
    GameState.MessageSeconds = 1;
    MoveMouseTo(g_member->X + g_member->W / 2, g_member->Y + g_member->H / 2);
    // The press selects the member before the jump point runs.
    SelectRadioButton(VORTEX_JumpBar, VORTEX_JumpBar->Members[JUMP_ADVISORS]);
    MW_SetTextHook(RecordText);
    Plat_AddPollHook(TakeButton);
    AdvisorsJumpPoint_CLICK(g_member);
    Plat_RemovePollHook(TakeButton);
    MW_SetTextHook(nullptr);
    const std::vector<uint8_t> during = g_button;
    std::string text;
    bool oneColour = true;
    for (size_t i = 0; i < g_drawn.size(); ++i) {
        text += (text.empty() ? "" : " ") + g_drawn[i];
        oneColour = oneColour && g_drawnColours[i] == g_drawnColours[0];
    }
    r << "code " << GameState.ScreenCode << " bar " << GetRadioIndex(VORTEX_JumpBar) << " hover "
      << (GUI_HoverControl == g_member ? "advisors" : GUI_HoverControl ? "other" : "none") << "\n";
    r << "colour " << (g_drawnColours.empty() ? -1 : g_drawnColours[0]) << " " << oneColour << "\n";
    r << "text " << text << "\n";
    HideCursor();
    DrawControl(g_member, CS_NORMAL);
    ShowCursor();
    r << "button " << (during == Pixels(g_member) ? "normal" : "other") << "\n";
    r.close();
    std::_Exit(0);
}

} // namespace

TEST(JumpPoints, EachJumpLeavesWithTheMusicAndOpensWithItsOwnExit)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    const std::vector<std::string> lines = worldrun::LinesOfGameDirChild(VV_GAMEDIR, "jumps", JumpChild);
    ASSERT_EQ(lines.size(), 12u) << (lines.empty() ? "" : lines.back());
    // during/after: the kit's tracking flag and whether the pointer followed
    // the mouse. Every jump but the war room's (and the advisors') switches
    // tracking off while the screen is left and on again after; every one
    // leaves with the music faded with the picture (the master volume falls
    // once) and discards what was pressed meanwhile, but the Event Vortex's.
    struct Row {
        const char* name;
        int from, to;
        const char* during;
        const char* key;
        const char* exit; // state|help position|help text; "" where the jump leaves it
    };
    const std::string maps = std::to_string(SCREEN_WORLD_VIEW);
    const Row rows[] = {
        {"vortex", 200, 100, "00", "kept", ""},
        {"maps", 100, 201, "00", "gone", "1|301,40|Maps Sector Exit"},
        {"factbook", 201, 301, "00", "gone", "1|301,40|CIA World FactBook Exit"},
        {"budget", 301, 401, "00", "gone", "1|301,40|U. S. Budget Exit"},
        {"warroom", 401, 601, "11", "gone", ""}, // from the budget, whose close leaves tracking off
        {"system", 601, 501, "00", "gone", "1|301,40|System Menu Exit"},
        {"advisors", 401, 701, "00", "", ""},
        {"vortex", 401, 100, "00", "kept", ""},
        {"maps", 401, 201, "00", "gone", "1|301,40|Maps Sector Exit"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& w = rows[i];
        const std::string at = lines[i];
        auto f = worldrun::Fields(at.substr(0, at.find(" exit ")));
        EXPECT_EQ(f[w.name], std::to_string(w.from)) << at;
        EXPECT_EQ(f["code"], std::to_string(w.to)) << at;
        if (w.to != 701 && w.to != 601) {
            EXPECT_EQ(f["during"], w.during) << at;
        }
        EXPECT_EQ(f["falls"], "1") << at;
        if (*w.key) {
            EXPECT_EQ(f["key"], w.key) << at;
        }
        if (*w.exit) {
            EXPECT_EQ(at.substr(at.find(" exit ") + 6), w.exit) << at;
        }
        EXPECT_EQ(f["after"], "11") << at;
        // HUB_Jumping (and the maps' own flag beside it) only while the
        // sector opens.
        EXPECT_EQ(f["jumping"], "00") << at;
    }
    // The Event Vortex opens on the game's day; the war room's jump forgets
    // the control its open lit.
    for (size_t i : {size_t(0), size_t(7)}) EXPECT_NE(lines[i].find(" day today"), std::string::npos) << lines[i];
    EXPECT_NE(lines[4].find(" hover none"), std::string::npos) << lines[4];
    // The maps: the plain pointer, its shape changes held back while the
    // view opens (no busy pointer), the maps' stack screen, the crosshair
    // cleared and the pointer shown, the advisors' call buttons shown, the
    // two crossing sounds in two slots ("m_ctous.cmp", "m_ctoc.cmp") and
    // the voice "sysin1.cmp".
    for (size_t i : {size_t(1), size_t(8)}) {
        const std::string at = lines[i];
        auto f = worldrun::Fields(at.substr(0, at.find(" exit ")));
        EXPECT_EQ(f["shape"], "0") << at;
        EXPECT_EQ(f["shapes"], "1") << at;
        EXPECT_EQ(f["busy"], "0") << at;
        EXPECT_EQ(f["screen"], std::to_string(STACK_MAPS)) << at;
        EXPECT_EQ(f["crosshair"], "00") << at;
        EXPECT_EQ(f["pointer"], "0") << at;
        EXPECT_EQ(f["calls"], "1") << at;
        EXPECT_EQ(f["sounds"], "usc") << at;
        EXPECT_EQ(f["voice"], "sysin1") << at;
    }
    // The action summary opened from the factbook leaves it as the maps'
    // jump does: tracking off while it fades with the music, the factbook's
    // animation closed, tracking on after.
    EXPECT_EQ(lines[9], "for maps from 301 during 00 falls 1 flic none after 11");
    // Whatever the player typed or pointed at while the war room opened is
    // dropped with it: no key left, no control lit.
    EXPECT_EQ(lines[10], "warroom typed code 601 key gone hover none");
    EXPECT_EQ(lines[11], "warroom after the factbook's exit code 601 exit " + std::to_string(CS_HIDDEN) +
                             " under War Room Exit");
}

TEST(JumpPoints, LeavingAScreenRunsItsOwnClose)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    const std::vector<std::string> lines = worldrun::LinesOfGameDirChild(VV_GAMEDIR, "leave", LeaveChild);
    ASSERT_EQ(lines.size(), 11u) << (lines.empty() ? "" : lines.back());
    // Every leave clears the hover control, stops the voice speaking (the
    // sound faded with the picture) and restarts the clock; then the close
    // of its screen code: the maps' (201 and 203) close their animation and
    // give back their sounds, the system sector's (501 to 505) its animation
    // and saved area, the war room's leaves the room, the office's (with 0)
    // sends the advisor away, the start menu's (900) leaves code 200, the
    // system menu's (1000) gives the status help back; any other code (902)
    // closes nothing.
    struct Row {
        const char* name;
        int code, after;
        const char* flic;
        const char* check; // "field value"
    };
    const Row rows[] = {
        {"world", 201, 201, "none", "sounds 255,255"},
        {"overview", 203, 203, "none", "sounds 255,255"},
        {"system", 501, 501, "none", "area none"},
        {"options", 505, 505, "none", "area none"},
        {"warroom", 601, 601, "", "inroom 0"},
        {"office", 701, 701, "none", "advisor none"},
        {"startmenu", 900, 200, "", "help 0"},
        {"startload", 902, 902, "", "help 0"},
        {"gameover", 1000, 1000, "", "help 1"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& w = rows[i];
        auto f = worldrun::Fields(lines[i]);
        const std::string at = lines[i];
        EXPECT_EQ(f[w.name], std::to_string(w.code)) << at;
        EXPECT_EQ(f["code"], std::to_string(w.after)) << at;
        if (*w.flic) {
            EXPECT_EQ(f["flic"], w.flic) << at;
        }
        std::istringstream check(w.check);
        std::string key, value;
        check >> key >> value;
        EXPECT_EQ(f[key], value) << at;
        EXPECT_EQ(f["hover"], "none") << at;
        EXPECT_EQ(f["voice"], "played,off") << at;
        EXPECT_EQ(f["clock"], "1") << at;
    }
    // Out of the budget the kit's tracking is off again after its close and
    // the screen faded to black.
    EXPECT_EQ(lines[9], "budget left tracking 00 palette 0");
    // The start menu's close: the music faded out over 1.0 s (20 steps, 19
    // waits of 50 ticks at least) and stopped.
    auto f = worldrun::Fields(lines[10]);
    EXPECT_EQ(f["music"], "1,0") << lines[10];
    EXPECT_GE(std::stoi(f["took"]), 950) << lines[10];
}

TEST(JumpPoints, EachExitLeadsBackWithItsFades)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    const std::vector<std::string> lines = worldrun::LinesOfGameDirChild(VV_GAMEDIR, "exits", ExitChild);
    ASSERT_EQ(lines.size(), 16u) << (lines.empty() ? "" : lines.back());
    // black: how long the screen stood black between the two pictures. An
    // exit that fades before it leaves stands black through the leave's own
    // fade too (16 steps of 15 ticks): 240 and more; the budget's exit fades
    // once, in the leave; the office's exit to its door fades first and then
    // leaves without a second fade of its own. Exits that stay on a menu
    // show no fade (-1) and give the exit back (state 1).
    enum { Once, Twice, NoFade };
    struct Row {
        const char* name;
        int from, to;
        int fades;
        int exit; // the exit's state after, -1 not checked
    };
    const Row rows[] = {
        {"vortex", 100, 500, Twice, -1},
        {"world", 201, 200, Twice, -1},
        {"overview", 203, 200, Twice, -1},
        {"summary", 203, 201, Twice, -1}, // back to the view the summary came from
        {"factbook", 301, 300, Twice, -1},
        {"budget", 401, 400, Once, -1},
        {"system", 501, 500, Twice, -1},
        {"warroom", 601, 600, Twice, -1},
        {"office", 701, 700, Twice, -1},
        {"office from maps", 701, 201, Twice, -1},
        {"office from vortex", 701, 100, Twice, -1},
        {"startmenu", 900, 900, NoFade, 1},
        {"startload", 902, 900, NoFade, 1}, // the start menu redrawn
        {"gameover own", 1000, 501, Once, -1}, // the player's own exit: the system sector's jump point
        {"gameover", 1000, 1000, NoFade, 1},
        {"gameover load", 1002, 1000, NoFade, 1}, // the game-over menu again
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& w = rows[i];
        const std::string& at = lines[i];
        const std::string head =
            std::string(w.name) + " from " + std::to_string(w.from) + " to " + std::to_string(w.to) + " ";
        EXPECT_EQ(at.substr(0, head.size()), head) << at;
        auto f = worldrun::Fields(at.substr(std::string(w.name).size() + 1));
        const int black = std::stoi(f["black"]);
        if (w.fades == Twice) {
            EXPECT_GE(black, 240) << at;
            EXPECT_LT(black, 480) << at;
        } else if (w.fades == Once) {
            EXPECT_GE(black, 0) << at;
            EXPECT_LT(black, 240) << at;
        } else {
            EXPECT_EQ(black, -1) << at;
        }
        if (w.exit >= 0) {
            EXPECT_EQ(f["exit"], std::to_string(w.exit)) << at;
        }
    }
    // Leaving the summary ends it and stops its advisor's afterword: nothing
    // sounds on but the voice channel.
    auto f = worldrun::Fields(lines[3].substr(std::string("summary").size() + 1));
    EXPECT_EQ(f["summary"], "0") << lines[3];
    EXPECT_EQ(f["voices"], "0") << lines[3];
}

TEST(JumpPoints, TheAdvisorsJumpPointRefusesAnAbsentAdvisorWithItsMessage)
{
    if (!worldrun::HasGameDir(VV_GAMEDIR)) GTEST_SKIP() << "no game directory built at " << VV_GAMEDIR;
    const std::vector<std::string> lines = worldrun::LinesOfGameDirChild(VV_GAMEDIR, "refusal", RefusalChild);
    ASSERT_EQ(lines.size(), 4u) << (lines.empty() ? "" : lines.back());
    // The maps stay with their own jump point chosen; the button under the
    // pointer is lit by the hover again.
    EXPECT_EQ(lines[0], "code 201 bar " + std::to_string(JUMP_MAPS) + " hover advisors");
    // The message in colour 20, word for word.
    EXPECT_EQ(lines[1], "colour 20 1");
    EXPECT_EQ(lines[2], "text The last advisor you consulted is currently not available. Please select another "
                        "advisor from the call buttons below.");
    // While it shows, the advisors' button stands as normal (state 3).
    EXPECT_EQ(lines[3], "button normal");
}
