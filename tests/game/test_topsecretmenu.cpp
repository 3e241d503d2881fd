// The office's Top Secret menu in the installed game, as a new player meets
// it: a Gambit at level one from the start menu, its traitor introduction at
// the first door, the advisors' office on the first day and again once the
// traitor's alarm has gone off, each time the advisor greeted by a click and
// "Top Secret" chosen; the world saved before and after the alarm and both
// loaded in a run of their own. The children report each menu as a line
// "row|key=value"; the parent checks them.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "advisors/ADVISOR1.h"
#include "engine/VEXILGUI.h"
#include "game/ENTRANC1.h"
#include "game/SYSTEM1.h"
#include "game/player_run.h"
#include "game/startmenu.h"
#include "platform/crand.h"
#include "platform/headless.h"
#include "platform/mw.h"
#include "sectors/hubcalls.h"
#include "shell/clock.h"
#include "shell/gamestate.h"
#include "shell/vrellstate.h"
#include "sim/QSTUFF.h"
#include "traitor/VRELL.h"
#include "traitor/vrellplot.h"

namespace fs = std::filesystem;
using namespace playerrun;

namespace {

constexpr uint32_t kSeed = 1996; // the new world's draws

bool Shown(const TPushButton* b) { return b && GetControlState(&b->Head) != CS_HIDDEN; }
bool InOffice() { return GameState.ScreenCode == SCREEN_ADVISORS_OFFICE; }
bool OnTheMaps() { return GameState.ScreenCode >= 201 && GameState.ScreenCode <= 203; }
bool InTheSystemSector()
{
    return GameState.ScreenCode >= SCREEN_SYSTEM_MENU && GameState.ScreenCode <= SCREEN_SIM_OPTIONS;
}
bool Settled() { return GUI_CursorShape != CURSOR_BUSY; }

void Jump(int point) { ClickOn(&VORTEX_JumpBar->Members[point]->Head); }

// The texts written inside the office's menu window while noting: its
// labels as the player reads them, top to bottom.
bool g_noting = false;
std::string g_drawn;
void NoteMenuText(const TMwPort*, const TMwRect* cells, const char* text, int length)
{
    const TControl& w = ADV_MenuWindow->Head;
    if (!g_noting || cells->Left < w.X || cells->Top < w.Y || cells->Right > w.X + w.W || cells->Bottom > w.Y + w.H)
        return;
    g_drawn += (g_drawn.empty() ? "" : "/") + std::string(text, size_t(length));
}

// The office on show: the advisor greeted by a click on him and "Top
// Secret" chosen. The menu it turned to as a report line (each button's
// label, "-" when hidden, and the labels drawn), then "Back On-line".
std::string SeeTopSecretMenu(const char* row)
{
    RunUntil([] { return InOffice() && Settled(); }, 120000);
    RunFor(2000);
    if (!ADV_Greeted) ClickOn(&ADV_PictureButton->Head);
    RunUntil([] { return ADV_Greeted && ADV_MenuWindow->OpenCount > 0 && Settled(); }, 60000);
    RunFor(2000);
    g_drawn.clear();
    g_noting = true;
    MW_SetTextHook(NoteMenuText);
    ClickOn(&ADV_MenuButtons[5]->Head);
    RunUntil([] { return ADV_MenuMode == CONSULT_TOPSECRET && Settled(); }, 30000);
    RunFor(1000);
    g_noting = false;
    MW_SetTextHook(nullptr);
    std::string line = std::string(row) + "|screen=" + std::to_string(GameState.ScreenCode) +
                       "|mode=" + std::to_string(ADV_MenuMode) +
                       "|day=" + std::to_string(GameState.GameSeconds / 86400 + 1) +
                       "|raised=" + std::to_string(VRELL_State.AlarmRaised) +
                       "|shown=" + std::to_string(VRELL_AlarmShown);
    for (int i = 0; i < ADV_MENU_BUTTONS; ++i)
        line += "|b" + std::to_string(i) + "=" + (Shown(ADV_MenuButtons[i]) ? ADV_MenuLabels[i] : "-");
    line += "|drawn=" + g_drawn;
    ClickOn(&ADV_MenuButtons[5]->Head); // "Back On-line" in either menu
    RunUntil([] { return ADV_MenuMode != CONSULT_TOPSECRET && Settled(); }, 30000);
    return line;
}

void ToTheSystemSector()
{
    Jump(JUMP_SYSTEM);
    RunUntil([] { return InTheSystemSector() && Settled(); }, 60000);
    RunFor(2000);
}

// Back from a page of the system sector to its menu by the sector's exit.
void BackToTheSectorMenu()
{
    ClickOn(&HubSectorExit()->Head);
    RunFor(3000);
}

// In the system sector: the world saved in a slot from the save page, the
// name typed over "< empty >" in the slot window's entry and its save
// button (its first, at 114, 294) pressed; the slot's line of
// savegame.txt.
std::string SaveIn(int slot, const std::string& name)
{
    ClickOn(&SYSTEM_MenuButtons[2]->Head);
    RunFor(3000);
    std::string script = "wait 800\nclick 250 274\nwait 300\n";
    for (int i = 0; i < 9; ++i) script += "key Backspace\n";
    script += "type " + name + "\nkey Enter\nwait 300\nclick 142 306\n";
    Headless_SetScript(script.c_str());
    ClickOn(&SYSTEM_SlotButtons[slot - 1]->Head);
    RunFor(8000);
    BackToTheSectorMenu();
    std::string line;
    std::ifstream list("savegame.txt");
    for (int i = 0; i < slot; ++i) std::getline(list, line);
    return line;
}

// A slot chosen on the load page on show and its load confirmed (the slot
// window's load button, its second, at 181, 294); the screen it left the
// game on.
int32_t LoadFromPage(int slot)
{
    Headless_SetScript("wait 800\nclick 209 306\n");
    ClickOn(&SYSTEM_SlotButtons[slot - 1]->Head);
    RunFor(6000);
    RunUntil(Settled, 60000);
    return GameState.ScreenCode;
}

// A new Gambit at level one as a player without the skip switch has it
// (the switch spares this run the opening film only): the advisors' door,
// where the traitor introduction plays before the office opens; the world
// saved; the Auto-Pilot on, so that what the world tells meanwhile closes
// by itself; the clock on the maps at two hours a second until the alarm
// goes off; the office again; the world saved once more.
[[noreturn]] void PlayChild(const fs::path& result)
{
    StartAsPlayer(0);
    GameState.SkipIntros = 0;
    Crt_Srand(kSeed);
    scriptrun::RunScript(std::string(NewWorldClick(3)) + "wait 20000\n");
    std::ofstream r(result);
    int64_t alarmIn = -1;
    for (int i = 0; i < QSTUFF_QueueCount; ++i) {
        const TQueueRec& q = QSTUFF_Queue[i];
        if (q.EventType == ET_VV_TIMER && q.eventcode == VVT_ALARM && q.RecordStatus == RS_PENDING)
            alarmIn = int64_t(q.timevalue) - (GAME_EPOCH + GameState.GameSeconds);
    }
    r << "new|screen=" << GameState.ScreenCode << "|active=" << int(VRELL_State.Active)
      << "|phase=" << VRELL_State.Phase << "|intro=" << int(VRELL_IntroPending) << "|alarm in=" << alarmIn
      << std::endl;
    // The hub's door on show is the maps'; the advisors' lies to its left.
    scriptrun::RunScript("click 30 300\nwait 8000\nclick 320 290\nwait 1000\n");
    r << SeeTopSecretMenu("first day") << "|intro=" << int(VRELL_IntroPending) << std::endl;
    ToTheSystemSector();
    r << "saved|slot=1|name=" << SaveIn(1, "Before") << std::endl;
    ClickOn(&SYSTEM_MenuButtons[3]->Head);
    RunFor(3000);
    ClickOn(&SYSTEM_OptionButtons[4]->Head);
    RunFor(2000);
    BackToTheSectorMenu();
    r << "autopilot|seconds=" << GameState.MessageSeconds << std::endl;
    Jump(JUMP_MAPS);
    RunUntil([] { return OnTheMaps() && Settled(); }, 60000);
    scriptrun::RunScript("key c\nwait 800\nkey 2\nwait 1000\n"); // two hours a second
    const bool raised = RunUntil([] { return VRELL_State.AlarmRaised != 0; }, 120000);
    GameState.ClockOn = 0; // the tracer's messages that follow are not this test's
    RunFor(3000);
    r << "alarm|raised=" << raised << "|day=" << GameState.GameSeconds / 86400 + 1 << std::endl;
    Jump(JUMP_ADVISORS);
    r << SeeTopSecretMenu("after the alarm") << std::endl;
    ToTheSystemSector();
    r << "saved|slot=2|name=" << SaveIn(2, "After") << std::endl;
    r.close();
    std::_Exit(0);
}

// The two saved worlds in a new run: the one saved before the alarm from
// the start menu's load page, the office by the jump bar; then the one saved
// after it from the system sector's load page, the office again.
[[noreturn]] void ReloadChild(const fs::path& result)
{
    StartAsPlayer(0);
    std::ofstream r(result);
    ClickOn(&START_Buttons[3]->Head); // "Load Saved World"
    RunFor(3000);
    r << "loaded|slot=1|screen=" << LoadFromPage(1) << std::endl;
    Jump(JUMP_ADVISORS);
    r << SeeTopSecretMenu("loaded before") << std::endl;
    ToTheSystemSector();
    ClickOn(&SYSTEM_MenuButtons[1]->Head);
    RunFor(3000);
    r << "loaded|slot=2|screen=" << LoadFromPage(2) << std::endl;
    Jump(JUMP_ADVISORS);
    r << SeeTopSecretMenu("loaded after") << std::endl;
    r.close();
    std::_Exit(0);
}

// A report line holds the fields expected (given as "|key=value...").
void ExpectFields(const std::string& line, const std::string& row, const std::string& want)
{
    std::map<std::string, std::string> got = RowFields(line);
    EXPECT_EQ(got["row"], row) << line;
    for (const auto& [k, v] : RowFields(want))
        if (k != "row") {
            EXPECT_EQ(got[k], v) << row << ": " << k;
        }
}

// The Top Secret menu with the traitor game active and its alarm raised:
// "View Evidence", "Leak Scandal to Media", "Public Accusation", a hidden
// button, "Covert Discipline" and "Back On-line"; otherwise "Leak Scandal
// to Media", "Covert Discipline", three hidden buttons and "Back On-line".
const std::string kFull = "|b0=View Evidence|b1=Leak Scandal to Media|b2=Public Accusation|b3=-"
                          "|b4=Covert Discipline|b5=Back On-line"
                          "|drawn=View Evidence/Leak Scandal to Media/Public Accusation/Covert Discipline/Back On-line";
const std::string kShort = "|b0=Leak Scandal to Media|b1=Covert Discipline|b2=-|b3=-|b4=-|b5=Back On-line"
                           "|drawn=Leak Scandal to Media/Covert Discipline/Back On-line";
const std::string kTopSecretOffice = "|screen=701|mode=4";

class TopSecretMenu : public PlayerTest {};

} // namespace

