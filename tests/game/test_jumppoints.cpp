// The jump points, LeaveSector and the sector exit, screen by screen: what
// each jump leaves behind it and brings (the kit's pointer tracking, the
// music faded with the picture, input discarded, the exit's help text), the
// close routine LeaveSector runs for each screen code, where each exit leads
// and how many fades it shows, and the advisors' jump point with the advisor
// last consulted out of office and in it. Run in a child on the real start-up
// and a new world of the data set; the player's pointer, keys and the screen
// are taken as the game meets them.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "advisors/advcalls.h"
#include "advisors/gestures.h"
#include "advisors/interrupts.h"
#include "engine/INIT.h"
#include "engine/READFLC.h"
#include "engine/VEXILGUI.h"
#include "engine/sosui.h"
#include "engine/stream.h"
#include "game/ENTRANC1.h"
#include "game/SYSTEM1.h"
#include "game/gameover.h"
#include "game/hub_watch.h"
#include "game/game_play.h"
#include "game/game_run.h"
#include "game/startmenu.h"
#include "game/world_setup.h"
#include "platform/headless.h"
#include "platform/mw.h"
#include "platform/plat.h"
#include "platform/pools.h"
#include "shell/msgbox.h"
#include "sectors/hubcalls.h"
#include "sectors/MAPVIEW1.h"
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
using gamerun::Row;
using hubwatch::g_seen;
using hubwatch::StartWatching;
using hubwatch::StopWatching;

std::string Flic() { return CurFlic ? "open" : "none"; }

// The game started in the child's game directory (the CD in drive D, as
// installed) and a new world of the Presidential Simulator.
void StartWorld(std::vector<std::string> switches)
{
    worldsetup::StartGame(fs::current_path(), std::move(switches));
    worldsetup::NewWorld(11);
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

// The sector exit's state, and where and what its help text is.
gamerun::TFields ExitHelp()
{
    const TControlText* t = ControlTextPart(&HubSectorExit()->Head);
    return {{"exit", GetControlState(&HubSectorExit()->Head)},
            {"exit at", std::to_string(t->TextX) + "," + std::to_string(t->TextY)},
            {"exit help", t->Text ? t->Text : ""}};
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
// switch it off first. Then what the maps' and the advisors' jumps hold only
// while their screen opens, as the player meets it after them.
void JumpChild()
{
    StartWorld({"/m"});
    VRELL_IntroPending = 0;
    while (MW_CursorLevel() < 0) ShowCursor();
    HUB_EntranceScreen = SCREEN_MAPS_DOOR;
    JumpToEntrance();
    GameState.GameSeconds += 40 * 86400; // a day of its own for the vortex
    struct Jump {
        const char* name;
        void (*jump)(TControl*);
        bool fromBudget;
    };
    const Jump jumps[] = {
        {"vortex", VortexJumpPoint_CLICK, false},
        {"maps", MapsJumpPoint_CLICK, false},
        {"factbook", FactBookJumpPoint_CLICK, false},
        {"budget", BudgetJumpPoint_CLICK, false},
        {"warroom", WarRoomJumpPoint_CLICK, true},
        {"system", SystemJumpPoint_CLICK, false},
        {"advisors", AdvisorsJumpPoint_CLICK, true},
        {"vortex from the budget", VortexJumpPoint_CLICK, true},
        {"maps from the budget", MapsJumpPoint_CLICK, true},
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
        const gamerun::TFields exit = ExitHelp();
        Row row(j.name);
        row.Set("from", from)
            .Set("screen", GameState.ScreenCode)
            .Set(hubwatch::TrackingFields("during", g_seen.FirstTracking))
            .Set("falls", g_seen.Falls)
            .Set("key", !g_typed ? "none" : KeyWaiting() ? "kept" : "gone")
            .Set(hubwatch::TrackingFields("after"))
            .Set("hover", GUI_HoverControl ? "lit" : "none")
            .Set("jumping", HUB_Jumping)
            .Set("map opening", MAP_JumpOpening);
        if (j.jump == VortexJumpPoint_CLICK) {
            const uint32_t now = uint32_t(GAME_EPOCH + GameState.GameSeconds);
            row.Set("day", VORTEX_OriginTime == now - now % 86400u ? "today" : "other");
        }
        if (j.jump == MapsJumpPoint_CLICK)
            row.Set("shape", GUI_CursorShape)
                .Set("shapes", GUI_CursorShapesOn)
                .Set("busy", g_seen.Busy)
                .Set("stack", GUI_ScreenStack->Current)
                .Set("crosshair", GameState.CrosshairActive)
                .Set("crosshair drawn", GameState.CrosshairDrawn)
                .Set("pointer", MW_CursorLevel())
                .Set("calls", ADV_CallButtonsShown)
                .Set("sound 1", SlotLength(GameState.MAP_SoundSlots[0]) == DecodedLength(us) ? "m_ctous.cmp" : "other")
                .Set("sound 2", SlotLength(GameState.MAP_SoundSlots[1]) == DecodedLength(toc) ? "m_ctoc.cmp" : "other")
                .Set("sound 3", GameState.MAP_SoundSlots[2] == 255 ? "none" : "one")
                .Set("voice", VoiceLength() == DecodedLength(sysin1) ? "sysin1" : "other");
        row.Set(exit);
        ADV_CallButtonsShown = 0;
    }
    // The summary opened from the factbook leaves the factbook as a jump to
    // the maps does.
    FactBookJumpPoint_CLICK(nullptr);
    StartWatching(true);
    LeaveSectorForMaps();
    StopWatching();
    Row("for maps from the factbook")
        .Set(hubwatch::TrackingFields("during", g_seen.FirstTracking))
        .Set("falls", g_seen.Falls)
        .Set("flic", Flic())
        .Set(hubwatch::TrackingFields("after"));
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
    Row("warroom typed")
        .Set("screen", GameState.ScreenCode)
        .Set("key", KeyWaiting() ? "kept" : "gone")
        .Set("hover", GUI_HoverControl ? "lit" : "none");
    // The factbook left by its exit for its door, then the war room entered:
    // the exit the factbook renamed and left reacting is out of play there,
    // and the room's own exit answers under the exit icon.
    FactBookJumpPoint_CLICK(nullptr);
    SectorExit_CLICK(nullptr);
    WarRoomJumpPoint_CLICK(nullptr);
    {
        TControl* under = FindControlAt(GUI_ScreenStack, 600, 450);
        const TControlText* t = under ? ControlTextPart(under) : nullptr;
        Row("warroom after the factbook's exit")
            .Set("screen", GameState.ScreenCode)
            .Set("exit", GetControlState(&HubSectorExit()->Head))
            .Set("under", t && t->Text ? t->Text : "none");
    }
    // Once the maps' jump has opened the world view, the view's own button
    // leaves it as it stands, the pointer where the player put it.
    MapsJumpPoint_CLICK(nullptr);
    MoveMouseTo(300, 200);
    StartWatching();
    MAP_WorldViewButton->ClickCallback(&MAP_WorldViewButton->Head);
    StopWatching();
    Row("world view pressed after the maps' jump")
        .Set("screen", GameState.ScreenCode)
        .Set("pointer", gameplay::PointerText())
        .Set("black", hubwatch::WentBlack());
    // An advisor called from the maps after their jump, and from the vortex
    // after the advisors' jump: the screen left fades with its music before
    // the office.
    auto call = [](const std::string& name) {
        ADV_CallBlink[0].BlinksLeft = 0; // a plain call, no interrupt to answer
        SetRadioSelection(MAP_CallButtonGroup, AdvisorCallButton(0));
        StartWatching();
        AdvisorCallButton_CLICK(nullptr);
        StopWatching();
        Row(name).Set("screen", GameState.ScreenCode).Set("black", hubwatch::WentBlack()).Set("falls", g_seen.Falls);
    };
    call("an advisor called after the maps' jump");
    VortexJumpPoint_CLICK(nullptr);
    AdvisorsJumpPoint_CLICK(nullptr);
    VortexJumpPoint_CLICK(nullptr);
    call("an advisor called after the advisors' jump");
}

// Each kind of screen opened and then left: what its close routine leaves
// (animation, the maps' sounds, the saved screen area, the war room, the
// advisor, the start menu's code, the status help), with the hover control
// and a voice cleared; the budget left with the kit's tracking off; the
// start menu's close as the load of its page runs it; and the world view left
// with the clock stopped.
void LeaveChild()
{
    StartWorld({});
    VRELL_IntroPending = 0;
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
        Row(s.name)
            .Set("screen", code)
            .Set("after", GameState.ScreenCode)
            .Set("flic", Flic())
            .Set("sound 1", GameState.MAP_SoundSlots[0])
            .Set("sound 2", GameState.MAP_SoundSlots[1])
            .Set("area", SYSTEM_SavedArea ? "held" : "none")
            .Set("inroom", GameState.InWarRoom)
            .Set("advisor", ADV_CurrentAdvisor ? "in" : "none")
            .Set("help", GameState.StatusHelpOn)
            .Set("hover", GUI_HoverControl ? "lit" : "none")
            .Set("voice", voice > 0 ? "played" : "none")
            .Set("voice after", VoiceLength() > 0 ? "on" : "off")
            .Set("clock", GameState.ClockIsRunning);
        GAME_EndReason = 0;
    }
    // The budget, its levers untouched, left with the kit's tracking off as
    // a jump point switches it off.
    BudgetJumpPoint_CLICK(nullptr);
    TrackingOff();
    LeaveSector(FadeSteps, 1);
    Row("budget left").Set(hubwatch::TrackingFields("")).Set("palette", hubwatch::PaletteSum());
    // The start menu's load page, left by a load: the music fades out over a
    // second before the maps' jump fades the picture.
    StartMenu();
    StartLoadWorld_CLICK(nullptr);
    StartScreenMusic("outro.cmp");
    WaitTicks(2000, nullptr);
    const int playing = SOSUI_Stream.Playing;
    const uint32_t t = SOSClock;
    StartMenu_CLOSE();
    Row("start menu closed")
        .Set("music before", playing)
        .Set("music after", SOSUI_Stream.Playing)
        .Set("took", SOSClock - t);
    // The world view left after something else stopped the clock.
    MAP_LastView = SCREEN_WORLD_VIEW;
    MapsJumpPoint_CLICK(nullptr);
    SetClockRunning(0);
    LeaveSector(FadeSteps, 1);
    Row("left with the clock stopped").Set("screen", GameState.ScreenCode).Set("clock", GameState.ClockIsRunning);
}

// Each sector exit from its screen, entered the way the game enters it:
// where it leads, how long the screen stood black between the two pictures
// (one fade or two), and the exit's state where it stays on its menu.
void ExitChild()
{
    StartWorld({"/m"});
    VRELL_IntroPending = 0;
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
        Row(e.name)
            .Set("from", from)
            .Set("to", GameState.ScreenCode)
            .Set("black", hubwatch::BlackTicks())
            .Set("exit", GetControlState(&HubSectorExit()->Head))
            .Set("summary", SUM_Active)
            .Set("voices", PoolInUse("voices"));
        GAME_EndReason = 0;
    }
}