// Level one's alarm goes off 5 days after the start, on day 6. On day 1 the
// introduction has already lit the alarm bar, but the alarm has not gone
// off: the short menu. After the alarm the full one. Loaded in a new run,
// the world saved on day 1 shows the short menu and the one saved after the
// alarm the full one, though no alarm bar was drawn in that run yet.
TEST_F(TopSecretMenu, FullOnlyOnceTheTraitorsAlarmHasGoneOffAlsoInALoadedWorld)
{
    int status = -1;
    const std::vector<std::string> played = LinesOfChild(*this, root_ / "played.txt", PlayChild, &status);
    ASSERT_EQ(status, 0) << "the playing child ended early";
    ASSERT_EQ(played.size(), 7u);
    // The alarm is queued 5 days (432000 seconds) ahead and the introduction
    // waits for the first door.
    ExpectFields(played[0], "new", "|screen=200|active=1|phase=1|intro=1|alarm in=432000");
    // The introduction has played and lit the alarm bar.
    ExpectFields(played[1], "first day", kTopSecretOffice + "|day=1|raised=0|shown=1|intro=0" + kShort);
    ExpectFields(played[2], "saved", "|slot=1|name=Before");
    ExpectFields(played[3], "autopilot", "|seconds=5");
    ExpectFields(played[4], "alarm", "|raised=1|day=6");
    ExpectFields(played[5], "after the alarm", kTopSecretOffice + "|day=6|raised=1|shown=1" + kFull);
    ExpectFields(played[6], "saved", "|slot=2|name=After");

    const std::vector<std::string> loaded = LinesOfChild(*this, root_ / "loaded.txt", ReloadChild, &status);
    ASSERT_EQ(status, 0) << "the loading child ended early";
    ASSERT_EQ(loaded.size(), 4u);
    // The start menu's load opens the maps; the system sector's stays on
    // its load page (502).
    ExpectFields(loaded[0], "loaded", "|slot=1|screen=201");
    ExpectFields(loaded[1], "loaded before", kTopSecretOffice + "|day=1|raised=0|shown=0" + kShort);
    ExpectFields(loaded[2], "loaded", "|slot=2|screen=502");
    ExpectFields(loaded[3], "loaded after", kTopSecretOffice + "|day=6|raised=1|shown=0" + kFull);
}