// The advisors' jump point pressed on the jump bar with the advisor last
// consulted out of office, the pointer on the button: the message, in the
// strings drawn and their colour, the button as it stands while the message
// shows, and the bar and hover after it; then pressed with him in office.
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

void RefusalChild()
{
    StartWorld({"/x", "/m"});
    VRELL_IntroPending = 0;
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
    Row("after")
        .Set("screen", GameState.ScreenCode)
        .Set("bar", GetRadioIndex(VORTEX_JumpBar))
        .Set("hover", GUI_HoverControl == g_member ? "advisors" : GUI_HoverControl ? "other" : "none");
    Row("message")
        .Set("colour", g_drawnColours.empty() ? -1 : g_drawnColours[0])
        .Set("one colour", oneColour)
        .Set("text", text);
    HideCursor();
    DrawControl(g_member, CS_NORMAL);
    ShowCursor();
    Row("button").Set("while shown", during == Pixels(g_member) ? "normal" : "other");
    // The advisor back in office: the same press opens the office and
    // selects the advisors' jump on the bar (the maps' selected before it).
    ADV_Cabinet[0]->Condition = 0;
    SelectRadioButton(VORTEX_JumpBar, VORTEX_JumpBar->Members[JUMP_MAPS]);
    AdvisorsJumpPoint_CLICK(g_member);
    Row("advisor in office").Set("screen", GameState.ScreenCode).Set("bar", GetRadioIndex(VORTEX_JumpBar));
}

// A table's row: its name and the fields it holds.
struct TRow {
    std::string Name, Expect;
};

// A test runs the game in a folder of its own, or reads a run that several
// tests share.
class JumpPoints : public ::testing::Test {
protected:
    std::optional<gamerun::TGame> game_;
    gamerun::TReport Run(void (*body)())
    {
        game_.emplace(gamerun::TGame::GameDir);
        return game_->Run(body);
    }
    static const gamerun::TReport& Jumps() { return gamerun::SharedRun("jump_points", gamerun::TGame::GameDir, JumpChild); }
    static const gamerun::TReport& AdvisorsJump()
    {
        return gamerun::SharedRun("advisors_jump_point", gamerun::TGame::GameDir, RefusalChild);
    }
};

} // namespace

TEST_F(JumpPoints, EachJumpLeavesWithTheMusicAndOpensWithItsOwnExit)
{
    const gamerun::TReport& rep = Jumps();
    // during/after: the kit's tracking flag and whether the pointer followed
    // the mouse. Every jump but the war room's (and the advisors') switches
    // tracking off while the screen is left and on again after; every one
    // leaves with the music faded with the picture (the master volume falls
    // once) and discards what was pressed meanwhile, but the Event Vortex's.
    // The exit: its state, help position and help text where the jump leaves
    // it.
    const std::string off = "during.kit=0|during.follows=0|";
    const std::string exit = "|exit=1|exit at=301,40|exit help=";
    const std::vector<TRow> jumps = {
        {"vortex", "from=200|screen=100|" + off + "key=kept"},
        {"maps", "from=100|screen=201|" + off + "key=gone" + exit + "Maps Sector Exit"},
        {"factbook", "from=201|screen=301|" + off + "key=gone" + exit + "CIA World FactBook Exit"},
        {"budget", "from=301|screen=401|" + off + "key=gone" + exit + "U. S. Budget Exit"},
        // From the budget, whose close leaves tracking off.
        {"warroom", "from=401|screen=601|key=gone"},
        {"system", "from=601|screen=501|" + off + "key=gone" + exit + "System Menu Exit"},
        {"advisors", "from=401|screen=701"},
        {"vortex from the budget", "from=401|screen=100|" + off + "key=kept"},
        {"maps from the budget", "from=401|screen=201|" + off + "key=gone" + exit + "Maps Sector Exit"},
    };
    gamerun::ExpectTable(rep, jumps, "falls=1|after.kit=1|after.follows=1|jumping=0|map opening=0");
    // The Event Vortex opens on the game's day; the war room's jump forgets
    // the control its open lit.
    for (const char* row : {"vortex", "vortex from the budget"}) EXPECT_ROW(rep, row, "day=today");
    EXPECT_ROW(rep, "warroom", "hover=none");
    // The maps: the plain pointer, its shape changes held back while the
    // view opens (no busy pointer), the maps' stack screen, the crosshair
    // cleared and the pointer shown, the advisors' call buttons shown, the
    // two crossing sounds in two slots ("m_ctous.cmp", "m_ctoc.cmp") and
    // the voice "sysin1.cmp".
    for (const char* row : {"maps", "maps from the budget"})
        EXPECT_ROW(rep, row,
                   {{"shape", 0}, {"shapes", 1}, {"busy", 0}, {"stack", int(STACK_MAPS)}, {"crosshair", 0},
                    {"crosshair drawn", 0}, {"pointer", 0}, {"calls", 1}, {"sound 1", "m_ctous.cmp"},
                    {"sound 2", "m_ctoc.cmp"}, {"sound 3", "none"}, {"voice", "sysin1"}});
}

// The action summary opened from the factbook leaves it as the maps' jump
// does: tracking off while it fades with the music, the factbook's
// animation closed, tracking on after.
TEST_F(JumpPoints, TheSummaryLeavesTheFactbookAsTheMapsJumpDoes)
{
    EXPECT_ROW(Jumps(), "for maps from the factbook",
               "during.kit=0|during.follows=0|falls=1|flic=none|after.kit=1|after.follows=1");
}

// Whatever the player typed or pointed at while the war room opened is
// dropped with it: no key left, no control lit.
TEST_F(JumpPoints, TheWarRoomDropsWhatWasTypedWhileItOpened)
{
    EXPECT_ROW(Jumps(), "warroom typed", "screen=601|key=gone|hover=none");
}

// The exit the factbook renamed and left reacting is out of play in the war
// room entered after it; the room's own exit answers under the exit icon.
TEST_F(JumpPoints, TheWarRoomsOwnExitAnswersAfterTheFactbooksExit)
{
    EXPECT_ROW(Jumps(), "warroom after the factbook's exit",
               {{"screen", 601}, {"exit", int(CS_HIDDEN)}, {"under", "War Room Exit"}});
}

// The maps' and the advisors' jumps are over once their screen is open: the
// world view's own button does not open the view the jump opened again (no
// fade, the pointer left where it was), and an advisor called afterwards
// leaves the screen as a call does, faded with its music.
TEST_F(JumpPoints, AJumpIsOverOnceItsScreenIsOpen)
{
    const gamerun::TReport& rep = Jumps();
    EXPECT_ROW(rep, "world view pressed after the maps' jump", "screen=201|pointer=300,200|black=0");
    for (const char* row : {"an advisor called after the maps' jump", "an advisor called after the advisors' jump"})
        EXPECT_ROW(rep, row, "screen=701|black=1|falls=1");
}

TEST_F(JumpPoints, LeavingAScreenRunsItsOwnClose)
{
    const gamerun::TReport rep = Run(LeaveChild);
    // Every leave clears the hover control, stops the voice speaking (the
    // sound faded with the picture) and restarts the clock; then the close
    // of its screen code: the maps' (201 and 203) close their animation and
    // give back their sounds, the system sector's (501 to 505) its animation
    // and saved area, the war room's leaves the room, the office's (with 0)
    // sends the advisor away, the start menu's (900) leaves code 200, the
    // system menu's (1000) gives the status help back; any other code (902)
    // closes nothing.
    const std::vector<TRow> screens = {
        {"world", "screen=201|after=201|flic=none|sound 1=255|sound 2=255"},
        {"overview", "screen=203|after=203|flic=none|sound 1=255|sound 2=255"},
        {"system", "screen=501|after=501|flic=none|area=none"},
        {"options", "screen=505|after=505|flic=none|area=none"},
        {"warroom", "screen=601|after=601|inroom=0"},
        {"office", "screen=701|after=701|flic=none|advisor=none"},
        {"startmenu", "screen=900|after=200|help=0"},
        {"startload", "screen=902|after=902|help=0"},
        {"gameover", "screen=1000|after=1000|help=1"},
    };
    gamerun::ExpectTable(rep, screens, "hover=none|voice=played|voice after=off|clock=1");
    // Out of the budget the kit's tracking is off again after its close and
    // the screen faded to black.
    EXPECT_ROW(rep, "budget left", "kit=0|follows=0|palette=0");
    // The start menu's close: the music faded out over 1.0 s (20 steps, 19
    // waits of 50 ticks at least) and stopped.
    EXPECT_ROW(rep, "start menu closed", "music before=1|music after=0");
    EXPECT_GE(rep.Number("start menu closed", "took"), 950) << rep("start menu closed", "took");
    // Leaving any screen starts the clock again, whoever stopped it.
    EXPECT_ROW(rep, "left with the clock stopped", "screen=201|clock=1");
}

TEST_F(JumpPoints, EachExitLeadsBackWithItsFades)
{
    const gamerun::TReport rep = Run(ExitChild);
    // black: how long the screen stood black between the two pictures. An
    // exit that fades before it leaves stands black through the leave's own
    // fade too (16 steps of 15 ticks): 240 and more; the budget's exit fades
    // once, in the leave; the office's exit to its door fades first and then
    // leaves without a second fade of its own. Exits that stay on a menu
    // show no fade (-1) and give the exit back (state 1).
    enum { Once, Twice, NoFade };
    struct Exit {
        const char* name;
        int from, to;
        int fades;
    };
    const Exit exits[] = {
        {"vortex", 100, 500, Twice},
        {"world", 201, 200, Twice},
        {"overview", 203, 200, Twice},
        {"summary", 203, 201, Twice}, // back to the view the summary came from
        {"factbook", 301, 300, Twice},
        {"budget", 401, 400, Once},
        {"system", 501, 500, Twice},
        {"warroom", 601, 600, Twice},
        {"office", 701, 700, Twice},
        {"office from maps", 701, 201, Twice},
        {"office from vortex", 701, 100, Twice},
        {"startmenu", 900, 900, NoFade},
        {"startload", 902, 900, NoFade}, // the start menu redrawn
        {"gameover own", 1000, 501, Once}, // the player's own exit: the system sector's jump point
        {"gameover", 1000, 1000, NoFade},
        {"gameover load", 1002, 1000, NoFade}, // the game-over menu again
    };
    std::vector<TRow> rows;
    for (const Exit& e : exits)
        rows.push_back({e.name, "from=" + std::to_string(e.from) + "|to=" + std::to_string(e.to) +
                                    (e.fades == NoFade ? "|black=-1|exit=1" : "")});
    gamerun::ExpectTable(rep, rows);
    for (const Exit& e : exits) {
        const double black = rep.Number(e.name, "black");
        if (e.fades == Twice) {
            EXPECT_GE(black, 240) << e.name << ": black";
            EXPECT_LT(black, 480) << e.name << ": black";
        } else if (e.fades == Once) {
            EXPECT_GE(black, 0) << e.name << ": black";
            EXPECT_LT(black, 240) << e.name << ": black";
        }
    }
    // Leaving the summary ends it and stops its advisor's afterword: nothing
    // sounds on but the voice channel.
    EXPECT_ROW(rep, "summary", "summary=0|voices=0");
}

TEST_F(JumpPoints, TheAdvisorsJumpPointRefusesAnAbsentAdvisorWithItsMessage)
{
    const gamerun::TReport& rep = AdvisorsJump();
    // The maps stay with their own jump point chosen; the button under the
    // pointer is lit by the hover again.
    EXPECT_ROW(rep, "after", {{"screen", 201}, {"bar", int(JUMP_MAPS)}, {"hover", "advisors"}});
    // The message in colour 20, word for word.
    EXPECT_ROW(rep, "message",
               "colour=20|one colour=1|text=The last advisor you consulted is currently not available. Please "
               "select another advisor from the call buttons below.");
    // While it shows, the advisors' button stands as normal (state 3).
    EXPECT_ROW(rep, "button", "while shown=normal");
}

// With the advisor last consulted in office the press opens his office.
TEST_F(JumpPoints, TheAdvisorsJumpPointOpensTheOfficeOfAnAdvisorInOffice)
{
    EXPECT_ROW(AdvisorsJump(), "advisor in office", {{"screen", 701}, {"bar", int(JUMP_ADVISORS)}});
}
